// The Spelling panel on a Windows machine: its script, its options and the
// Extract action with its checks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FakePlatform.h"
#include "ShText.h"
#include "RecordingUi.h"
#include "console/SpellingPanel.h"

using namespace ombrix;
using ombrix::test::FakeOp;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

const char* const kOmex = "c:\\ombril\\programs\\omex.exe";
const char* const kWord = "C:\\Program Files\\Microsoft Office\\Office\\Winword.exe";
// The Extract action writes its script under this name. The folder doubles as the program's
// current folder in the run cases below, which is why a spell.txt placed there must not count as
// an existing output.
const char* const kBatch = "C:\\Apps\\Ombrix\\~ombrilcon.bat";

// The members depend on their order. App works on the very fake and ui objects declared before it,
// so tests can alter or reassign them later and the panel sees the change. The panel comes last
// and is therefore destroyed first, while the app it was built on still exists.
class SpellingPanelTest : public ::testing::Test {
protected:
    FakePlatform fake{FakePlatform::Kind::Windows};
    RecordingUi ui;
    App app{fake, ui};
    // Held by pointer so that Start can replace it. A reference returned by an earlier Start
    // dangles after the next one, so loops take a new reference on each pass.
    std::unique_ptr<SpellingPanel> panel;

    // The table tests also call this by hand after resetting the fake and the settings, so it must
    // remain repeatable and must not rely on running once per test.
    void SetUp() override {
        app.settings.ExtractorPath = kOmex;
        app.settings.WordProcessorPath = kWord;
        fake.AddFile(kOmex);
        fake.AddFile(kWord);
    }

    // The console's start-up: fill the source name, build once, show the panel.
    SpellingPanel& Start(const std::string& source = "C:\\games\\mygame.omb") {
        panel = std::make_unique<SpellingPanel>(app);
        panel->txtFnameS.SetTextAndNotify(source);
        panel->BuildExtractScript();
        // Showing the panel clears the auto-open box when no word processor is set. Settings that
        // should count at start-up must therefore be in place before Start is called.
        panel->SpellingPanelShown();
        return *panel;
    }

    // This is a reference to the text box's own string, so a result kept across a click or a text
    // change shows the new script, not the old one.
    const std::string& Script() const { return panel->txtCmdlineS.text(); }

    // The extractor line: the script's line after the preamble.
    std::string ExtractorLine() const {
        // The search looks for the quoted extractor path instead of counting lines, because the
        // drive and cd lines are absent when the source has no folder. With the source
        // C:\games\mygame.omb and no options the result is the quoted omex path followed by "
        // mygame", without its line end. If no line end followed, substr would stop at the end of
        // the text.
        const std::string& s = Script();
        std::size_t start = s.find(std::string("\"") + app.settings.ExtractorPath + "\"");
        if (start == std::string::npos) return "(no extractor line)";
        return s.substr(start, s.find("\r\n", start) - start);
    }
};

// The source C:\games\mygame.omb is split three ways: "C:" selects the drive, "\games\" goes to
// cd, and "mygame" without its extension goes to the extractor. The clicks are made in a different
// order from the switches they produce.
TEST_F(SpellingPanelTest, WorkedInstanceGivesTheFourLines) {
    auto& p = Start();
    p.optCodes.UserClick(1);
    p.optParam.UserClick(1);
    p.chkLineNum.UserClick();
    p.chkOverwrite.UserClick();
    EXPECT_EQ(Script(),
              "C:\r\n"
              "cd \"\\games\\\"\r\n"
              "\"c:\\ombril\\programs\\omex.exe\" mygame -OO -FD -PQ -NL\r\n"
              "\"C:\\Program Files\\Microsoft Office\\Office\\Winword.exe\"  mygame.txt\r\n");

    // Ticking the box and naming the file changes two lines at once: the extractor gets
    // -OFspell.txt and the word processor opens spell.txt. Both must follow the same name, or the
    // word processor would open a file the extractor did not write.
    p.chkOutputfile.UserClick();
    p.txtFnameO.SetText("spell.txt");
    EXPECT_EQ(Script(),
              "C:\r\n"
              "cd \"\\games\\\"\r\n"
              "\"c:\\ombril\\programs\\omex.exe\" mygame -OO -FD -PQ -NL  -OFspell.txt\r\n"
              "\"C:\\Program Files\\Microsoft Office\\Office\\Winword.exe\"  spell.txt\r\n");
}

