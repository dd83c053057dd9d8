// The settings dialogs over the console window: OK stores and saves, Escape
// stores nothing; the include-folder list with its add and edit dialog.
#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

// One settings dialog to try: the keys that open it from the console window, the title it must
// have, and the settings line and Settings field behind its first box. `first` is a plain function
// pointer, so only a lambda without captures can be given for it.
struct LocationDialog {
    const char* name;
    std::vector<std::string> menuKeys;
    const char* title;
    int line;  // the settings file line of the first box
    std::string (*first)(const Settings&);
};

// Both dialogs are tried in one running program, so the second case starts from a settings file
// that already holds the first case's change. That is why `before` is read anew in each round.
TEST_F(WinGuiTest, SettingsDialogsStoreOnOkAndNothingOnEscape) {
    const LocationDialog dialogs[] = {
        {"Ombril Programs", {"alt+g", "Return"}, "Ombril Programs and Documenation File Locations", kCompilerLine,
         [](const Settings& r) { return r.CompilerPath; }},
        {"Other Programs", {"alt+g", "Down", "Return"}, "Other Program Locations", kBrowserLine,
         [](const Settings& r) { return r.BrowserPath; }},
    };
    Open();
    const Settings settings = s.StandardSettings();
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const auto before = s.SettingsLines();
        // The blanks and the percent sign are there on purpose: a name cut at a blank or altered
        // at the % would fail the comparisons below.
        const std::string changed = WindowsName(s.games()) + "\\new 10% tool.exe";
        // Escape: nothing stored, nothing saved.
        s.Keys(console, d.menuKeys);
        // The dialog is found by a control it holds and not by its title, so a wrong title fails
        // in its own check instead of looking like a missing dialog.
        std::uint64_t dialog = s.WaitWindowHolding("&Browse");
        ASSERT_NE(dialog, 0u) << "no dialog";
        EXPECT_EQ(s.Tree(dialog).front().text, d.title);
        EXPECT_EQ(s.DefaultButton(dialog), "&OK");
        Retype(dialog, Box(dialog, d.first(settings)), changed);
        s.Keys(dialog, {"Escape"});
        // The next lookup goes by "&Browse" alone, so this dialog must be gone before the keys
        // open another one.
        ASSERT_TRUE(s.WaitGone(dialog));
        EXPECT_EQ(s.SettingsLines(), before);
        // OK: stored and saved; the next opening shows it.
        s.Keys(console, d.menuKeys);
        dialog = s.WaitWindowHolding("&Browse");
        ASSERT_NE(dialog, 0u);
        // The box is looked up by its original text again, which counts on Escape having dropped
        // the name typed before.
        Retype(dialog, Box(dialog, d.first(settings)), changed);
        s.Click(s.Find(dialog, "&OK"));
        ASSERT_TRUE(s.WaitGone(dialog));
        // Reading index d.line needs at least d.line + 1 lines, so the count is checked before the
        // line is used.
        ASSERT_TRUE(Eventually([&] { return s.SettingsLines().size() > static_cast<std::size_t>(d.line); }));
        EXPECT_EQ(s.SettingsLines()[d.line], changed);
        s.Keys(console, d.menuKeys);
        dialog = s.WaitWindowHolding("&Browse");
        ASSERT_NE(dialog, 0u);
        EXPECT_FALSE(s.FindAll(dialog, changed).empty()) << "the dialog does not show the stored value";
        s.Keys(dialog, {"Escape"});
        ASSERT_TRUE(s.WaitGone(dialog));
    }
}

// Helpers that work the include-folder list through the fixture's session. The console window must
// be up, with the Compile panel in view, before OpenList is called.
class WinGuiIncludeTest : public WinGuiTest {
protected:
    // Makes a real folder below the games folder by its name on this machine, and returns the
    // Windows name, which is the form to type, store and compare. A folder that is already there
    // is no error.
    std::string Folder(const std::string& name) {
        std::filesystem::create_directories(s.games() + "/" + name);
        return WindowsName(s.games() + "/" + name);
    }
    // Alt+M answers only while its panel is in view, hence StandardSettings(2) in these tests. An
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded and 0
    // returned; callers must check for 0.
    std::uint64_t OpenList() {
        s.Keys(console, {"alt+m"});
        const std::uint64_t list = s.WaitWindow("Include File search list");
        EXPECT_NE(list, 0u) << "no include list";
        return list;
    }
    // Reads the items afresh on each call. Without a list box it records a failure and returns an
    // empty list, leaving `selected` as it was.
    std::vector<std::string> ListItems(std::uint64_t window, int* selected = nullptr) {
        const auto boxes = s.OfClass(window, "ListBox");
        if (boxes.empty()) {
            ADD_FAILURE() << "no list box";
            return {};
        }
        return s.Items(boxes.front().hwnd, selected);
    }
    // Add or Edit, then the folder name typed and OK.
    void Name(std::uint64_t list, const char* key, const char* title, const std::string& folder) {
        s.Keys(list, {key});
        const std::uint64_t add = s.WaitWindow(title);
        // A failed ASSERT leaves only this helper: the test that called it goes on, with the
        // failure recorded.
        ASSERT_NE(add, 0u) << title;
        const auto boxes = s.OfClass(add, "Edit");
        ASSERT_FALSE(boxes.empty());
        Retype(add, boxes.front(), folder);
        s.Keys(add, {"Return"});
        // Callers read the list straight after this returns, without polling, so the dialog has to
        // be gone first.
        ASSERT_TRUE(s.WaitGone(add));
    }
    // A Control is a snapshot, so the button is looked up again on each call to get its present
    // state.
    bool Enabled(std::uint64_t window, const char* caption) { return s.Find(window, caption).enabled; }
};

