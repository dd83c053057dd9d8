// The include-folder search list and the folder dialog: editing the list,
// storing it, and showing a named folder in the drive list and folder tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "console/CompilePanel.h"
#include "dialogs/IncludeDialogs.h"

namespace ombrix {
namespace {

using test::FakePlatform;
using test::RecordingUi;
using Items = std::vector<std::string>;

// The tests compare this entry of platform.files with SettingsFileText, so it has to be the path
// App saves to on the fake Windows platform.
constexpr const char* kIni = "C:\\Apps\\Ombrix\\ombrix.ini";

// Appends a counter from 0, so Numbered("c:\\inc", 3) gives c:\inc0, c:\inc1 and c:\inc2, and n =
// 0 gives an empty list.
Items Numbered(const std::string& stem, int n) {
    Items out;
    for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

// Dialogs are driven by queueing what the user does and then clicking the button that opens the
// dialog; the queued action runs inside that click. A dialog opened from within another one needs
// its own action queued before its button is clicked.
class IncludeListTest : public ::testing::Test {
protected:
    // c:\ombril\std is put in the search list but not among the folders, which gives the script
    // test a folder that does not exist.
    IncludeListTest() {
        for (const char* f : {"c:\\", "c:\\lib", "d:\\", "d:\\inc"}) platform.folders.insert(f);
        Use({"c:\\lib", "d:\\inc", "c:\\ombril\\std"});
    }
    // Start-up with this list: in the record, the file and the Compile panel.
    void Use(const Items& list) {
        // The record starts afresh, so slots filled by an earlier call do not survive; the test
        // that loops over list sizes calls this once per round. The loop below has no bounds
        // check, so a list may have at most kIncludeSlots entries.
        app.settings = Settings{};
        for (std::size_t i = 0; i < list.size(); ++i) app.settings.IncludeFolders[i] = list[i];
        platform.files[kIni] = SettingsFileText(app.settings);
        compile.lstInclude.items = list;
    }
    // Queues what the user does in the next list dialog or folder dialog.
    void OnList(std::function<void(frmIncludeList&)> user) {
        // The cast is unchecked: the action has to be queued for the kind of dialog that really
        // opens next, or it works on the wrong form.
        ui.dialogActions.push_back([user](Form& f) { user(static_cast<frmIncludeList&>(f)); });
    }
    void OnFolder(std::function<void(frmIncludeAdd&)> user) {
        ui.dialogActions.push_back([user](Form& f) { user(static_cast<frmIncludeAdd&>(f)); });
    }
    // Adds a folder through the folder dialog, typed into its name box.
    void AddTyped(frmIncludeList& list, const std::string& folder) {
        // The action is queued before the click because the click opens the dialog and returns
        // after it has closed. The folder is captured by value, so the queued action does not
        // depend on the caller's string.
        OnFolder([folder](frmIncludeAdd& add) {
            add.txtFolder.SetText(folder);
            add.OKButton.Click();
        });
        list.btnAdd.Click();
    }
    static bool ItemButtonsEnabled(const frmIncludeList& list) {
        return list.btnChange.enabled && list.btnDelete.enabled && list.btnUp.enabled && list.btnDown.enabled;
    }
    // Not the negation of ItemButtonsEnabled: if some of the four buttons are on and others off,
    // both return false. That is why tests check the two together.
    static bool ItemButtonsDisabled(const frmIncludeList& list) {
        return !list.btnChange.enabled && !list.btnDelete.enabled && !list.btnUp.enabled && !list.btnDown.enabled;
    }
    // Reads the settings back through a second App on the same platform, so the result comes from
    // the stored file and not from app.settings. It has its own RecordingUi, which keeps any
    // message from loading out of ui.messages.
    Settings Reloaded() {
        RecordingUi quiet;
        App again{platform, quiet};
        again.Load();
        return again.settings;
    }

    // The order of these members matters: app is built from platform and ui, and compile from app,
    // and C++ initialises members in the order they are declared.
    FakePlatform platform{FakePlatform::Kind::Windows};
    RecordingUi ui;
    App app{platform, ui};
    CompilePanel compile{app};
};

// The checks in the two nested actions run during btnModifyIncludes_Click further down, not where
// they are written. The checks after that call look at what Close left behind.
TEST_F(IncludeListTest, AddPickedFolderAndCloseStoresShowsAndSaves) {
    OnList([&](frmIncludeList& list) {
        EXPECT_EQ(list.caption, "Include File search list");
        EXPECT_EQ(list.List1.items, (Items{"c:\\lib", "d:\\inc", "c:\\ombril\\std"}));
        // -1 means that nothing is selected. Edit, Delete, Up and Down need an item to work on, so
        // they start disabled, while Add, Close and Cancel do not.
        EXPECT_EQ(list.List1.selected, -1);
        EXPECT_TRUE(ItemButtonsDisabled(list));
        EXPECT_TRUE(list.btnAdd.enabled && list.btnClose.enabled && list.btnCancel.enabled);
        EXPECT_EQ(list.defaultButton, &list.btnClose);
        EXPECT_EQ(list.cancelButton, &list.btnCancel);

        OnFolder([&](frmIncludeAdd& add) {
            // The list dialog sets this flag before the folder dialog opens; the caption checked
            // next goes with it, and editing shows another one.
            EXPECT_TRUE(list.IncludeAddMode);
            EXPECT_EQ(add.caption, "Select folder to add to search list");
            EXPECT_EQ(add.txtFolder.text(), "");
            add.Drive1.SetDrive("d:");  // the tree moves to the drive ...
            EXPECT_EQ(add.Dir1.path, "d:\\");
            add.Dir1.SetPath("d:\\inc");  // ... and the pick fills the name
            EXPECT_EQ(add.txtFolder.text(), "d:\\inc");
            add.OKButton.Click();
        });
        list.btnAdd.Click();
        // d:\inc is already at index 1. A duplicate is accepted, goes to the end as index 3 and
        // becomes the selection, which in turn enables the item buttons.
        EXPECT_EQ(list.List1.items.back(), "d:\\inc");
        EXPECT_EQ(list.List1.selected, 3);
        EXPECT_TRUE(ItemButtonsEnabled(list));
        list.btnClose.Click();
    });
    btnModifyIncludes_Click(app, compile);

    const Items expected = {"c:\\lib", "d:\\inc", "c:\\ombril\\std", "d:\\inc"};
    EXPECT_EQ(ui.dialogs, (Items{"frmIncludeList", "frmIncludeAdd"}));
    // Close has to bring three places into line: the settings record, the list box on the Compile
    // panel and the file. Each is checked on its own, and reloading shows that the file can be
    // read back to the same list.
    EXPECT_EQ(app.settings.IncludeList(), expected);
    EXPECT_EQ(compile.lstInclude.items, expected);
    EXPECT_EQ(platform.files[kIni], SettingsFileText(app.settings));
    EXPECT_EQ(Reloaded().IncludeList(), expected);
    EXPECT_TRUE(ui.messages.empty());
    // The rebuilt Compile script passes one " -Include " per folder, the new
    // one last (a folder that does not exist has no short form).
    const std::string& script = compile.txtCmdline.text();
    // The quote at the start of the pattern closes the argument before the first folder, and
    // mygame at its end shows that nothing follows the fourth one. The pair of empty quotes stands
    // in the place of c:\ombril\std, so a missing folder keeps its position.
    EXPECT_NE(script.find("\" -Include \"c:\\lib\" -Include \"d:\\inc\" -Include \"\" -Include \"d:\\inc\" mygame "),
              std::string::npos)
        << script;
}

// The selection follows the moved item: Up on index 1 turns a, b, c into b, a, c and selects 0. Up
// on the first item and Down on the last change nothing, and Delete leaves no selection instead of
// passing to a neighbour.
TEST_F(IncludeListTest, UpDownAndDeleteMoveTheSelection) {
    struct Case {
        int select;
        // A pointer to member lets one table name the button, although every case clicks it on a
        // newly built list.
        Button frmIncludeList::*button;
        Items items;
        int selected;
    };
    const Case cases[] = {
        {0, &frmIncludeList::btnUp, {"a", "b", "c"}, 0},
        {1, &frmIncludeList::btnUp, {"b", "a", "c"}, 0},
        {1, &frmIncludeList::btnDown, {"a", "c", "b"}, 2},
        {2, &frmIncludeList::btnDown, {"a", "b", "c"}, 2},
        {1, &frmIncludeList::btnDelete, {"a", "c"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.button == &frmIncludeList::btnUp ? "Up on " : c.button == &frmIncludeList::btnDown ? "Down on "
                                                                                                         : "Delete on ") +
                     std::to_string(c.select));
        // The form is built directly and never shown, so no dialog action has to be queued. Its
        // items are then replaced by short names that are easy to follow.
        frmIncludeList list(app, compile.lstInclude);
        list.List1.items = {"a", "b", "c"};
        list.List1.UserSelect(c.select);
        // This holds for the first and last items too: Up stays enabled on index 0 and Down on
        // index 2, where a click simply has no effect.
        EXPECT_TRUE(ItemButtonsEnabled(list));
        (list.*c.button).Click();
        EXPECT_EQ(list.List1.items, c.items);
        EXPECT_EQ(list.List1.selected, c.selected);
        // Together these two lines demand that the four buttons are all on or all off. After
        // Delete the selection is -1, so they must all be off.
        EXPECT_EQ(ItemButtonsEnabled(list), c.selected >= 0);
        EXPECT_EQ(ItemButtonsDisabled(list), c.selected < 0);
    }
}

TEST_F(IncludeListTest, EditReplacesTheSelectedItemInPlace) {
    frmIncludeList list(app, compile.lstInclude);
    list.List1.items = {"c:\\lib", "d:\\inc", "c:\\ombril\\std"};
    list.List1.UserSelect(1);
    OnFolder([&](frmIncludeAdd& add) {
        // With the flag off the folder dialog edits: it opens with the selected name in its box,
        // and OK replaces that item instead of adding one.
        EXPECT_FALSE(list.IncludeAddMode);
        EXPECT_EQ(add.caption, "Edit folder name");
        EXPECT_EQ(add.txtFolder.text(), "d:\\inc");
        add.txtFolder.SetText("d:\\include");
        // Clicking through defaultButton covers the Enter key as well, since that is the button
        // Enter presses.
        add.defaultButton->Click();
    });
    list.btnChange.Click();
    EXPECT_EQ(list.List1.items, (Items{"c:\\lib", "d:\\include", "c:\\ombril\\std"}));
    EXPECT_EQ(list.List1.selected, 1);

    // Cancel in the folder dialog leaves the list alone.
    OnFolder([](frmIncludeAdd& add) {
        add.txtFolder.SetText("c:\\elsewhere");
        add.CancelButton.Click();
    });
    list.btnChange.Click();
    EXPECT_EQ(list.List1.items, (Items{"c:\\lib", "d:\\include", "c:\\ombril\\std"}));
    EXPECT_EQ(app.settings.IncludeFolders[1], "d:\\inc");  // nothing stored before Close
}

// The sizes are the edges of the range: an empty list, a single folder and a list that fills every
// slot.
TEST_F(IncludeListTest, CloseStoresZeroOneOrTwentyOneFolders) {
    for (int n : {0, 1, 21}) {
        SCOPED_TRACE(std::to_string(n) + " folders");
        // Three old folders are more than the first two sizes need, so anything left over from
        // them would show up in the record or the file.
        Use({"old0", "old1", "old2"});
        const Items wanted = Numbered("c:\\inc", n);
        OnList([&](frmIncludeList& list) {
            // Delete clears the selection, so the first item has to be selected again in every
            // round until the list is empty.
            while (!list.List1.items.empty()) {
                list.List1.UserSelect(0);
                list.btnDelete.Click();
            }
            // None of these names is in platform.folders; OK accepts a typed folder without asking
            // whether it exists.
            for (const auto& folder : wanted) AddTyped(list, folder);
            list.btnClose.Click();
        });
        btnModifyIncludes_Click(app, compile);

        EXPECT_EQ(app.settings.IncludeList(), wanted);
        EXPECT_EQ(compile.lstInclude.items, wanted);
        // With 21 folders there is no slot after the last one, and reading index 21 would go past
        // the end of the array.
        if (n < kIncludeSlots) {
            EXPECT_EQ(app.settings.IncludeFolders[static_cast<std::size_t>(n)], "");
        }
        // Only the slot after the last folder is emptied.
        if (n == 1) {
            // The leftover in slot 2 does no harm because the blank slot 1 ends the list:
            // IncludeList() returns just c:\inc0, and the file holds no old2 either. Code that
            // reads IncludeFolders directly has to stop at the first blank slot as well.
            EXPECT_EQ(app.settings.IncludeFolders[2], "old2");
        }
        if (n == kIncludeSlots) {
            // Index 20 is the last slot, so this shows that the final folder is not lost when the
            // array is full.
            EXPECT_EQ(app.settings.IncludeFolders[20], "c:\\inc20");
        }

        // The file holds exactly the listed folders after the 22 fields.
        std::string file = platform.files[kIni];
        std::string tail;
        std::size_t lines = 0, at = 0;
        for (std::size_t next; (next = file.find("\r\n", at)) != std::string::npos; at = next + 2, ++lines)
            if (lines >= 23) tail += file.substr(at, next - at) + "|";
        std::string expectedTail;
        for (const auto& f : wanted) expectedTail += f + "|";
        EXPECT_EQ(lines, 23u + wanted.size());
        EXPECT_EQ(tail, expectedTail);
        EXPECT_EQ(Reloaded().IncludeList(), wanted);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(IncludeListTest, CancelEscapeAndCloseBoxAfterManyChangesStoreNothing) {
    // The Cancel button, the button that Escape presses and the window's close box. Each has to
    // drop the changes, and since the loop reuses the same app, a change leaked by one way would
    // also upset the next.
    const std::function<void(frmIncludeList&)> ways[] = {
        [](frmIncludeList& l) { l.btnCancel.Click(); },
        [](frmIncludeList& l) { l.cancelButton->Click(); },
        [](frmIncludeList& l) { l.CloseBox(); },
    };
    const Items old = {"c:\\lib", "d:\\inc", "c:\\ombril\\std"};
    const std::string file = platform.files[kIni];
    // Use only sets the items of the list box, so the script is built here once. A rebuild with
    // the edited folders would then show as a different text.
    compile.BuildCompileScript();
    const std::string script = compile.txtCmdline.text();
    const Settings before = app.settings;
    for (const auto& dismiss : ways) {
        OnList([&](frmIncludeList& list) {
            // Starting from lib, inc, std: Add gives lib, inc, std, new; Down on 0 gives inc, lib,
            // std, new; Delete on 2 gives inc, lib, new; and Edit on 0 turns inc into edited.
            AddTyped(list, "c:\\new");
            list.List1.UserSelect(0);
            list.btnDown.Click();
            list.List1.UserSelect(2);
            list.btnDelete.Click();
            list.List1.UserSelect(0);
            OnFolder([](frmIncludeAdd& add) {
                add.txtFolder.SetText("c:\\edited");
                add.OKButton.Click();
            });
            list.btnChange.Click();
            // Makes sure there really are changes to lose before the dialog is dismissed;
            // otherwise the checks below would pass without proving anything.
            ASSERT_EQ(list.List1.items, (Items{"c:\\edited", "c:\\lib", "c:\\new"}));
            dismiss(list);
        });
        btnModifyIncludes_Click(app, compile);
        // The whole record is compared, not just its folders, so a dismissed dialog may not touch
        // any other setting either.
        EXPECT_EQ(app.settings, before);
        EXPECT_EQ(platform.files[kIni], file);
        EXPECT_EQ(compile.lstInclude.items, old);
        EXPECT_EQ(compile.txtCmdline.text(), script);

        // The next opening shows the old list.
        OnList([&](frmIncludeList& list) {
            EXPECT_EQ(list.List1.items, old);
            EXPECT_TRUE(ItemButtonsDisabled(list));
            list.btnCancel.Click();
        });
        btnModifyIncludes_Click(app, compile);
    }
}

TEST_F(IncludeListTest, AddIsRefusedWhenTheListIsFull) {
    // Fills every slot, from c:\inc0 to c:\inc20, so that the next Add is one too many.
    Use(Numbered("c:\\inc", kIncludeSlots));
    OnList([&](frmIncludeList& list) {
        list.btnAdd.Click();
        EXPECT_EQ(list.List1.items.size(), 21u);
        // The refusal comes before the folder dialog opens: no action is queued for one, and
        // ui.dialogs holds the list dialog alone.
        EXPECT_EQ(ui.texts(), Items{kIncludeListFullMessage});
        EXPECT_EQ(ui.dialogs, Items{"frmIncludeList"});

        // With room again, Add works.
        list.List1.UserSelect(20);
        // Index 20 is the last of the 21 items. Deleting it leaves 20, so one more Add is allowed
        // and brings the list back to its limit.
        list.btnDelete.Click();
        AddTyped(list, "c:\\last");
        EXPECT_EQ(list.List1.items.size(), 21u);
        EXPECT_EQ(list.List1.items.back(), "c:\\last");
        list.btnClose.Click();
    });
    btnModifyIncludes_Click(app, compile);
    EXPECT_EQ(Reloaded().IncludeList().size(), 21u);
    EXPECT_EQ(Reloaded().IncludeList().back(), "c:\\last");
}

TEST_F(IncludeListTest, AnEmptyFolderNameIsRefused) {
    frmIncludeList list(app, compile.lstInclude);
    list.List1.items = {"c:\\lib"};
    // A name of nothing but spaces counts as empty too.
    for (const char* name : {"", "   "}) {
        SCOPED_TRACE(std::string("name '") + name + "'");
        // ui lives through both rounds, so the message of the first has to go before the second is
        // checked for exactly one.
        ui.messages.clear();
        bool stayedOpen = false;
        OnFolder([&](frmIncludeAdd& add) {
            add.txtFolder.SetText(name);
            add.OKButton.Click();
            // Records whether OK left the dialog open. This has to be read before Cancel, which
            // closes the dialog in any case.
            stayedOpen = !add.closed();
            add.CancelButton.Click();
        });
        list.btnAdd.Click();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(ui.texts(), Items{kEmptyFolderNameMessage});
        EXPECT_EQ(list.List1.items, Items{"c:\\lib"});
    }
    // Editing a folder into an empty name is refused the same way.
    list.List1.UserSelect(0);
    // This action ends without Cancel, while the dialog is still open after the refusal. The edit
    // must not reach the list in that case either.
    OnFolder([](frmIncludeAdd& add) {
        add.txtFolder.SetText("");
        add.OKButton.Click();
    });
    list.btnChange.Click();
    EXPECT_EQ(list.List1.items, Items{"c:\\lib"});
}

// A folder name with a line break would shift the settings file: typed or
// pasted it is refused at once, and one picked in the tree is refused at OK.
TEST_F(IncludeListTest, AFolderNameWithALineBreakIsRefused) {
    frmIncludeList list(app, compile.lstInclude);
    list.List1.items = {"c:\\lib"};
    bool typedRefused = false, stayedOpen = false;
    OnFolder([&](frmIncludeAdd& add) {
        // Enter goes through the check made on typed text, and SetPath below fills the box without
        // it. That is why OK has to check the name once more.
        add.txtFolder.Enter("c:\\lib");
        add.txtFolder.Enter("c:\\li\r\nb");
        // The refused entry leaves the previous text in the box instead of a shortened or cleaned
        // version of the new one.
        typedRefused = add.txtFolder.text() == "c:\\lib";
        add.Dir1.SetPath("d:\\in\nc");
        add.OKButton.Click();
        stayedOpen = !add.closed();
        add.CancelButton.Click();
    });
    list.btnAdd.Click();
    EXPECT_TRUE(typedRefused);
    EXPECT_TRUE(stayedOpen);
    // One message comes from the refused typing and one from OK. Picking the folder in the tree
    // reports nothing by itself.
    EXPECT_EQ(ui.texts(), (Items{kLineBreakMessage, kLineBreakMessage}));
    EXPECT_EQ(list.List1.items, Items{"c:\\lib"});
}

TEST_F(IncludeListTest, FailedSaveKeepsTheListOpenAndTheOldListInPlace) {
    const std::string file = platform.files[kIni];
    const Settings before = app.settings;
    const Items old = compile.lstInclude.items;
    // Just writing fails; other operations on the platform go on working, so the message must come
    // from the save.
    platform.failWhen = [](test::FakeOp op, const std::string&) { return op == test::FakeOp::Write; };
    OnList([&](frmIncludeList& list) {
        AddTyped(list, "c:\\new");
        list.btnClose.Click();
        // Saving has to succeed before anything else changes: after a failed write the dialog is
        // open, the record and the panel still hold the old list, and the added folder is still
        // there for another try.
        EXPECT_FALSE(list.closed());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(app.settings, before);
        EXPECT_EQ(compile.lstInclude.items, old);
        EXPECT_EQ(list.List1.items.back(), "c:\\new");

        // Lifting the failure and clicking Close again on the same dialog shows that the first
        // attempt left it usable.
        platform.failWhen = nullptr;
        list.btnClose.Click();
        EXPECT_TRUE(list.closed());
    });
    btnModifyIncludes_Click(app, compile);
    EXPECT_EQ(app.settings.IncludeList().back(), "c:\\new");
    EXPECT_EQ(compile.lstInclude.items.back(), "c:\\new");
    EXPECT_NE(platform.files[kIni], file);
}

TEST_F(IncludeListTest, FormsAreCompleteForTheRenderer) {
    frmIncludeList list(app, compile.lstInclude);
    frmIncludeAdd add(app, list);
    // This is the caption the form is built with. Opening it from the list replaces it with the
    // one for adding or for editing.
    EXPECT_EQ(add.caption, "Add or Edit Include folder");
    EXPECT_EQ(add.Label1.caption, "Folder Name");
    EXPECT_EQ(add.defaultButton, &add.OKButton);
    EXPECT_EQ(add.cancelButton, &add.CancelButton);
    EXPECT_EQ(add.Drive1.drives, platform.drives);
    // The names are listed in the order in which controls() returns them, and the comparison
    // covers that order. A new control has to be added here in its place.
    const std::vector<std::pair<Form*, Items>> forms = {
        {&list, {"List1", "btnAdd", "btnChange", "btnDelete", "btnUp", "btnDown", "btnClose", "btnCancel"}},
        {&add, {"Label1", "txtFolder", "Drive1", "Dir1", "OKButton", "CancelButton"}},
    };
    const Items captions = {"", "&Add", "&Edit", "De&lete", "&Up", "&Down", "&Close", "Ca&ncel"};
    for (const auto& [form, names] : forms) {
        SCOPED_TRACE(form->name());
        Items order;
        for (auto* c : form->controls()) order.push_back(c->name());
        EXPECT_EQ(order, names);
        for (auto* c : form->controls()) {
            SCOPED_TRACE(c->name());
            EXPECT_GE(c->rect.left, 0);
            EXPECT_GE(c->rect.top, 0);
            EXPECT_LE(c->rect.left + c->rect.width, form->clientRect.width);
            EXPECT_LE(c->rect.top + c->rect.height, form->clientRect.height);
            std::string shown = c->caption;
            // The ampersand marks the access key and is not drawn, so it must not count towards
            // the width.
            std::erase(shown, '&');
            // A rough allowance of 100 units per character plus 120 for the edges: "&Close" shows
            // five characters and needs a width of at least 620.
            EXPECT_GE(c->rect.width, static_cast<int>(shown.size()) * 100 + 120);
        }
    }
    for (std::size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(list.controls()[i]->caption, captions[i]);
}

// ---------------------------------------------------------------- the folder dialog

struct ShowCase {
    // GoogleTest uses this as part of the test's name, so it has to be unique and made of letters,
    // digits and underscores.
    const char* name;
    FakePlatform::Kind kind;
    std::string current;  // where the tree starts
    std::string folder;   // what the name box holds as the dialog opens
    std::string message;  // "" when none
    // What the tree, the drive list and the name box hold once the dialog is open.
    std::string tree, drive, text;
};

// GoogleTest finds this overload through the namespace of ShowCase and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class FolderShowTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(FolderShowTest, OpeningShowsTheNamedFolderOrFallsBack) {
    const ShowCase& c = GetParam();
    FakePlatform platform{c.kind};
    RecordingUi ui;
    // Set before the dialog is built, because the tree takes its starting folder from here.
    platform.currentFolder = c.current;
    // One set serves both platforms. The folders that the cases call missing are left out on
    // purpose of the messages, and D:\Games is entered with the same capitals as in its case.
    for (const char* f : {"c:\\", "c:\\lib", "d:\\", "d:\\inc", "/", "/usr", "/usr/share", "/usr/share/ombril",
                          "/home/author", "/home/author/games", "D:\\Games"})
        platform.folders.insert(f);
    App app{platform, ui};
    CompilePanel compile{app};
    frmIncludeList list(app, compile.lstInclude);

    frmIncludeAdd add(app, list);
    // The name goes in before Load and Activate, which are called by hand here because the dialog
    // is not shown through the ui.
    add.txtFolder.SetText(c.folder);
    add.Load();
    add.Activate();

    if (c.message.empty()) {
        EXPECT_TRUE(ui.messages.empty());
    } else {
        EXPECT_EQ(ui.texts(), Items{c.message});
    }
    if (!ui.messages.empty()) {
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(ui.messages[0].title, kAppTitle);
    }
    EXPECT_EQ(add.Dir1.path, c.tree);
    EXPECT_EQ(add.Drive1.drive, c.drive);
    EXPECT_EQ(add.txtFolder.text(), c.text);

    // A later activation does not report the same name again.
    add.Activate();
    // This matters when the box still holds the missing name, as c:\missing does in one case: the
    // second activation meets the same name and must stay silent.
    EXPECT_LE(ui.messages.size(), 1u);
}

const auto W = FakePlatform::Kind::Windows;
const auto P = FakePlatform::Kind::Posix;

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderShowTest,
    ::testing::Values(
        ShowCase{"AddingLeavesTheTree", W, "c:\\lib", "", "", "c:\\lib", "c:", ""},
        ShowCase{"FolderOnTheSameDrive", W, "c:\\lib", "c:\\", "", "c:\\", "c:", "c:\\"},
        ShowCase{"FolderOnAnotherDrive", W, "c:\\lib", "d:\\inc", "", "d:\\inc", "d:", "d:\\inc"},
        ShowCase{"DriveLetterInCapitals", W, "c:\\lib", "D:\\Games", "", "D:\\Games", "d:", "D:\\Games"},
        ShowCase{"MissingFolder", W, "d:\\inc", "d:\\missing", "Folder d:\\missing not found.", "c:\\", "c:", "c:\\"},
        ShowCase{"MissingDrive", W, "c:\\lib", "x:\\inc", "Folder x:\\inc not found.", "c:\\", "c:", "c:\\"},
        ShowCase{"MissingFolderWhileTreeShowsTheFallback", W, "c:\\", "c:\\missing",
                 "Folder c:\\missing not found.", "c:\\", "c:", "c:\\missing"},
        ShowCase{"NoDriveInTheName", W, "c:\\lib", "lib\\inc", "", "c:\\lib", "c:", "lib\\inc"},
        ShowCase{"PosixFolderInHome", P, "/usr", "/home/author/games", "", "/home/author/games", "/home/author",
                 "/home/author/games"},
        ShowCase{"PosixFolderOutsideHome", P, "/home/author", "/usr/share/ombril", "", "/usr/share/ombril", "/",
                 "/usr/share/ombril"},
        ShowCase{"PosixMissingFolder", P, "/home/author/games", "/home/author/gone",
                 "Folder /home/author/gone not found.", "/", "/", "/"},
        ShowCase{"PosixRelativeName", P, "/usr", "games", "", "/usr", "/", "games"}),
    [](const ::testing::TestParamInfo<ShowCase>& p) { return std::string(p.param.name); });

TEST(FolderDialog, PickingADriveMovesTheTreeUnlessTheDriveIsNotReady) {
    FakePlatform platform{FakePlatform::Kind::Windows};
    RecordingUi ui;
    platform.currentFolder = "c:\\lib";
    for (const char* f : {"c:\\", "c:\\lib", "d:\\"}) platform.folders.insert(f);
    App app{platform, ui};
    CompilePanel compile{app};
    frmIncludeList list(app, compile.lstInclude);
    frmIncludeAdd add(app, list);
    ASSERT_EQ(add.Drive1.drive, "c:");

    add.Drive1.SetDrive("d:");
    EXPECT_EQ(add.Dir1.path, "d:\\");
    // Picking a drive counts as picking its root folder, so the name box follows.
    EXPECT_EQ(add.txtFolder.text(), "d:\\");
    EXPECT_TRUE(ui.messages.empty());

    // a: holds no disk: the tree stays and the drive list goes back.
    add.Drive1.SetDrive("a:");
    // Exactly one message: putting the drive list back to d: must not report anything or move the
    // tree a second time.
    EXPECT_EQ(ui.texts(), Items{"Folder a:\\ not found."});
    EXPECT_EQ(add.Dir1.path, "d:\\");
    EXPECT_EQ(add.Drive1.drive, "d:");
    EXPECT_EQ(add.txtFolder.text(), "d:\\");
}

}  // namespace
}  // namespace ombrix
