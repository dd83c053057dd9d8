#pragma once
// How command scripts and command lines are spelled for one command
// interpreter: Windows batch files or POSIX sh scripts. Pure text rules; the
// platform decides which dialect the machine speaks.
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace ombrix {

// How the end of a run reports one program's exit status: `what` names the
// program in words ("The compiler"), `name` is the word the status is kept
// under, and `onlyWhenFailed` leaves a status of 0 unsaid.
struct StatusReport {
    std::string what;
    std::string name;
    bool onlyWhenFailed = false;
};

// A file that a program of the run made and that the run then opens in a
// viewer or an editor (the compiler's listing, the extracted text).
struct OpenedFile {
    std::string word;       // the file's name as the opening line writes it
    std::string missing;    // what is said when the file is not there
    std::string noProgram;  // what is said when the desktop has no program for it
    StatusReport report;    // the opening program's status, said when it failed
    bool desktopViewer = false;  // opened through the desktop's opener (TextViewer)
};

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
    // The line or lines that change to `folder` (a script's preamble), each
    // ending with a line end. `currentFolder` is the folder that relative
    // names are looked up against (empty when unknown).
    virtual std::string ChangeFolder(const std::string& folder, const std::string& currentFolder) const = 0;
    // Whether the preamble changes folder even for a name without one, so
    // that the programs run in the folder where the name was looked up.
    virtual bool AlwaysChangesFolder() const { return false; }
    // What keeps the exit status of the program on the line before, under
    // `name` (lines with their line ends; empty where nothing is kept).
    virtual std::string KeepStatus(const std::string& /*name*/) const { return {}; }
    // What ends a run before its last line: the kept statuses in words and
    // a wait, so that nothing flashes past (empty where the text is fixed).
    virtual std::string RunEnd(const std::vector<StatusReport>& /*reports*/) const { return {}; }
    // What says a kept status at once, right after its program (empty where
    // the text is fixed).
    virtual std::string ReportStatus(const StatusReport& /*report*/) const { return {}; }
    // What goes before and after the line that opens `file`; the part after
    // ends the line. Where the text is fixed the line stands alone.
    virtual std::string OpenFileBefore(const OpenedFile& /*file*/) const { return {}; }
    virtual std::string OpenFileAfter(const OpenedFile& /*file*/) const { return LineEnd(); }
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
    // Appends QuoteScriptArgument(path) to `out` and gives UnsafeCharacter(path):
    // the long names of a script rebuilt at every keystroke are then looked
    // at and copied once.
    virtual char AppendScriptArgument(std::string& out, const std::string& path) const {
        out += QuoteScriptArgument(path);
        return UnsafeCharacter(path);
    }
    // A file name as it follows TextViewer() on a command line started
    // directly, so that the viewer gets it as its one file name.
    virtual std::string TextViewerArgument(const std::string& name) const { return BareWord(NotASwitch(name)); }
    // A name as a program's argument: a (relative) name that starts with "-"
    // gets "./" (".\") in front, so that no program takes it for a switch.
    std::string NotASwitch(const std::string& name) const {
        if (name.empty() || name[0] != '-') return name;
        return std::string(".") + Separator() + name;
    }

    // The ending of program file names (".exe", or empty where programs have
    // none), and the file chooser's filter for programs in the
    // "Label|pattern|..." form.
    virtual std::string ProgramSuffix() const = 0;
    virtual std::string ProgramsFilter() const = 0;

    // The first character of `text` that this dialect can never pass through
    // a script or command line unchanged and harmless, or '\0' when there is
    // none.
    virtual char UnsafeCharacter(const std::string& text) const = 0;

    bool IsSafe(const std::string& text) const { return UnsafeCharacter(text) == '\0'; }

    // How the bytes of a name make up its characters: every split, count,
    // scan and quote of a name steps by them.
    const CodePage& Encoding() const { return encoding_; }

protected:
    explicit ScriptDialect(CodePage encoding) : encoding_(encoding) {}

private:
    CodePage encoding_;
};

// Windows batch files run by the command interpreter.
class BatchDialect final : public ScriptDialect {
public:
    // `encoding`: the system's 8-bit (ANSI) code page, in which the names
    // are written.
    explicit BatchDialect(CodePage encoding = {}) : ScriptDialect(encoding) {}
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
    std::string TextViewerArgument(const std::string& name) const override { return NotASwitch(name); }
    std::string ScriptCommandLine(const std::string& scriptPath) const override;
    std::string ChangeFolder(const std::string& folder, const std::string& currentFolder) const override;
    std::string PauseLine() const override { return "pause"; }
    std::string ExitLine() const override { return "exit"; }
    std::string ProgramSuffix() const override { return ".exe"; }
    std::string ProgramsFilter() const override { return "Programs (*.exe)|*.exe|All Files (*.*)|*.*"; }
    char UnsafeCharacter(const std::string& text) const override;
};

// POSIX sh scripts.
class ShDialect final : public ScriptDialect {
public:
    // `noProgramStatus`: the exit status by which the text viewer says that
    // the desktop has no program for a file (xdg-open's 3); -1: none.
    explicit ShDialect(std::string textViewer = "xdg-open ", int noProgramStatus = 3)
        : ScriptDialect(CodePage::Utf8()), textViewer_(std::move(textViewer)), noProgramStatus_(noProgramStatus) {}
    char Separator() const override { return '/'; }
    bool HasDrives() const override { return false; }
    std::string LineEnd() const override { return "\n"; }
    std::string ScriptFileName() const override { return "~ombrilcon.sh"; }
    std::string QuotePath(const std::string& path) const override;
    char AppendScriptArgument(std::string& out, const std::string& path) const override;
    std::string BareWord(const std::string& word) const override;
    std::string TextViewer() const override { return textViewer_; }
    std::string ScriptCommandLine(const std::string& scriptPath) const override;
    // Exactly the folder that was looked at: made absolute, CDPATH out of
    // play, a name starting with "-" never read as an option of cd, and a
    // failed change said in the window before the script ends.
    std::string ChangeFolder(const std::string& folder, const std::string& currentFolder) const override;
    bool AlwaysChangesFolder() const override { return true; }
    std::string KeepStatus(const std::string& name) const override;
    std::string RunEnd(const std::vector<StatusReport>& reports) const override;
    std::string ReportStatus(const StatusReport& report) const override;
    // The file is opened only when it is there. The desktop's opener is
    // started apart from the window (it may wait for the program it starts,
    // which must outlive the window), so that the window says its lines and
    // waits for Enter meanwhile; its own output is not shown, only what its
    // status means. An editor runs in the window (it may be one that needs it).
    std::string OpenFileBefore(const OpenedFile& file) const override;
    std::string OpenFileAfter(const OpenedFile& file) const override;
    // The lines that wait for Enter before the window closes.
    std::string WaitForEnter() const;
    std::string PauseLine() const override;
    std::string ExitLine() const override { return "exit"; }
    // Programs have no ending of their own, so the programs filter shows
    // every file.
    std::string ProgramSuffix() const override { return {}; }
    std::string ProgramsFilter() const override { return "Programs (*)|*|All Files (*.*)|*.*"; }
    char UnsafeCharacter(const std::string& text) const override;

private:
    std::string textViewer_;
    int noProgramStatus_;
};

}  // namespace ombrix