TEST_F(SpellingPanelTest, TheDefaultNameLabelShowsAnAmpersandAsItIs) {
    auto& p = Start("R&D.omb");
    // "&&" draws one "&"; a single one would be taken for an access key.
    EXPECT_EQ(p.lblDefname.caption, "(Default= R&&D.txt)");
    // The text box takes the name with its single ampersand. The doubling belongs to the label
    // caption alone and must not leak into a file name.
    p.chkOutputfile.SetTicked(true);
    EXPECT_EQ(p.txtFnameO.text(), "R&D.txt");
    p.chkOutputfile.SetTicked(false);
    EXPECT_EQ(p.lblDefname.caption, "(Default= R&&D.txt)");
}

// A bare file name has no drive or folder, so the script starts directly with the extractor line.
TEST_F(SpellingPanelTest, StartsWithoutAnySwitchAndWithTheDesignStates) {
    auto& p = Start("mygame.omb");
    EXPECT_EQ(Script(),
              "\"c:\\ombril\\programs\\omex.exe\" mygame\r\n"
              "\"C:\\Program Files\\Microsoft Office\\Office\\Winword.exe\"  mygame.txt\r\n");
    // Both option groups show their first button as selected, yet no switch is set. A selected
    // button adds its switch after it has been clicked, not because of its initial state.
    EXPECT_EQ(p.options(), ExtractOptions{});
    EXPECT_EQ(p.lblDefname.caption, "(Default= mygame.txt)");
    EXPECT_TRUE(p.lblDefname.visible);
    EXPECT_TRUE(p.lblDefname.italic);
    EXPECT_FALSE(p.lblDefaultFilename.visible);
    EXPECT_FALSE(p.txtFnameO.visible);
    EXPECT_FALSE(p.btnBrowseO.visible);
    EXPECT_TRUE(p.chkAutoOpen.ticked());
    EXPECT_TRUE(p.chkAutoOpen.enabled);
    EXPECT_EQ(p.optCodes.selectedIndex(), 0);
    EXPECT_EQ(p.optParam.selectedIndex(), 0);
    // The script box is hidden at the start but its text is already built, which is why the tests
    // can read the script from it.
    EXPECT_FALSE(p.lblCmdlineS.visible);
    EXPECT_FALSE(p.txtCmdlineS.visible);
}

TEST_F(SpellingPanelTest, SwitchesKeepTheirOrderWhateverTheClickOrder) {
    using Click = std::function<void(SpellingPanel&)>;
    const Click overwrite = [](SpellingPanel& p) { p.chkOverwrite.UserClick(); };
    const Click codes = [](SpellingPanel& p) { p.optCodes.UserClick(2); };
    const Click params = [](SpellingPanel& p) { p.optParam.UserClick(2); };
    const Click lines = [](SpellingPanel& p) { p.chkLineNum.UserClick(); };
    // Three different click orders must lead to one line, so the script has to be assembled from
    // the stored options in a fixed sequence, not by appending a switch at each click.
    const std::vector<std::vector<Click>> orders = {
        {overwrite, codes, params, lines},
        {lines, params, codes, overwrite},
        {params, lines, overwrite, codes},
    };
    for (std::size_t i = 0; i < orders.size(); ++i) {
        // A new panel for each order keeps ticks from carrying over. On a shared panel the second
        // pass would untick the overwrite and line number boxes again.
        auto& p = Start();
        for (const auto& click : orders[i]) click(p);
        EXPECT_EQ(ExtractorLine(), std::string("\"") + kOmex + "\" mygame -OO -FR -PD -NL") << "order " << i;
    }
}

// The untouched panel passes no switch, while a click on the button already selected passes -FF or
// -PC. The click handler must therefore run even when the selection does not change.
TEST_F(SpellingPanelTest, OptionClicksSetTheirSwitchEvenOnTheSelectedButton) {
    struct Case {
        const char* name;
        std::function<void(SpellingPanel&)> clicks;
        const char* switches;
    } cases[] = {
        {"selected codes button", [](SpellingPanel& p) { p.optCodes.UserClick(0); }, " -FF"},
        {"selected param button", [](SpellingPanel& p) { p.optParam.UserClick(0); }, " -PC"},
        {"last click counts", [](SpellingPanel& p) { p.optCodes.UserClick(1); p.optCodes.UserClick(2); }, " -FR"},
        {"back to the first",
         [](SpellingPanel& p) {
             // Returning to the first button does not restore the untouched state. After index 3
             // and then index 0 the line carries -PC, not an empty switch.
             p.optParam.UserClick(3);
             p.optParam.UserClick(0);
         },
         " -PC"},
        {"every param index",
         [](SpellingPanel& p) {
             p.optParam.UserClick(1);
             p.optParam.UserClick(2);
             p.optParam.UserClick(3);
         },
         " -PR"},
        {"overwrite ticked and cleared",
         [](SpellingPanel& p) {
             // The tick boxes differ from the option groups here: a second click removes the
             // switch completely.
             p.chkOverwrite.UserClick();
             p.chkOverwrite.UserClick();
         },
         ""},
        {"line numbers ticked and cleared",
         [](SpellingPanel& p) {
             p.chkLineNum.UserClick();
             p.chkLineNum.UserClick();
         },
         ""},
    };
    for (const auto& c : cases) {
        auto& p = Start();
        c.clicks(p);
        EXPECT_EQ(ExtractorLine(), std::string("\"") + kOmex + "\" mygame" + c.switches) << c.name;
    }
}