// The list goes from {a} to {a, b} by Add, {b, a} by Up, {c, a} by Edit, {a, c} by Down, {a} by
// Delete and {a, b} by a second Add. Each step relies on the order and the selection that the one
// before it left.
TEST_F(WinGuiIncludeTest, AddEditMoveAndDeleteFoldersThenClose) {
    MakeGameFiles();
    Settings settings = s.StandardSettings(2);
    const std::string a = Folder("inc a"), b = Folder("inc 100% b"), c = Folder("inc c");
    settings.IncludeFolders[0] = a;
    Open(settings);
    const std::uint64_t list = OpenList();
    ASSERT_NE(list, 0u);
    EXPECT_EQ(s.DefaultButton(list), "&Close");
    EXPECT_EQ(ListItems(list), std::vector<std::string>{a});
    // Having a folder in the list is not enough: these four buttons need a selected one.
    for (const char* button : {"&Edit", "De&lete", "&Up", "&Down"}) EXPECT_FALSE(Enabled(list, button)) << button;

    Name(list, "alt+a", "Select folder to add to search list", b);
    int selected = -1;
    EXPECT_EQ(ListItems(list, &selected), (std::vector<std::string>{a, b}));
    EXPECT_EQ(selected, 1) << "the new folder is selected";
    // Down is enabled although the new folder is last: the buttons go by whether there is a
    // selection, not by its position.
    for (const char* button : {"&Edit", "De&lete", "&Up", "&Down"}) EXPECT_TRUE(Enabled(list, button)) << button;

    s.Keys(list, {"alt+u"});  // b up
    EXPECT_TRUE(Eventually([&] { return ListItems(list) == std::vector<std::string>{b, a}; }));
    s.Keys(list, {"alt+u"});  // already first: nothing
    // Polling cannot show that nothing happens: the list already reads {b, a}, so Eventually would
    // pass at once. The pause gives a wrong move time to appear.
    Settle();
    EXPECT_EQ(ListItems(list, &selected), (std::vector<std::string>{b, a}));
    EXPECT_EQ(selected, 0);

    Name(list, "alt+e", "Edit folder name", c);  // b becomes c, in place
    EXPECT_EQ(ListItems(list), (std::vector<std::string>{c, a}));
    s.Keys(list, {"alt+d"});  // c down
    EXPECT_TRUE(Eventually([&] { return ListItems(list) == std::vector<std::string>{a, c}; }));
    // Nothing is selected anew before this key, so it removes c only if the selection moved down
    // along with it.
    s.Keys(list, {"alt+l"});  // delete c
    EXPECT_TRUE(Eventually([&] { return ListItems(list) == std::vector<std::string>{a}; }));
    for (const char* button : {"&Edit", "De&lete", "&Up", "&Down"}) EXPECT_FALSE(Enabled(list, button)) << button;

    Name(list, "alt+a", "Select folder to add to search list", b);
    s.Keys(list, {"Return"});  // Close
    ASSERT_TRUE(s.WaitGone(list));
    // The program is still running, so closing the dialog must itself have written the file.
    const auto lines = s.SettingsLines();
    ASSERT_GT(lines.size(), static_cast<std::size_t>(kFirstIncludeLine + 1));
    EXPECT_EQ(lines[kFirstIncludeLine], a);
    EXPECT_EQ(lines[kFirstIncludeLine + 1], b);
    const auto boxes = s.OfClass(console, "ListBox");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(s.Items(boxes.front().hwnd), (std::vector<std::string>{a, b}));

    // Cancel after changes stores nothing.
    const std::uint64_t again = OpenList();
    ASSERT_NE(again, 0u);
    s.Keys(again, {"alt+l"});
    s.Keys(again, {"Escape"});
    ASSERT_TRUE(s.WaitGone(again));
    EXPECT_EQ(s.SettingsLines(), lines);
    EXPECT_EQ(s.Items(boxes.front().hwnd), (std::vector<std::string>{a, b}));
}

