#pragma once
// The Help menu's documents: the program's own help pages, the Ombril
// tutorial and manuals, and the viewers that open them.
#include <string>

#include "app/App.h"
#include "forms/Controls.h"

namespace ombrix {

enum class HelpItem { Start, Contents, Tutorial, Manual, ManPDF, Example, Library, PFE, Credits };

// The viewers' names in the not-found message (each ends with a blank).
inline constexpr const char* kBrowserName = "Web Browser program ";
inline constexpr const char* kAcrobatName = "Acrobat Reader program ";
// The same viewer where the program starts no Acrobat Reader.
inline constexpr const char* kPdfViewerName = "PDF Viewer program ";

// The program's own help pages, installed beside the program.
inline constexpr const char* kPageGettingStarted = "GettingStarted.htm";
inline constexpr const char* kPageContents = "default.htm";
inline constexpr const char* kPageExamples = "examples.htm";
inline constexpr const char* kPageLibrary = "UsingStd-iLibraryContents.htm";
inline constexpr const char* kPageEditor = "SettingUpPFEContents.htm";
inline constexpr const char* kPageCredits = "credits.htm";

// The full path of one of the program's own help pages.
std::string HelpPagePath(const Platform& platform, const std::string& pageName);

// Checks that the viewer exists and starts it with the document as its one
// argument; never waits. A missing viewer, a name that cannot be passed
// safely or a failed start is reported to the user.
void OpenHelpDocument(App& app, const std::string& viewerPath, const std::string& viewerName,
                      const std::string& document);

// Runs the Help menu item's operation: checks its viewer and opens its document.
void OpenHelpItem(App& app, HelpItem item);

}  // namespace ombrix
