#pragma once
// Names that come in from outside the program in UTF-16 (the file chooser,
// a dropped file, the command line) made into names of the system's ANSI
// code page, which everything else here uses: the settings file, the batch
// file and the outside programs.
#include <string>

#include "platform/Result.h"

namespace ombrix {

// `name` in the ANSI code page where the code page can write every one of
// its characters; else its short (8.3) form where that form exists and is
// plain ASCII (every ANSI program can open it); else a failure whose
// description says why the name cannot be used and what to do.
Result<std::string> IncomingName(const std::wstring& name);

// The system's ANSI text `text` in UTF-16 (for the wide functions that hand
// names back in UTF-16).
std::wstring WideText(const std::string& text);

// The refusal of a name that the code page cannot write and that has no
// short form in plain ASCII; `shown` is the name as the code page shows it.
std::string NameOutsideCodePageMessage(const std::string& shown, unsigned codePage);

}  // namespace ombrix