TEST_F(SpellingPanelTest, ChoosingAnOutputNameSwitchesTheControlsAndTheScript) {
    auto& p = Start();
    p.chkOutputfile.UserClick();
    // The first tick fills the empty box with the default name, and that name is then passed
    // explicitly as -OFmygame.txt although the extractor got no such switch before.
    EXPECT_EQ(p.txtFnameO.text(), "mygame.txt");
    EXPECT_TRUE(p.lblDefaultFilename.visible);
    EXPECT_TRUE(p.txtFnameO.visible);
    EXPECT_TRUE(p.btnBrowseO.visible);
    EXPECT_FALSE(p.lblDefname.visible);
    EXPECT_EQ(ExtractorLine(), std::string("\"") + kOmex + "\" mygame  -OFmygame.txt");

    // A blank in the name makes quotes necessary. They enclose the whole switch, "-OFmy
    // spell.txt", so the prefix and the name reach the extractor as one argument.
    p.txtFnameO.SetText("my spell.txt");
    EXPECT_EQ(Script(), std::string("C:\r\ncd \"\\games\\\"\r\n\"") + kOmex + "\" mygame  \"-OFmy spell.txt\"\r\n\"" +
                            kWord + "\"  \"my spell.txt\"\r\n");

    // Clearing the box hides the typed name but does not erase it. The label and both script lines
    // go back to mygame.txt in the meantime, so the hidden text must not influence the script.
    p.chkOutputfile.UserClick();
    EXPECT_EQ(p.txtFnameO.text(), "my spell.txt");
    EXPECT_FALSE(p.txtFnameO.visible);
    EXPECT_TRUE(p.lblDefname.visible);
    EXPECT_EQ(p.lblDefname.caption, "(Default= mygame.txt)");
    EXPECT_EQ(Script(), std::string("C:\r\ncd \"\\games\\\"\r\n\"") + kOmex + "\" mygame\r\n\"" + kWord +
                            "\"  mygame.txt\r\n");

    // Ticked again, the name typed before is kept.
    p.chkOutputfile.UserClick();
    EXPECT_EQ(p.txtFnameO.text(), "my spell.txt");
}

// The base name "adventure" has nine letters, one more than an 8.3 name holds. The short form is
// looked up by the full path, and its base ADVENT~1 then replaces the long one in the label, on
// both program lines and in the output box.
TEST_F(SpellingPanelTest, LongBaseNamesUseTheShortForm) {
    fake.AddFile("C:\\games\\adventure.omb");
    fake.shortNames["C:\\games\\adventure.omb"] = "C:\\games\\ADVENT~1.OMB";
    auto& p = Start("C:\\games\\adventure.omb");
    EXPECT_EQ(p.lblDefname.caption, "(Default= ADVENT~1.txt)");
    EXPECT_EQ(Script(), std::string("C:\r\ncd \"\\games\\\"\r\n\"") + kOmex + "\" ADVENT~1\r\n\"" + kWord +
                            "\"  ADVENT~1.txt\r\n");
    p.chkOutputfile.UserClick();
    EXPECT_EQ(p.txtFnameO.text(), "ADVENT~1.txt");

    // A long name of a file that is not there yet has no short form.
    p.chkOutputfile.UserClick();
    p.txtFnameS.SetText("C:\\games\\newadventure.omb");
    EXPECT_EQ(p.lblDefname.caption, "(Default= .txt)");
    // With no short form the base is empty: the label shows just ".txt" and the extractor line
    // ends in the blank where the name would stand.
    EXPECT_EQ(ExtractorLine(), std::string("\"") + kOmex + "\" ");
}

