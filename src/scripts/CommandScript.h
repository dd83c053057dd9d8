#pragma once
// What every command script shares: the file-name parts, the preamble lines,
// short names and the script file with the way it is started.
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScriptDialect.h"

namespace ombrix {

struct FileNameParts {
    std::string Drive;
    std::string Folder;
    std::string BaseName;
    std::string ScriptBaseName;
    std::string Stem;

    bool operator==(const FileNameParts&) const = default;
};

// Whether a base name is longer than 8 characters (characters of the
// system's code page, not bytes), so that scripts name the file by its
// short form.
bool IsLongBaseName(const std::string& baseName, const ScriptDialect& dialect);

// Splits a panel's file-name text, used exactly as it stands. Asks for the
// short path only when the base name is longer than 8 characters.
FileNameParts SplitFileName(const std::string& text, const Platform& platform);

class ScriptBuilder;

// What one build found out about a name of the user's, kept for the next
// build: a script rebuilt at every keystroke names the include folders again
// each time, and those names seldom change. A changed name (or another
// dialect) is looked at anew.
class NameMemo {
private:
    friend class ScriptBuilder;
    const ScriptDialect* dialect_ = nullptr;
    std::string name_;
    std::string quoted_;  // as QuotedArgument writes it, once asked for
    bool hasQuoted_ = false;
    char unsafe_ = '\0';  // the dialect's UnsafeCharacter
};

// Builds a script (or a command line) piece by piece in one dialect and
// remembers the first piece of user text that cannot be passed safely.
class ScriptBuilder {
public:
    explicit ScriptBuilder(const ScriptDialect& dialect) : dialect_(dialect) {}
    // Builds into `buffer` (emptied first), the text of an earlier build
    // given back by Take(): a script rebuilt at every keystroke then grows
    // in memory it already holds instead of being reallocated on its way to
    // its full size each time.
    ScriptBuilder(const ScriptDialect& dialect, std::string buffer) : dialect_(dialect), text_(std::move(buffer)) {
        text_.clear();
    }

    // Our own fixed text.
    ScriptBuilder& Raw(const std::string& text) {
        text_ += text;
        return *this;
    }
    // A path in quotes.
    ScriptBuilder& Quoted(const std::string& path) {
        Check(path);
        text_ += dialect_.QuotePath(path);
        return *this;
    }
    // A path in quotes as an argument of a program (not of cd); a name
    // that starts with "-" is written so that it cannot be read as a switch.
    ScriptBuilder& QuotedArgument(const std::string& path) {
        if (AppendQuoted(text_, path) != '\0') Unsafe(path);
        return *this;
    }
    // The same, with what `memo` remembers of `path` from an earlier build:
    // an unchanged name is neither scanned nor quoted again.
    ScriptBuilder& QuotedArgument(const std::string& path, NameMemo& memo);
    // A bare word that a program takes as a file name: as Bare, and written
    // so that a name starting with "-" cannot be read as a switch.
    ScriptBuilder& Argument(const std::string& name) {
        Check(name);
        text_ += dialect_.BareWord(LooksLikeSwitch(name) ? dialect_.NotASwitch(name) : name);
        return *this;
    }
    // A bare word, quoted only where it would otherwise be cut in two or
    // change what the interpreter runs.
    ScriptBuilder& Bare(const std::string& word) {
        Check(word);
        text_ += dialect_.BareWord(word);
        return *this;
    }
    // Ends the current line.
    ScriptBuilder& EndLine() {
        text_ += dialect_.LineEnd();
        return *this;
    }
    // The preamble lines of these parts: the drive line and the change of
    // folder. `currentFolder` is where relative names were looked up (the
    // sh dialect changes to exactly that folder).
    ScriptBuilder& Preamble(const FileNameParts& parts, const std::string& currentFolder = {});
    // Keeps the exit status of the program on the line just ended.
    ScriptBuilder& KeepStatus(const std::string& name) {
        text_ += dialect_.KeepStatus(name);
        return *this;
    }
    // The end of a run: the kept statuses in words and a wait, where the
    // dialect has them.
    ScriptBuilder& RunEnd(const std::vector<StatusReport>& reports) {
        text_ += dialect_.RunEnd(reports);
        return *this;
    }
    // Says a kept status at once, where the dialect does.
    ScriptBuilder& ReportStatus(const StatusReport& report) {
        text_ += dialect_.ReportStatus(report);
        return *this;
    }
    // Around the line that opens `file`: OpenFile before it, OpenFileEnd in
    // place of its EndLine.
    ScriptBuilder& OpenFile(const OpenedFile& file) {
        text_ += dialect_.OpenFileBefore(file);
        return *this;
    }
    ScriptBuilder& OpenFileEnd(const OpenedFile& file) {
        text_ += dialect_.OpenFileAfter(file);
        return *this;
    }

