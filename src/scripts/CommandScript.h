#pragma once
// What every command script shares: the file-name parts, the preamble lines,
// short names and the script file with the way it is started.
#include <string>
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

// Splits a panel's file-name text, used exactly as it stands. Asks for the
// short path only when the base name is longer than 8 characters.
FileNameParts SplitFileName(const std::string& text, const Platform& platform);

// Builds a script (or a command line) piece by piece in one dialect and
// remembers the first piece of user text that cannot be passed safely.
class ScriptBuilder {
public:
    explicit ScriptBuilder(const ScriptDialect& dialect) : dialect_(dialect) {}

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
    // A path in quotes as an argument of a program (not of cd).
    ScriptBuilder& QuotedArgument(const std::string& path) {
        Check(path);
        text_ += dialect_.QuoteScriptArgument(path);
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
    // The two preamble lines of these parts (zero, one or two lines).
    ScriptBuilder& Preamble(const FileNameParts& parts);

    const std::string& text() const { return text_; }
    // The first user text that holds a character this dialect cannot pass
    // (empty when all is well).
    const std::string& unsafeText() const { return unsafe_; }
    bool safe() const { return !hasUnsafe_; }
    const ScriptDialect& dialect() const { return dialect_; }

    // Records user text that goes into the script by another road.
    void Check(const std::string& text) {
        if (!hasUnsafe_ && !dialect_.IsSafe(text)) {
            hasUnsafe_ = true;
            unsafe_ = text;
        }
    }

private:
    const ScriptDialect& dialect_;
    std::string text_;
    std::string unsafe_;
    bool hasUnsafe_ = false;
};

// The preamble lines alone.
std::string ScriptPreamble(const FileNameParts& parts, const ScriptDialect& dialect);

// The message shown when a name cannot be passed to a program safely.
std::string UnsafeNameMessage(const std::string& text);

// The full path of the script file beside the program.
std::string ScriptFilePath(const Platform& platform);

// Writes the script followed by a line end, then each extra piece followed by
// a line end, to the script file, and starts it with the window style. Never
// waits. Gives the failure when the file could not be written or started.
Status RunCommandScript(Platform& platform, const std::string& script, const std::vector<std::string>& extras,
                        WindowStyle style);

}  // namespace ombrix