TEST_F(SpellingPanelTest, WordProcessorLineFollowsTheAutoOpenBox) {
    auto& p = Start();
    p.chkAutoOpen.UserClick();
    EXPECT_EQ(Script(), std::string("C:\r\ncd \"\\games\\\"\r\n\"") + kOmex + "\" mygame\r\n");
    p.chkAutoOpen.UserClick();
    EXPECT_NE(Script().find(kWord), std::string::npos);

    // Without a word processor the panel clears and disables the box when shown.
    app.settings.WordProcessorPath.clear();
    // The test changes the setting directly, which does not inform the panel. Showing the panel
    // again is the step that compares the box with the setting and rebuilds the script.
    p.SpellingPanelShown();
    EXPECT_FALSE(p.chkAutoOpen.ticked());
    EXPECT_FALSE(p.chkAutoOpen.enabled);
    EXPECT_EQ(Script(), std::string("C:\r\ncd \"\\games\\\"\r\n\"") + kOmex + "\" mygame\r\n");

    // Once one is named, showing the panel makes the box available again,
    // still cleared.
    app.settings.WordProcessorPath = kWord;
    p.SpellingPanelShown();
    EXPECT_TRUE(p.chkAutoOpen.enabled);
    // The earlier tick is not remembered. It was cleared together with the location, so the user
    // has to tick the box again before the word processor line returns.
    EXPECT_FALSE(p.chkAutoOpen.ticked());
    p.chkAutoOpen.UserClick();
    EXPECT_EQ(Script(), std::string("C:\r\ncd \"\\games\\\"\r\n\"") + kOmex + "\" mygame\r\n\"" + kWord +
                            "\"  mygame.txt\r\n");
}

TEST_F(SpellingPanelTest, EmptyLocationsGiveEmptyQuotes) {
    app.settings.ExtractorPath.clear();
    app.settings.WordProcessorPath.clear();
    // Start is avoided on purpose, because it would show the panel and clear the auto-open box.
    // Built this way the box is still ticked, so the script has a word processor line with an
    // empty pair of quotes until the panel is shown.
    panel = std::make_unique<SpellingPanel>(app);
    panel->txtFnameS.SetTextAndNotify("mygame.omb");
    EXPECT_EQ(Script(), "\"\" mygame\r\n\"\"  mygame.txt\r\n");
    panel->SpellingPanelShown();
    EXPECT_EQ(Script(), "\"\" mygame\r\n");
}

TEST_F(SpellingPanelTest, BrowseDialogsPutOnlyAChosenNameIntoTheirBox) {
    struct Case {
        const char* name;
        bool output;
        const char* title;
        const char* filter;
    } cases[] = {
        {"source", false, "Select source code file", "Source File (*.omb)|*.omb|All Files (*.*)|*.*"},
        {"output", true, "Select text file", "Source File (*.txt)|*.txt|All Files (*.*)|*.*"},
    };
    for (const auto& c : cases) {
        // A new recorder per case makes the chooser count below start from zero and drops file
        // names queued by the case before.
        ui = RecordingUi{};
        auto& p = Start();
        if (c.output) p.chkOutputfile.UserClick();
        TextBox& box = c.output ? p.txtFnameO : p.txtFnameS;
        Button& browse = c.output ? p.btnBrowseO : p.btnBrowseS;
        const std::string before = box.text();

        // For the output box the chooser starts from C:\games\mygame.txt while the box holds
        // mygame.txt. A cancelled dialog must leave the short text alone and not put the full path
        // there.
        browse.Click();  // cancelled: the initial name comes back
        ASSERT_EQ(ui.choosers.size(), 1u) << c.name;
        EXPECT_EQ(ui.choosers[0].title, c.title) << c.name;
        EXPECT_EQ(ui.choosers[0].filter, c.filter) << c.name;
        // The output chooser opens in the source's folder, where a relative
        // output name is written.
        EXPECT_EQ(ui.choosers[0].initialName, c.output ? "C:\\games\\" + before : before) << c.name;
        EXPECT_EQ(box.text(), before) << c.name;

        // An empty answer is treated like a cancelled dialog: the box keeps its text.
        ui.chosenFiles.push_back("");
        browse.Click();
        EXPECT_EQ(box.text(), before) << c.name;

        ui.chosenFiles.push_back("D:\\work\\chosen.txt");
        browse.Click();
        EXPECT_EQ(box.text(), "D:\\work\\chosen.txt") << c.name;
        if (c.output) {
            // The chosen path goes into the switch whole, with its drive and folder. It has no
            // blank, so no quotes are added.
            EXPECT_NE(Script().find("  -OFD:\\work\\chosen.txt\r\n"), std::string::npos) << Script();
            // A name with its own folder opens there.
            browse.Click();
            EXPECT_EQ(ui.choosers.back().initialName, "D:\\work\\chosen.txt");
        } else {
            // The source's own .txt extension is dropped and the default output extension added,
            // which gives chosen.txt again. The drive and folder lines now follow the new source.
            EXPECT_EQ(p.lblDefname.caption, "(Default= chosen.txt)");
            // Searching backwards from position 0 can match at the very start alone, so a result
            // of 0 means that the script begins with this text.
            EXPECT_EQ(Script().rfind("D:\r\ncd \"\\work\\\"\r\n\"", 0), 0u) << Script();
        }
    }
}

