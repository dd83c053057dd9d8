#pragma once
// How command scripts and command lines are spelled for one command
// interpreter: Windows batch files or POSIX sh scripts. Pure text rules; the
// platform decides which dialect the machine speaks.
#include <memory>
#include <string>

namespace ombrix {

class ScriptDialect {
public:
    virtual ~ScriptDialect() = default;

    // Folder separator in file names ('\\' on Windows, '/' on POSIX).
    virtual char Separator() const = 0;
    // Whether file names may start with a drive ("C:") that gets a line of its own.
    virtual bool HasDrives() const = 0;
    // The end of every script line.
    virtual std::string LineEnd() const = 0;
    // File name of the script written beside the program.
    virtual std::string ScriptFileName() const = 0;

    // A path in quotes, so that it reaches its program as one argument.
    virtual std::string QuotePath(const std::string& path) const = 0;
    // A bare word (base name, log or output name): as it is when that is safe,
    // quoted when it holds a blank or a character the interpreter treats
    // specially.
    virtual std::string BareWord(const std::string& word) const = 0;
    // The text of the documented "notepad " prefix: the platform's opener of
    // text files, followed by one blank.
    virtual std::string TextViewer() const = 0;
    // The command line that starts the script file at `scriptPath`.
    virtual std::string ScriptCommandLine(const std::string& scriptPath) const = 0;
    // What follows the cd line so that nothing runs in the wrong folder when
    // the folder has gone (empty where the interpreter's text is fixed).
    virtual std::string CdGuard() const { return {}; }
    // The line that waits for a key ("pause") and the line that ends the script.
    virtual std::string PauseLine() const = 0;
    virtual std::string ExitLine() const = 0;

    // A path in quotes on a command line that is started directly as a
    // program, without the command interpreter: nothing in it is expanded.
    virtual std::string QuoteArgument(const std::string& path) const { return QuotePath(path); }
    // A path in quotes as an argument of a program line in a script (not of
    // the interpreter's own commands such as cd), so that the program's
    // argument parsing gives it back whole.
    virtual std::string QuoteScriptArgument(const std::string& path) const { return QuotePath(path); }
    // A file name as it follows TextViewer() on a command line started
    // directly, so that the viewer gets it as its one file name.
    virtual std::string TextViewerArgument(const std::string& name) const { return BareWord(name); }

    // The first character of `text` that this dialect can never pass through
    // a script or command line unchanged and harmless, or '\0' when there is
    // none.
    virtual char UnsafeCharacter(const std::string& text) const = 0;

    bool IsSafe(const std::string& text) const { return UnsafeCharacter(text) == '\0'; }
};

// Windows batch files run by the command interpreter.
class BatchDialect final : public ScriptDialect {
public:
    char Separator() const override { return '\\'; }
    bool HasDrives() const override { return true; }
    std::string LineEnd() const override { return "\r\n"; }
    std::string ScriptFileName() const override { return "~ombrilcon.bat"; }
    std::string QuotePath(const std::string& path) const override;
    std::string BareWord(const std::string& word) const override;
    std::string TextViewer() const override { return "notepad "; }
    // A program's own command line is not expanded, so "%" stays single.
    // Programs read a backslash before the closing quote as a quoted quote,
    // so trailing backslashes are doubled there.
    std::string QuoteArgument(const std::string& path) const override;
    std::string QuoteScriptArgument(const std::string& path) const override;
    // Notepad takes the whole rest of its command line, blanks included, as
    // the one file name.
    std::string TextViewerArgument(const std::string& name) const override { return name; }
    std::string ScriptCommandLine(const std::string& scriptPath) const override;
    std::string PauseLine() const override { return "pause"; }
    std::string ExitLine() const override { return "exit"; }
    char UnsafeCharacter(const std::string& text) const override;
};

// POSIX sh scripts.
class ShDialect final : public ScriptDialect {
public:
    explicit ShDialect(std::string textViewer = "xdg-open ") : textViewer_(std::move(textViewer)) {}
    char Separator() const override { return '/'; }
    bool HasDrives() const override { return false; }
    std::string LineEnd() const override { return "\n"; }
    std::string ScriptFileName() const override { return "~ombrilcon.sh"; }
    std::string QuotePath(const std::string& path) const override;
    std::string BareWord(const std::string& word) const override;
    std::string TextViewer() const override { return textViewer_; }
    std::string ScriptCommandLine(const std::string& scriptPath) const override;
    std::string CdGuard() const override { return " || exit 1"; }
    std::string PauseLine() const override;
    std::string ExitLine() const override { return "exit"; }
    char UnsafeCharacter(const std::string& text) const override;

private:
    std::string textViewer_;
};

}  // namespace ombrix
