#include "dialogs/HelpDocuments.h"

#include "scripts/CommandScript.h"

namespace ombrix {

std::string HelpPagePath(const Platform& platform, const std::string& pageName) {
    const char separator = platform.Dialect().Separator();
    // The page name is appended with its separator, unchanged, also to a
    // root folder that is reported with one.
    return platform.ProgramFolder() + separator + pageName;
}

void OpenHelpDocument(App& app, const std::string& viewerPath, const std::string& viewerName,
                      const std::string& document) {
    bool present = false;
    if (!viewerPath.empty()) {
        // A lookup that cannot be made counts as not found.
        const Result<bool> found = app.platform.IsFilePresent(viewerPath);
        present = found.ok() && found.value();
    }
    if (!present) {
        app.ui.Message(viewerName + viewerPath + " not found. Please correct program location in Settings menu.");
        return;
    }

    const ScriptDialect& dialect = app.platform.Dialect();
    for (const std::string* text : {&viewerPath, &document}) {
        if (!dialect.IsSafe(*text)) {
            app.ui.Message(UnsafeNameMessage(*text));
            return;
        }
    }
    const std::string commandLine = dialect.QuoteArgument(viewerPath) + " " + dialect.QuoteArgument(dialect.NotASwitch(document));
    const Status started = app.platform.StartProcess(commandLine, WindowStyle::NormalFocus, StartKind::Program);
    if (!started) app.ui.Message(started.description(), MessageIcon::Exclamation);
}

namespace {

enum class Viewer { Browser, Acrobat };

struct HelpRow {
    HelpItem item;
    Viewer viewer;
    const char* page;                // one of the program's own pages, or
    std::string Settings::*document; // a document whose location is configured
};

const HelpRow kHelpRows[] = {
    {HelpItem::Start, Viewer::Browser, kPageGettingStarted, nullptr},
    {HelpItem::Contents, Viewer::Browser, kPageContents, nullptr},
    {HelpItem::Tutorial, Viewer::Browser, nullptr, &Settings::TutorialPath},
    {HelpItem::Manual, Viewer::Browser, nullptr, &Settings::ManualHtmlPath},
    {HelpItem::ManPDF, Viewer::Acrobat, nullptr, &Settings::ManualPdfPath},
    {HelpItem::Example, Viewer::Browser, kPageExamples, nullptr},
    {HelpItem::Library, Viewer::Browser, kPageLibrary, nullptr},
    {HelpItem::PFE, Viewer::Browser, kPageEditor, nullptr},
    {HelpItem::Credits, Viewer::Browser, kPageCredits, nullptr},
};

}  // namespace

void OpenHelpItem(App& app, HelpItem item) {
    for (const HelpRow& row : kHelpRows) {
        if (row.item != item) continue;
        // Locations are read afresh at every click: the settings dialogs may
        // have changed them.
        const bool browser = row.viewer == Viewer::Browser;
        const std::string& viewerPath = browser ? app.settings.BrowserPath : app.settings.AcrobatPath;
        const std::string document =
            row.page != nullptr ? HelpPagePath(app.platform, row.page) : app.settings.*row.document;
        const char* pdfViewer = app.platform.StartsWindowsPrograms() ? kAcrobatName : kPdfViewerName;
        OpenHelpDocument(app, viewerPath, browser ? kBrowserName : pdfViewer, document);
        return;
    }
}

}  // namespace ombrix