// Each case sets the machine and the panel up so that one check fails.
struct RefusalCase {
    const char* name;
    // This runs after the panel has been built and shown, so a change made here meets a panel that
    // still reflects the earlier machine.
    std::function<void(FakePlatform&, Settings&)> machine;
    std::function<void(SpellingPanel&)> panel;
    std::string message;
    // The panel's own checks show no icon. The exclamation icon marks an error raised by the
    // platform during a check.
    MessageIcon icon = MessageIcon::None;
};

TEST_F(SpellingPanelTest, ExtractRefusesWithOneMessageAndWritesNothing) {
    const std::string hint = OverwriteHint;
    const auto source = [](FakePlatform& f, Settings&) { f.AddFile("C:\\games\\mygame.omb"); };
    const auto none = [](SpellingPanel&) {};
    // Cases with several faults fix the order of the checks: the extractor comes first, then the
    // word processor, then the source, then the output. With the extractor, word processor and
    // source missing together, the one message names the extractor.
    const RefusalCase cases[] = {
        {"no extractor location",
         [&](FakePlatform& f, Settings& s) {
             source(f, s);
             s.ExtractorPath.clear();
         },
         none, "Omex program  not found. Please check program location settings."},
        {"extractor, word processor and source missing",
         [](FakePlatform& f, Settings&) {
             f.files.erase(kOmex);
             f.files.erase(kWord);
         },
         none,
         "Omex program c:\\ombril\\programs\\omex.exe not found. Please check program location settings."},
        {"extractor location is a folder",
         [&](FakePlatform& f, Settings& s) {
             source(f, s);
             // The path stays registered as a file as well, so the refusal shows that a folder of
             // that name rules it out as a program.
             f.folders.insert(kOmex);
         },
         none, "Omex program c:\\ombril\\programs\\omex.exe not found. Please check program location settings."},
        {"no word processor location",
         [&](FakePlatform& f, Settings& s) {
             source(f, s);
             s.WordProcessorPath.clear();
         },
         // Shown before the location was cleared, so the box is still ticked.
         none,
         "Wordprocessing program  not found. Please change the program location in the Settings menu or just turn "
         "off 'open in wordprocessor' option on this panel."},
        {"word processor missing, source missing too", [](FakePlatform& f, Settings&) { f.files.erase(kWord); }, none,
         std::string("Wordprocessing program ") + kWord +
             " not found. Please change the program location in the Settings menu or just turn off 'open in "
             "wordprocessor' option on this panel."},
        {"source missing, output present",
         [](FakePlatform& f, Settings&) { f.AddFile("C:\\games\\mygame.txt"); }, none,
         "Ombril source code file \"C:\\games\\mygame.omb(ril)\" not found"},
        {"default output present",
         [&](FakePlatform& f, Settings& s) {
             // The default output is looked up beside the source and reported with its full path.
             // A chosen name is looked up in the same folder, but the message repeats it as typed,
             // as the next case shows.
             source(f, s);
             f.AddFile("C:\\games\\mygame.txt");
         },
         none, "Output file \"C:\\games\\mygame.txt\" exists. " + hint},
        {"chosen output present beside the source, where it would be written",
         [&](FakePlatform& f, Settings& s) {
             source(f, s);
             f.AddFile("C:\\games\\spell.txt");
         },
         [](SpellingPanel& p) {
             p.chkOutputfile.UserClick();
             p.txtFnameO.SetText("spell.txt");
         },
         "Output file \"spell.txt\" exists. " + hint},
        {"chosen output emptied", source,
         [](SpellingPanel& p) {
             p.chkOutputfile.UserClick();
             p.txtFnameO.SetText("");
         },
         "Please type a name for the output file, or clear the 'Choose a name for output file' option."},
        {"chosen output blank, overwrite allowed", source,
         [](SpellingPanel& p) {
             // Permission to overwrite skips the test for an existing file, not the one for a
             // missing name. Three blanks count as no name.
             p.chkOverwrite.UserClick();
             p.chkOutputfile.UserClick();
             p.txtFnameO.SetText("   ");
         },
         "Please type a name for the output file, or clear the 'Choose a name for output file' option."},
        {"name the script cannot pass", source,
         [](SpellingPanel& p) {
             p.chkOutputfile.UserClick();
             p.txtFnameO.SetText("spell\".txt");
         },
         UnsafeNameMessage("spell\".txt")},
        {"output lookup fails",
         [&](FakePlatform& f, Settings& s) {
             source(f, s);
             // The failure is limited to the lookup of this one output path, so the earlier checks
             // pass and the error arises at the last lookup.
             f.failWhen = [](FakeOp op, const std::string& path) {
                 return op == FakeOp::Exists && path == "C:\\games\\mygame.txt";
             };
         },
         none, "Device unavailable: C:\\games\\mygame.txt", MessageIcon::Exclamation},
    };
    for (const auto& c : cases) {
        // Assigning to the existing objects resets them in place. The app keeps working with them,
        // so it need not be rebuilt, but its settings must be reset too, because an earlier case
        // may have cleared a path.
        fake = FakePlatform{FakePlatform::Kind::Windows};
        ui = RecordingUi{};
        app.settings = Settings{};
        SetUp();
        auto& p = Start();
        // The machine is changed after Start. Done earlier, an empty word processor path would
        // clear the auto-open box and the expected refusal would not occur.
        c.machine(fake, app.settings);
        c.panel(p);
        // The copy is taken after the case has placed its files, so a difference later can come
        // from the Extract click alone.
        const auto filesBefore = fake.files;

        p.btnExtract.Click();

        // This must be an ASSERT, since the lines below index the first message. A failure here
        // ends the whole test and the remaining cases do not run.
        ASSERT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(ui.messages[0].text, c.message) << c.name;
        EXPECT_EQ(ui.messages[0].icon, c.icon) << c.name;
        EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok) << c.name;
        EXPECT_EQ(ui.messages[0].title, kAppTitle) << c.name;
        EXPECT_EQ(fake.files, filesBefore) << c.name;
        EXPECT_TRUE(fake.started.empty()) << c.name;
    }
}