// Delete greys out every item button, the focused Delete among them: the
// focus goes on to the list while it holds folders, then to Close, so that
// the keyboard still works and Enter closes the dialog.
TEST_F(WinGuiIncludeTest, AfterDeleteTheKeysStillWorkAndEnterCloses) {
    MakeGameFiles();
    Settings settings = s.StandardSettings(2);
    const std::string a = Folder("inc a"), b = Folder("inc 100% b");
    settings.IncludeFolders[0] = a;
    settings.IncludeFolders[1] = b;
    Open(settings);
    const std::uint64_t list = OpenList();
    ASSERT_NE(list, 0u);
    const auto boxes = s.OfClass(list, "ListBox");
    ASSERT_FALSE(boxes.empty());
    const Control box = boxes.front();
    // A click on the first item selects it.
    s.ClickAt(box.left + 20, box.top + 8);
    int selected = -1;
    // The left side of && runs first, so `selected` comes from the same read as the item count.
    ASSERT_TRUE(Eventually([&] { return ListItems(list, &selected).size() == 2 && selected == 0; }));
    // Delete clicked: it has the focus as it goes grey.
    s.Click(s.Find(list, "De&lete"));
    ASSERT_TRUE(Eventually([&] { return ListItems(list) == std::vector<std::string>{b}; }));
    EXPECT_FALSE(Enabled(list, "De&lete"));
    EXPECT_TRUE(Eventually([&] { return s.Focus(list).hwnd == box.hwnd; }))
        << "the focus is on \"" << s.Focus(list).text << "\", not on the list";
    // The list takes keys: Home selects the folder left, and Delete can be used again.
    s.Keys(list, {"Home"});
    EXPECT_TRUE(Eventually([&] { return ListItems(list, &selected).size() == 1 && selected == 0; }));
    ASSERT_TRUE(Eventually([&] { return Enabled(list, "De&lete"); }));
    s.Click(s.Find(list, "De&lete"));
    ASSERT_TRUE(Eventually([&] { return ListItems(list).empty(); }));
    const Control close = s.Find(list, "&Close");
    EXPECT_TRUE(Eventually([&] { return s.Focus(list).hwnd == close.hwnd; }))
        << "the focus is on \"" << s.Focus(list).text << "\", not on Close";
    s.Keys(list, {"Return"});
    ASSERT_TRUE(s.WaitGone(list)) << "Enter did not close the dialog";
    // Close stored the empty list.
    const auto shown = s.OfClass(console, "ListBox");
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(s.Items(shown.front().hwnd).empty());
}

// Twenty folders come from the settings file and the last through the dialog, so the list is
// followed from file to dialog, back to the file and into a second start.
TEST_F(WinGuiIncludeTest, TwentyOneFoldersAreStoredAndShownAfterTheNextStart) {
    MakeGameFiles();
    Settings settings = s.StandardSettings(2);
    std::vector<std::string> folders;
    for (int i = 0; i < 20; ++i) {
        folders.push_back(Folder("inc " + std::to_string(i)));
        settings.IncludeFolders[static_cast<std::size_t>(i)] = folders.back();
    }
    Open(settings);
    const std::uint64_t list = OpenList();
    ASSERT_NE(list, 0u);
    EXPECT_EQ(ListItems(list), folders);
    folders.push_back(Folder("inc last"));
    Name(list, "alt+a", "Select folder to add to search list", folders.back());
    s.Click(s.Find(list, "&Close"));
    ASSERT_TRUE(s.WaitGone(list));
    s.Click(Box(console, WindowsName(s.games()) + "\\my game.omb"));
    Exit();
    const auto lines = s.SettingsLines();
    // The include folders are the last lines of the file, so 21 of them fix its exact length, and
    // everything from kFirstIncludeLine on can be compared as one list.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kFirstIncludeLine) + 21);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + kFirstIncludeLine, lines.end()), folders);
    // No settings are written in between, so this start reads what the first run saved. The old
    // window handle ended with that run and has to be replaced.
    console = s.StartToConsole();
    ASSERT_NE(console, 0u);
    const auto boxes = s.OfClass(console, "ListBox");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(s.Items(boxes.front().hwnd), folders);
}

}  // namespace
}  // namespace ombrix::wingui