    const std::string& text() const { return text_; }
    // Gives the text away (the builder is empty afterwards).
    std::string Take() { return std::move(text_); }
    // The first user text that holds a character this dialect cannot pass
    // (empty when all is well).
    const std::string& unsafeText() const { return unsafe_; }
    bool safe() const { return !hasUnsafe_; }
    const ScriptDialect& dialect() const { return dialect_; }

    // Records user text that goes into the script by another road.
    void Check(const std::string& text) {
        if (!hasUnsafe_ && !dialect_.IsSafe(text)) Unsafe(text);
    }
    // The same, with what `memo` remembers of `text`.
    void Check(const std::string& text, NameMemo& memo);

private:
    // Records `text` as unsafe, unless an earlier text was.
    void Unsafe(const std::string& text) {
        if (hasUnsafe_) return;
        hasUnsafe_ = true;
        unsafe_ = text;
    }
    // Only such names are rewritten: the others go in as they are, uncopied.
    static bool LooksLikeSwitch(const std::string& name) { return !name.empty() && name[0] == '-'; }
    // Appends `path` to `out` as QuotedArgument writes it; gives the
    // dialect's UnsafeCharacter of it.
    char AppendQuoted(std::string& out, const std::string& path) const {
        if (!LooksLikeSwitch(path)) return dialect_.AppendScriptArgument(out, path);
        out += dialect_.QuoteScriptArgument(dialect_.NotASwitch(path));
        return dialect_.UnsafeCharacter(path);
    }
    // `memo` made to hold what is known of `name`, its quoted form too when
    // `quoted`.
    const NameMemo& Learn(const std::string& name, NameMemo& memo, bool quoted) const;

    const ScriptDialect& dialect_;
    std::string text_;
    std::string unsafe_;
    bool hasUnsafe_ = false;
};

// A file name as ScriptBuilder::Argument writes it.
inline std::string ArgumentWord(const ScriptDialect& dialect, const std::string& name) {
    return dialect.BareWord(!name.empty() && name[0] == '-' ? dialect.NotASwitch(name) : name);
}

// Whether `program` is the desktop's opener that TextViewer() starts
// (xdg-open, wherever it lies).
bool IsDesktopOpener(const ScriptDialect& dialect, const std::string& program);

// The preamble lines alone.
std::string ScriptPreamble(const FileNameParts& parts, const ScriptDialect& dialect,
                           const std::string& currentFolder = {});

// The name by which a script names the file that an action's checks found
// (`found`, for example the source with its extension): the base name when
// it has at most 8 characters, else the base name of the found file's short
// form. Unlike the name typed, the found file always exists, so a name typed
// without its extension still gives the program its file.
std::string FoundScriptBaseName(const FileNameParts& parts, const std::string& found, const Platform& platform);

// The title of a run's window: "Ombrix – " (with an en dash), the action and
// the file's base name.
std::string RunTitle(const std::string& action, const std::string& baseName);

// The message shown when a name cannot be passed to a program safely.
std::string UnsafeNameMessage(const std::string& text);

// The full path of the script file beside the program.
std::string ScriptFilePath(const Platform& platform);

// Writes the script followed by a line end, then each extra piece followed by
// a line end, to the script file beside the program, and starts those bytes
// with the window style as a run of their own (the platform keeps each run's
// text apart, so that a later run never changes what an earlier one runs).
// `title` says what runs, for a window that takes a title. Never waits.
// Gives the failure when the script could not be written or started.
Status RunCommandScript(Platform& platform, const std::string& script, const std::vector<std::string>& extras,
                        WindowStyle style, const std::string& title = {});

}  // namespace ombrix