// Each case is a state in which the action runs.
struct RunCase {
    const char* name;
    std::function<void(FakePlatform&, Settings&)> machine;
    std::function<void(SpellingPanel&)> panel;
    // The source exactly as typed. It may differ from the file on disk: the cases cover a typed
    // .omb with just an .ombril present, and a name without extension.
    const char* source;
};

TEST_F(SpellingPanelTest, ExtractWritesTheScriptAndStartsIt) {
    const auto none = [](SpellingPanel&) {};
    const RunCase cases[] = {
        {"plain", [](FakePlatform& f, Settings&) { f.AddFile("C:\\games\\mygame.omb"); }, none, "C:\\games\\mygame.omb"},
        {"source only as .ombril", [](FakePlatform& f, Settings&) { f.AddFile("C:\\games\\mygame.ombril"); }, none,
         "C:\\games\\mygame.omb"},
        {"source typed without extension", [](FakePlatform& f, Settings&) { f.AddFile("C:\\games\\mygame.omb"); },
         none, "C:\\games\\mygame"},
        {"word processor missing but not wanted",
         [](FakePlatform& f, Settings&) {
             f.AddFile("C:\\games\\mygame.omb");
             f.files.erase(kWord);
         },
         [](SpellingPanel& p) { p.chkAutoOpen.UserClick(); }, "C:\\games\\mygame.omb"},
        {"output present, overwrite allowed",
         [](FakePlatform& f, Settings&) {
             f.AddFile("C:\\games\\mygame.omb");
             f.AddFile("C:\\games\\mygame.txt");
         },
         [](SpellingPanel& p) { p.chkOverwrite.UserClick(); }, "C:\\games\\mygame.omb"},
        {"chosen output present only in the program's current folder",
         [](FakePlatform& f, Settings&) {
             // The extractor runs after the script's cd, so a relative spell.txt is written to
             // C:\games. The same name in the program's own folder is a different file and must
             // not block the run; the refusal table holds the opposite case.
             f.AddFile("C:\\games\\mygame.omb");
             f.AddFile("C:\\Apps\\Ombrix\\spell.txt");
         },
         [](SpellingPanel& p) {
             p.chkOutputfile.UserClick();
             p.txtFnameO.SetText("spell.txt");
         },
         "C:\\games\\mygame.omb"},
    };
    for (const auto& c : cases) {
        fake = FakePlatform{FakePlatform::Kind::Windows};
        ui = RecordingUi{};
        app.settings = Settings{};
        SetUp();
        // Here the machine is prepared before Start, unlike in the refusal test, so the panel is
        // built with the files already in place.
        c.machine(fake, app.settings);
        auto& p = Start(c.source);
        c.panel(p);

        p.btnExtract.Click();

        EXPECT_TRUE(ui.messages.empty()) << c.name << ": " << (ui.messages.empty() ? "" : ui.messages[0].text);
        ASSERT_TRUE(fake.Has(kBatch)) << c.name;
        // The file holds the text of the script box plus one more line end. The script already
        // ends in one, so the file closes with an empty line.
        EXPECT_EQ(fake.files[kBatch], Script() + "\r\n") << c.name;
        EXPECT_NE(Script().find("\" mygame"), std::string::npos) << c.name;
        ASSERT_EQ(fake.started.size(), 1u) << c.name;
        // The bytes recorded with the start must equal the file's, so the script has to be written
        // completely before it is started.
        EXPECT_EQ(fake.started[0].scriptBytes, fake.files[kBatch]) << c.name;
        EXPECT_EQ(fake.started[0].style, WindowStyle::NormalFocus) << c.name;
        EXPECT_EQ(fake.started[0].kind, StartKind::Script) << c.name;
    }
}

