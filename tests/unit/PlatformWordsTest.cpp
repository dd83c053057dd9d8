// Texts that name the program a control starts: Windows' own programs in
// the Windows program, exactly as designed; what the program starts instead
// elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "console/CompilePanel.h"
#include "console/EditPanel.h"
#include "dialogs/HelpDocuments.h"
#include "dialogs/SettingsDialogs.h"

using namespace ombrix;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

// Collects the captions, tool tips and messages that name an outside program, and compares them
// for a Windows and a POSIX platform. WordsOn builds the panels and the settings dialog over a
// fake platform of the given kind and returns their texts by value; the test then checks each
// field against a literal. Both kinds go through the same collecting code, so the two sets of
// texts can differ only through the platform kind.
struct Words {
    std::string editFrameTip, editOption, editOptionTip, compileOption, compileOptionTip, editorMissing, pdfRow,
        pdfViewerMissing;
};

Words WordsOn(FakePlatform::Kind kind) {
    FakePlatform fake(kind);
    RecordingUi ui;
    App app(fake, ui);
    // No file named acro is added to the fake, so opening the PDF manual ends in the message that
    // the viewer was not found.
    app.settings.AcrobatPath = "acro";
    EditPanel edit(app);
    CompilePanel compile(app);
    frmSettings2 others(app);
    OpenHelpItem(app, HelpItem::ManPDF);
    // The values are matched to the fields of Words by position, so both orders must change
    // together; swapped strings still compile. With no message shown, the last value is empty
    // rather than read from an empty list.
    return {edit.fraEditor.toolTip,
            edit.optEditWith[1].caption,
            edit.optEditWith[1].toolTip,
            compile.optEditor[3].caption,
            compile.optEditor[3].toolTip,
            EditorNotFoundMessage(fake, "ed"),
            others.Label1[1].caption,
            ui.texts().empty() ? "" : ui.texts().front()};
}

TEST(PlatformWords, WindowsNamesItsOwnProgramsAndLinuxWhatItStarts) {
    const Words windows = WordsOn(FakePlatform::Kind::Windows);
    EXPECT_EQ(windows.editFrameTip,
              "Edit file with text editor program (if set in Settings) or Windows' Notepad editor");
    EXPECT_EQ(windows.editOption, "Windows &Notepad");
    EXPECT_EQ(windows.editOptionTip, "Use Windows Notepad rather than editor specified in Settings");
    EXPECT_EQ(windows.compileOption, "Use N&otepad");
    EXPECT_EQ(windows.compileOptionTip, "Display compiler messages in Windows Notepad");
    EXPECT_EQ(windows.editorMissing,
              "Text Editor program ed not found. Please correct program location in Settings menu or select "
              "'Notepad' option.");
    EXPECT_EQ(windows.pdfRow, "Acrobat Reader");
    EXPECT_EQ(windows.pdfViewerMissing,
              "Acrobat Reader program acro not found. Please correct program location in Settings menu.");

    const Words linux = WordsOn(FakePlatform::Kind::Posix);
    EXPECT_EQ(linux.editFrameTip,
              "Edit file with text editor program (if set in Settings) or the desktop's text viewer");
    EXPECT_EQ(linux.editOption, "Desktop Text &Viewer");
    EXPECT_EQ(linux.editOptionTip, "Use the desktop's text viewer rather than editor specified in Settings");
    EXPECT_EQ(linux.compileOption, "Use desktop text &viewer");
    EXPECT_EQ(linux.compileOptionTip, "Display compiler messages in the desktop's text viewer");
    EXPECT_EQ(linux.editorMissing,
              "Text Editor program ed not found. Please correct program location in Settings menu or select "
              "'Desktop Text Viewer' option.");
    EXPECT_EQ(linux.pdfRow, "PDF Viewer");
    EXPECT_EQ(linux.pdfViewerMissing,
              "PDF Viewer program acro not found. Please correct program location in Settings menu.");
}

}  // namespace
