// Every place where user text meets a command line or a batch file, driven
// end to end through the real panels, the real Win32 platform and the real
// command interpreter, with stand-in programs: each name from a table of
// hostile names reaches its program as one argument, unchanged, in the
// folder it belongs to, and nothing else runs. A name that cannot be passed
// safely is refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "EveryAction.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// "café"-style letters are written in Windows-1252, which the interpreter's
// OEM code pages 437 and 850 also hold.
bool WesternCodePages() {
    const CodePageIds pages = CodePages();
    return pages.ansi == 1252 && (pages.oem == 437 || pages.oem == 850);
}

using HostileNames = EveryAction;

}  // namespace

TEST_F(HostileNames, EveryActionPassesEveryNameWholeOrRefusesIt) {
    // A double quote cannot be in a Windows file name, but it can be typed:
    // it would end the quoting that keeps a name whole, so every action
    // refuses it before writing or starting anything.
    {
        const std::string folder = work / "q\\";
        MakeFolder(folder);
        MakeFile(folder + "game.omb", "! source\r\n");
        const std::string quoted = "a\"b";

        edit.txtFnameE.SetText(folder + quoted + ".omb");
        edit.optEditWith.UserClick(0);
        edit.btnEdit.Click();
        ExpectRefused("Edit", folder + quoted + ".omb");
        edit.optEditWith.UserClick(1);
        edit.btnEdit.Click();
        ExpectRefused("Edit", folder + quoted + ".omb");

        // The source itself cannot be there; an include folder is named
        // without a look at the disk.
        compile.txtFname.SetText(folder + quoted + ".omb");
        compile.btnCompile.Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Ombril source code file \"" + folder + quoted + ".omb(ril)\" not found");
        ui.messages.clear();
        compile.lstInclude.items = {work / quoted};
        compile.txtFname.SetText(folder + "game.omb");
        compile.btnCompile.Click();
        ExpectRefused("Compile", work / quoted);
        compile.lstInclude.items.clear();

        MakeFile(folder + "game.ocd", "game");
        play.txtFnameP.SetText(folder + "game.ocd");
        play.txtLogfile.SetText(quoted + ".log");
        play.btnPlay.Click();
        ExpectRefused("Play", quoted + ".log");

        spelling.txtFnameS.SetText(folder + "game.omb");
        spelling.txtFnameO.SetText(quoted + ".txt");
        spelling.btnExtract.Click();
        ExpectRefused("Extract", quoted + ".txt");

        app.settings.ManualHtmlPath = folder + quoted + ".html";
        OpenHelpItem(app, HelpItem::Manual);
        ExpectRefused("Help", folder + quoted + ".html");
    }

    // A blank, every ASCII punctuation character a file name can hold (each
    // between two letters), a leading "-", letters beyond ASCII, and long
    // names that keep every path below within the system's limit: one in a
    // folder of that name too, one of 200 characters in a plain folder.
    // Each name names its folder, the files in it and an include folder.
    std::vector<std::string> names = {"a b", "-ab"};
    for (char c : std::string("!#$%&'()+,-.;=@[]^_`{}~")) names.push_back(std::string("a") + c + "b");
    const bool western = WesternCodePages();
    if (western) names.push_back("t\xe9st \xe5ngstr\xf6m");
    constexpr std::size_t kLongestFolderPath = 247;  // MAX_PATH less room for an 8.3 name
    const std::size_t longFolderName = (kLongestFolderPath - (work / "").size()) / 2 - 10;
    names.push_back(std::string(longFolderName, 'm'));
    const std::size_t longestName = std::min<std::size_t>(200, kLongestFolderPath - (work / "L\\").size());
    names.push_back(std::string(longestName, 'n'));

    for (const std::string& name : names)
        RunEveryAction(work / ((name.size() <= longFolderName ? name : "L") + "\\"), name);

    // Nothing ran but what was expected: the trap named "b" never ran.
    EXPECT_EQ(ReadRecord(record).size(), expectedRuns);

    std::cout << "hostile names on Windows: " << names.size() << " names (long names of " << longFolderName
              << " characters, in a folder of that name, and " << longestName << ")"
              << (western ? "" : "; letters beyond ASCII skipped: not the Western European code pages") << "; action runs:";
    for (const auto& [action, count] : tried) std::cout << " " << action << " " << count;
    std::cout << "; a\"b refused by";
    for (const auto& [action, count] : refused) std::cout << " " << action << " " << count;
    std::cout << "\n";
}