TEST_F(SpellingPanelTest, ExtractRebuildsWithTheCurrentLocations) {
    fake.AddFile("C:\\games\\mygame.omb");
    auto& p = Start();
    // The new extractor must exist in the fake, or Extract would refuse. Changing the setting does
    // not rebuild the script, so the new path can reach the file just through the rebuild that
    // Extract does.
    fake.AddFile("D:\\tools\\omex2.exe");
    app.settings.ExtractorPath = "D:\\tools\\omex2.exe";
    p.btnExtract.Click();
    ASSERT_TRUE(ui.messages.empty());
    EXPECT_NE(fake.files[kBatch].find("\"D:\\tools\\omex2.exe\" mygame\r\n"), std::string::npos);
}

TEST_F(SpellingPanelTest, LongSourceIsCheckedByItsLongOutputName) {
    fake.AddFile("C:\\games\\adventure.omb");
    // Just the long output name exists, while the script itself speaks of ADVENT~1.txt. A lookup
    // by the script's name would miss this file and let the run go on.
    fake.AddFile("C:\\games\\adventure.txt");
    fake.shortNames["C:\\games\\adventure.omb"] = "C:\\games\\ADVENT~1.OMB";
    auto& p = Start("C:\\games\\adventure.omb");
    p.btnExtract.Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, std::string("Output file \"C:\\games\\adventure.txt\" exists. ") + OverwriteHint);
}

TEST_F(SpellingPanelTest, AFailedRunShowsItsDescription) {
    fake.AddFile("C:\\games\\mygame.omb");
    // The checks pass and the failure comes from starting the script. It must end in a message
    // with the error's description and not leave the click handler as an exception.
    fake.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Start; };
    auto& p = Start();
    p.btnExtract.Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The system cannot find the file specified.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
}

TEST_F(SpellingPanelTest, ControlsStayInsideTheirContainersAndDoNotOverlap) {
    auto& p = Start();
    // Controls hidden at the start would be skipped by the overlap check below, so the options are
    // made visible first.
    for (Control* c : p.OptionControls()) c->visible = true;  // options shown
    // A control's position counts from its container's corner, so the limits are 0 and the
    // container's width and height; the container's own left and top play no part.
    const auto inside = [](const Rect& r, const Rect& outer) {
        return r.left >= 0 && r.top >= 0 && r.left + r.width <= outer.width && r.top + r.height <= outer.height;
    };
    // Touching edges do not count as overlap: a control at left 0 with width 10 and one at left 10
    // pass, because 10 < 10 is false.
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    // Both states are needed because the default name label and the output name controls take
    // turns being visible.
    for (bool own : {false, true}) {
        if (p.chkOutputfile.ticked() != own) p.chkOutputfile.UserClick();
        const auto& all = p.controls();
        for (Control* c : all) {
            const Rect outer = c->parent ? c->parent->rect : p.clientRect;
            EXPECT_TRUE(inside(c->rect, outer)) << c->name();
            EXPECT_GT(c->rect.width, 0) << c->name();
            EXPECT_GT(c->rect.height, 0) << c->name();
        }
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                Control* a = all[i];
                Control* b = all[j];
                // Positions in different containers have different origins, so a comparison makes
                // sense between controls with the same parent alone.
                if (!a->visible || !b->visible || a->parent != b->parent) continue;
                EXPECT_FALSE(overlap(a->rect, b->rect)) << a->name() << " and " << b->name() << " own=" << own;
            }
    }
}

// On a POSIX machine the script goes to sh, which must get every name whole.
TEST(SpellingPanelPosix, HostileNamesReachTheProgramsWhole) {
    // The script around the two program lines: the change of folder, each
    // program's status kept, the end of the run.
    // `output`: the output's name as the messages say it.
    auto script = [](const std::string& cd, const std::string& omex, const std::string& wp, const std::string& output) {
        // The status must be stored on the line directly after the extractor, because the next
        // command would overwrite $?. The omex and wp arguments arrive already quoted, while
        // output is the plain name for the message.
        return cd + "'/opt/omex' " + omex + "\nombrix_extractor=$?\n" + test::ShReport("The extractor", "extractor") +
               test::ShOpen(wp, "'/opt/word proc'  " + wp, false, "The word processor", "wordprocessor",
                            "The extractor made no output file " + output + ".") +
               test::ShWait();
    };
    // Within single quotes sh expands neither $x, $(id) nor backquotes, and a semicolon ends no
    // command. A quote in the name is written as '\'', which closes the quotes, adds an escaped
    // quote and opens them again. A leading dash gets ./ before it for the word processor so that
    // it is not read as an option; after -OF it needs nothing.
    struct Case {
        const char* name;
        const char* source;
        const char* output;  // nullptr: the default output name
        std::string script;
    } cases[] = {
        {"plain", "/home/author/games/mygame.omb", nullptr,
         script(test::ShCd("/home/author/games/"), "mygame", "mygame.txt", "mygame.txt")},
        {"blank and quote in folder and base", "/home/a/it's here/my $x.omb", nullptr,
         script(test::ShCd("'/home/a/it'\\''s here/'", "/home/a/it'\\''s here/"), "'my $x'", "'my $x.txt'", "my $x.txt")},
        {"command in the base name", "/g/$(id);x.omb", nullptr, script(test::ShCd("/g/"), "'$(id);x'", "'$(id);x.txt'", "$(id);x.txt")},
        {"output name with blanks and a semicolon", "/g/mygame.omb", "my spell;rm x.txt",
         script(test::ShCd("/g/"), "mygame  '-OFmy spell;rm x.txt'", "'my spell;rm x.txt'", "my spell;rm x.txt")},
        {"output name with backquotes", "/g/mygame.omb", "`id`.txt",
         script(test::ShCd("/g/"), "mygame  '-OF`id`.txt'", "'`id`.txt'", "`id`.txt")},
        {"output name starting with a dash", "/g/mygame.omb", "-x.txt",
         script(test::ShCd("/g/"), "mygame  -OF-x.txt", "./-x.txt", "-x.txt")},
    };
    for (const auto& c : cases) {
        FakePlatform fake{FakePlatform::Kind::Posix};
        RecordingUi ui;
        App app{fake, ui};
        app.settings.ExtractorPath = "/opt/omex";
        app.settings.WordProcessorPath = "/opt/word proc";
        // The fake holds no files and Extract is not clicked. The cases compare just the script
        // text, which is built as soon as the source name is set.
        SpellingPanel p(app);
        p.txtFnameS.SetTextAndNotify(c.source);
        if (c.output) {
            p.chkOutputfile.UserClick();
            p.txtFnameO.SetText(c.output);
        }
        EXPECT_EQ(p.txtCmdlineS.text(), c.script) << c.name;
        EXPECT_TRUE(p.scriptSafe()) << c.name;
    }
}

TEST(SpellingPanelPosix, ANameWithALineEndIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::string source;
        std::string output;
        // The part the message must name. For the folder case this is the folder with its final
        // slash, not the full source path.
        std::string unsafe;
    } cases[] = {
        {"line end in the output name", "/g/mygame.omb", "spell\nrm -rf x", "spell\nrm -rf x"},
        {"line end in the folder", "/g/a\nb/mygame.omb", "", "/g/a\nb/"},
    };
    for (const auto& c : cases) {
        FakePlatform fake{FakePlatform::Kind::Posix};
        RecordingUi ui;
        App app{fake, ui};
        app.settings.ExtractorPath = "/opt/omex";
        app.settings.WordProcessorPath = "/opt/word";
        // Both programs and the source exist, so the line end in the name is the one thing left
        // that can cause a refusal.
        fake.AddFile("/opt/omex");
        fake.AddFile("/opt/word");
        fake.AddFile(c.source);
        SpellingPanel p(app);
        p.txtFnameS.SetTextAndNotify(c.source);
        if (!c.output.empty()) {
            p.chkOutputfile.UserClick();
            p.txtFnameO.SetText(c.output);
        }
        const auto filesBefore = fake.files;
        p.btnExtract.Click();
        EXPECT_FALSE(p.scriptSafe()) << c.name;
        ASSERT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(ui.messages[0].text, UnsafeNameMessage(c.unsafe)) << c.name;
        EXPECT_EQ(fake.files, filesBefore) << c.name;
        EXPECT_TRUE(fake.started.empty()) << c.name;
    }
}

}  // namespace
