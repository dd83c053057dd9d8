// The Windows program's view of the console window, in the test process:
// real windows and Windows' own dialog manager (IsDialogMessage), driven
// with the messages a keyboard sends, over the core on a fake machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "FakePlatform.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "console/Console.h"
#include "console/Splash.h"
#include "dialogs/AboutBox.h"
#include "dialogs/IncludeDialogs.h"
#include "dialogs/SettingsDialogs.h"
#include "view/FormLogic.h"
#include "win32gui/Annotations.h"
#include "win32gui/ConsoleWindow.h"
#include "win32gui/FormView.h"
#include "win32gui/RegistryGeometryStore.h"
#include "win32gui/UserInterface.h"

#include <shlobj.h>  // DROPFILES

namespace ombrix::win32 {
namespace {

using test::MemoryStore;

class Win32ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
            InitCommonControlsEx(&controls);
            RegisterClasses(GetModuleHandleA(nullptr), nullptr, nullptr);
            registered = true;
        }
        hub.twips = view::Twips{96, 96};
        hub.fonts = &fonts;
        hub.instance = GetModuleHandleA(nullptr);
        hub.platform = &platform;
    }
    void TearDown() override {
        window.reset();
        console.reset();
    }
    // Opens the console window as the program does after the splash.
    void Open(App& over) {
        console = std::make_unique<frmConsole>(over);
        window = std::make_unique<ConsoleWindow>(*console, hub, store);
        console->Form_Load(store);
        hub.RefreshAll();
        window->Show();
        Pump();
    }
    void Open() { Open(app); }
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageA(window->hwnd(), &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    HWND Handle(int panel, const Control& c) { return window->panelView(panel).HandleOf(&c); }
    void Focus(HWND control) {
        SetActiveWindow(window->hwnd());
        SetFocus(control);
        ASSERT_EQ(GetFocus(), control);
    }
    // A key as the keyboard sends it, through the key preview and the
    // dialog manager, as the program's message loop does.
    void Key(UINT vk, bool alt = false, bool ctrl = false, bool shift = false) {
        BYTE state[256] = {};
        if (ctrl) state[VK_CONTROL] = 0x80;
        if (shift) state[VK_SHIFT] = 0x80;
        if (alt) state[VK_MENU] = 0x80;
        SetKeyboardState(state);
        MSG msg{};
        msg.hwnd = GetFocus() ? GetFocus() : window->hwnd();
        msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = vk;
        msg.lParam = alt ? (1 | (1 << 29)) : 1;
        if (!window->PreviewKey(msg)) {
            if (alt) {
                // Alt with a letter reaches the window as its character.
                msg.message = WM_SYSCHAR;
                msg.wParam = static_cast<WPARAM>(vk - 'A' + 'a');
            }
            if (!IsDialogMessageA(window->hwnd(), &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        BYTE none[256] = {};
        SetKeyboardState(none);
        Pump();
    }

    // The machine, with the program's folder set before anything reads it.
    struct Machine : test::FakePlatform {
        Machine() { programFolder = "C:\\ombrix"; }
    } platform;
    test::RecordingUi ui;
    App app{platform, ui};
    Fonts fonts{96};
    Hub hub;
    MemoryStore store;
    std::unique_ptr<frmConsole> console;
    std::unique_ptr<ConsoleWindow> window;
};

TEST_F(Win32ConsoleTest, EnterClicksTheDefaultButtonOnlyWhileItsPanelIsInViewAndEscapeOrEnterRunNoMenu) {
    Open();
    int extracts = 0, exits = 0;
    console->spelling.btnExtract.onClick = [&] { ++extracts; };
    console->FindMenuItem("mnuFileExit").onClick = [&] { ++exits; };
    hub.Route([&] { console->tbsOptions.Select(4); });
    Focus(Handle(3, console->spelling.txtFnameS));
    Key(VK_RETURN);
    EXPECT_EQ(extracts, 1);
    hub.Route([&] { console->tbsOptions.Select(1); });
    Focus(Handle(0, console->edit.txtFnameE));
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    EXPECT_EQ(extracts, 1);
    EXPECT_EQ(exits, 0);  // Enter and Escape send IDOK and IDCANCEL, which no menu item uses
    EXPECT_FALSE(console->closed());
}

TEST_F(Win32ConsoleTest, PanelsOutOfViewAreHiddenAndDisabledSoTheirAccessKeysDoNothing) {
    Open();
    int plays = 0, edits = 0;
    console->play.btnPlay.onClick = [&] { ++plays; };
    console->edit.btnEdit.onClick = [&] { ++edits; };
    hub.Route([&] { console->tbsOptions.Select(3); });  // the Play panel's controls exist now
    hub.Route([&] { console->tbsOptions.Select(1); });
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(IsWindowVisible(window->container(i)) != FALSE, i == 0) << i;
        EXPECT_EQ(IsWindowEnabled(window->container(i)) != FALSE, i == 0) << i;
    }
    Focus(Handle(0, console->edit.txtFnameE));
    Key('P', true);  // the Play panel's "&Play"
    EXPECT_EQ(plays, 0);
    Key('E', true);  // the Edit panel's own "&Edit"
    EXPECT_EQ(edits, 1);
}

TEST_F(Win32ConsoleTest, APanelsControlsAreMadeWhenItFirstComesIntoViewInTabOrderAndWork) {
    Open();
    EXPECT_NE(GetWindow(window->container(0), GW_CHILD), nullptr);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(GetWindow(window->container(i), GW_CHILD), nullptr) << i;

    int plays = 0;
    console->play.btnPlay.onClick = [&] { ++plays; };
    // Chosen on the tab strip, as a click does.
    SendMessageA(window->tabs(), TCM_SETCURSEL, 2, 0);
    NMHDR change{window->tabs(), static_cast<UINT_PTR>(kTabStripId), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(window->hwnd(), WM_NOTIFY, kTabStripId, reinterpret_cast<LPARAM>(&change));
    Pump();
    ASSERT_EQ(console->tbsOptions.selected(), 3);
    HWND container = window->container(2);
    ASSERT_NE(GetWindow(container, GW_CHILD), nullptr);
    EXPECT_TRUE(IsWindowVisible(container));
    HWND play = Handle(2, console->play.btnPlay);
    ASSERT_TRUE(IsChild(container, play));
    SendMessageA(play, BM_CLICK, 0, 0);
    EXPECT_EQ(plays, 1);

    // The controls that take the focus follow one another in reading
    // order; the panel's frame lies under all of them.
    std::vector<const Control*> stops;
    for (HWND w = GetWindow(container, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (const Control* c = window->panelView(2).ControlOf(GetDlgCtrlID(w)); c && view::Focusable(c->kind()))
            stops.push_back(c);
    const auto tabOrder = view::TabOrder(console->play);
    EXPECT_EQ(stops, std::vector<const Control*>(tabOrder.begin(), tabOrder.end()));
    HWND bottom = GetWindow(GetWindow(container, GW_CHILD), GW_HWNDLAST);
    EXPECT_EQ(GetDlgCtrlID(bottom), 0);  // the panel's frame has no id
    EXPECT_EQ(GetWindowLongA(bottom, GWL_STYLE) & 0x0F, BS_GROUPBOX);
    // The other panels that were never in view still have nothing.
    EXPECT_EQ(GetWindow(window->container(1), GW_CHILD), nullptr);
    EXPECT_EQ(GetWindow(window->container(3), GW_CHILD), nullptr);
}

TEST_F(Win32ConsoleTest, AControlsAccessKeyWinsOverTheMenusOfTheSameLetter) {
    Open();
    hub.Route([&] { console->tbsOptions.Select(2); });
    hub.Route([&] { console->compile.chkHideC.SetTicked(false); });
    const bool before = console->compile.chkFullsource.ticked();
    Focus(Handle(1, console->compile.txtFname));
    Key('F', true);  // "List &full sourcecode" and the "&File" menu
    EXPECT_NE(console->compile.chkFullsource.ticked(), before);
    EXPECT_EQ(SendMessageA(Handle(1, console->compile.chkFullsource), BM_GETCHECK, 0, 0),
              console->compile.chkFullsource.ticked() ? BST_CHECKED : BST_UNCHECKED);
}

TEST_F(Win32ConsoleTest, ATextSetByTheProgramReachesTheCoreOnceAndTypingOnce) {
    Open();
    int changes = 0;
    console->edit.txtFnameE.onChange = [&] { ++changes; };
    HWND box = Handle(0, console->edit.txtFnameE);
    // The user's typing: the box reports its new text, which the core takes.
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed.omb"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(console->edit.txtFnameE.text(), "typed.omb");
    // The program's own text: the view shows it without telling the core
    // again (which would route a second operation and refresh twice).
    struct Counter : view::Refreshable {
        int refreshes = 0;
        void Refresh() override { ++refreshes; }
    } counter;
    hub.Add(&counter);
    hub.Route([&] { console->edit.txtFnameE.SetText("set by code.omb"); });
    hub.Remove(&counter);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(counter.refreshes, 1);
    EXPECT_EQ(TextOf(box), "set by code.omb");
}

TEST_F(Win32ConsoleTest, ANamePastedWithALineBreakIsRefusedAndTheBoxShowsItsNameAgain) {
    Open();
    HWND box = Handle(0, console->edit.txtFnameE);
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("kept.omb"));
    ui.messages.clear();
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("two\r\nlines.omb"));
    EXPECT_EQ(console->edit.txtFnameE.text(), "kept.omb");
    EXPECT_EQ(TextOf(box), "kept.omb");
    EXPECT_EQ(ui.texts(), std::vector<std::string>{kLineBreakMessage});
}

TEST_F(Win32ConsoleTest, CtrlTabWalksThePanelsAndTheFocusComesBackToItsControl) {
    Open();
    hub.Route([&] { console->tbsOptions.Select(2); });
    HWND box = Handle(1, console->compile.txtFname);
    Focus(box);
    const int order[] = {3, 4, 1, 2};
    for (int want : order) {
        Key(VK_TAB, false, true);
        EXPECT_EQ(console->tbsOptions.selected(), want);
        EXPECT_TRUE(IsChild(window->container(want - 1), GetFocus())) << want;
    }
    EXPECT_EQ(GetFocus(), box);
    Key(VK_TAB, false, true, true);  // Ctrl+Shift+Tab goes back
    EXPECT_EQ(console->tbsOptions.selected(), 1);
}

TEST_F(Win32ConsoleTest, TheFocusComesBackWhenTheWindowIsActiveAgain) {
    Open();
    hub.Route([&] { console->tbsOptions.Select(2); });
    HWND browse = Handle(1, console->compile.btnBrowse);
    Focus(browse);
    // Another window of the program takes the activation (as a message box
    // or a dialog does) and goes again.
    HWND other = CreateWindowExA(0, kDialogClass, "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, window->hwnd(), nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SetActiveWindow(other);
    SetFocus(other);
    ASSERT_NE(GetFocus(), browse);
    DestroyWindow(other);
    SetActiveWindow(window->hwnd());
    Pump();
    EXPECT_EQ(GetFocus(), browse);
}

// The program's own dialogs, shown modally over the console window by the
// Windows user interface; the "user" acts once the dialog is up.
class Win32DialogTest : public Win32ConsoleTest {
protected:
    // Opens Settings > Ombril Programs, types `text` into the box that takes
    // the focus first, presses `key` and gives back the dialog's window.
    HWND TypeAndPress(const std::string& text, UINT key) {
        HWND dialog = nullptr;
        windowsUi.runUntil = [&](const std::function<bool()>& done) {
            dialog = GetActiveWindow();
            HWND box = GetFocus();
            EXPECT_TRUE(IsChild(dialog, box));
            EXPECT_EQ(GetDlgCtrlID(box), GetDlgCtrlID(GetNextDlgTabItem(dialog, nullptr, FALSE)));
            SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            MSG msg{box, WM_KEYDOWN, key, 1, 0, {}};
            if (!IsDialogMessageA(dialog, &msg)) DispatchMessageA(&msg);
            for (int i = 0; i < 100 && !done(); ++i) Pump();
            EXPECT_TRUE(done());
        };
        SendMessageA(window->hwnd(), WM_COMMAND, window->MenuId("mnuOptionsPrograms"), 0);
        Pump();
        return dialog;
    }
    Win32UserInterface windowsUi{hub};
    App windowsApp{platform, windowsUi};
};

TEST_F(Win32DialogTest, EnterStoresEscapeStoresNothingAndTheFocusComesBack) {
    Open(windowsApp);
    windowsUi.mainWindow = window->hwnd();
    HWND browse = Handle(0, console->edit.btnBrowseE);
    Focus(browse);
    const std::string before = windowsApp.settings.CompilerPath;

    HWND dialog = TypeAndPress("C:\\tools\\escaped.exe", VK_ESCAPE);
    EXPECT_NE(dialog, window->hwnd());
    EXPECT_FALSE(IsWindow(dialog));  // gone once the form closed
    EXPECT_EQ(windowsApp.settings.CompilerPath, before);
    EXPECT_FALSE(platform.Has("C:\\ombrix\\ombrix.ini"));
    EXPECT_TRUE(IsWindowEnabled(window->hwnd()));
    EXPECT_EQ(GetFocus(), browse);

    TypeAndPress("C:\\tools\\ombril.exe", VK_RETURN);  // Enter: the OK button
    EXPECT_EQ(windowsApp.settings.CompilerPath, "C:\\tools\\ombril.exe");
    EXPECT_TRUE(platform.Has("C:\\ombrix\\ombrix.ini"));
    EXPECT_EQ(GetFocus(), browse);
}

TEST_F(Win32ConsoleTest, OptionButtonsRunTheirClickAlsoWhenAlreadySelected) {
    Open();
    hub.Route([&] { console->tbsOptions.Select(3); });
    hub.Route([&] { console->play.chkHideP.SetTicked(false); });
    std::vector<int> clicks;
    auto& group = console->play.optPlayer;
    auto run = group.onClick;
    group.onClick = [&](int i) {
        clicks.push_back(i);
        if (run) run(i);
    };
    const int selected = group.selectedIndex();
    SendMessageA(Handle(2, group[selected]), BM_CLICK, 0, 0);
    SendMessageA(Handle(2, group[0]), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, (std::vector<int>{selected, 0}));
    EXPECT_TRUE(group.IsSelected(0));
    for (int i : {0, 1, 2})
        EXPECT_EQ(SendMessageA(Handle(2, group[i]), BM_GETCHECK, 0, 0) == BST_CHECKED, i == 0) << i;
}

TEST_F(Win32ConsoleTest, AWindowThatWasNotMovedKeepsItsStoredTwipsExactly) {
    store.values = {{"Settings/MainLeft", "1000"}, {"Settings/MainTop", "1010"},
                    {"Settings/MainWidth", "9000"}, {"Settings/MainHeight", "8005"}};
    Open();
    SendMessageA(window->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(store.values["Settings/MainLeft"], "1000");
    EXPECT_EQ(store.values["Settings/MainTop"], "1010");
    EXPECT_EQ(store.values["Settings/MainWidth"], "9000");
    EXPECT_EQ(store.values["Settings/MainHeight"], "8005");
}

TEST_F(Win32ConsoleTest, AMovedWindowStoresWhereItIs) {
    Open();
    RECT r{};
    GetWindowRect(window->hwnd(), &r);
    SetWindowPos(window->hwnd(), nullptr, r.left + 30, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(window->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(store.values["Settings/MainLeft"], std::to_string(hub.twips.FromX(r.left + 30)));
    EXPECT_EQ(store.values["Settings/MainTop"], "1000");  // the default, untouched
}

TEST(Win32Registry, GeometryValuesAreTextUnderTheClassicSettingsKey) {
    const std::string app = "Ombrix test " + std::to_string(GetCurrentProcessId());
    RegistryGeometryStore store(app);
    EXPECT_EQ(store.KeyOf("Settings"), "Software\\VB and VBA Program Settings\\" + app + "\\Settings");
    EXPECT_FALSE(store.Read("Settings", "MainLeft").has_value());
    store.Write("Settings", "MainLeft", "1234");
    EXPECT_EQ(store.Read("Settings", "MainLeft"), "1234");
    DWORD type = 0;
    char data[32] = "";
    DWORD size = sizeof data;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, store.KeyOf("Settings").c_str(), "MainLeft", RRF_RT_ANY, &type, data,
                           &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(data, "1234");
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\VB and VBA Program Settings\\" + app).c_str());
}

TEST(Win32Filter, EachLabelAndPatternEndsWithANulAndTheWholeWithOneMore) {
    static const char want[] = "Log File (*.log)\0*.log\0All Files (*.*)\0*.*\0";  // and the literal's own NUL
    EXPECT_EQ(FilterText("Log File (*.log)|*.log|All Files (*.*)|*.*"), std::string(want, sizeof want));
    EXPECT_EQ(FilterText(""), std::string("\0", 1));
}

// The files of a drop as the shell hands them over: a DROPFILES block
// followed by the names, each ending with a NUL, and one NUL more.
HDROP DropOf(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += n + '\0';
    list += '\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(Win32ConsoleTest, FilesDroppedOnTheWindowGoToThePanelInViewOrAreRefusedWithAMessage) {
    const char* files[] = {"C:\\games\\castle.omb", "C:\\games\\rooms.i", "C:\\games\\castle.ocd",
                           "C:\\games\\notes.txt"};
    for (const char* f : files) platform.AddFile(f);
    // Per panel (Edit, Compile, Play, Spelling): which of `files` it takes.
    const bool takes[4][4] = {
        {true, true, false, false},
        {true, false, false, false},
        {false, false, true, false},
        {true, false, false, false},
    };
    Open();
    EXPECT_NE(GetWindowLongA(window->hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    for (int panel = 0; panel < 4; ++panel) {
        hub.Route([&] { console->tbsOptions.Select(panel + 1); });
        Pump();
        TextBox& box = console->panels()[static_cast<std::size_t>(panel)]->FileBox();
        for (int f = 0; f < 4; ++f) {
            SCOPED_TRACE(std::to_string(panel) + " " + files[f]);
            const std::string before = box.text();
            ui.messages.clear();
            SendMessageA(window->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({files[f]})), 0);
            Pump();
            EXPECT_EQ(box.text(), takes[panel][f] ? files[f] : before);
            EXPECT_EQ(ui.messages.size(), takes[panel][f] ? 0u : 1u);
            char shown[MAX_PATH] = "";
            GetWindowTextA(Handle(panel, box), shown, sizeof shown);
            EXPECT_EQ(std::string(shown), box.text()) << "the window shows what the box holds";
        }
    }
    // Several files at once change nothing.
    const std::string before = console->spelling.txtFnameS.text();
    ui.messages.clear();
    SendMessageA(window->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({files[0], files[0]})), 0);
    EXPECT_EQ(console->spelling.txtFnameS.text(), before);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Drop one file at a time: the Spelling panel takes a source file (.omb, .ombril).");
}

}  // namespace
// What a screen reader of Windows takes from the order of a form's windows.
struct OrderCounts {
    int checked = 0, unlabelled = 0;
};

std::string ClassOf(HWND w) {
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    return cls;
}

// The text a label shows, without its access-key marks.
std::string LabelText(HWND label) {
    const std::string text = TextOf(label);
    return (GetWindowLongA(label, GWL_STYLE) & SS_NOPREFIX) ? text : view::DrawnText(text);
}

// Every text box, list and drop-down list comes just after the label that
// names it; the controls that take the focus come in the order of the Tab
// key; and no label, line, picture or frame lies over a control.
void ExpectWindowOrder(const FormView& view, HWND host, OrderCounts& counts) {
    const Form& form = view.form();
    std::vector<HWND> kids;
    for (HWND w = GetWindow(host, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) kids.push_back(w);
    std::vector<const Control*> stops;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Control* c = view.ControlOf(GetDlgCtrlID(kids[i]));
        if (!c) continue;
        if (view::Focusable(c->kind())) stops.push_back(c);
        const std::string cls = ClassOf(kids[i]);
        if (cls != "Edit" && cls != "ListBox" && cls != "ComboBox") continue;
        ++counts.checked;
        const std::string want = view::AccessibleName(form, *c);
        const bool labelled = i > 0 && ClassOf(kids[i - 1]) == "Static" && !want.empty() &&
                              view::Trimmed(LabelText(kids[i - 1])) == want;
        if (!labelled) ++counts.unlabelled;
        EXPECT_TRUE(labelled) << form.name() << " " << c->name() << ": \"" << want << "\"";
    }
    const auto tabOrder = view::TabOrder(form);
    EXPECT_EQ(stops, std::vector<const Control*>(tabOrder.begin(), tabOrder.end())) << form.name();
    // Drawn as before: a window above another covers it where they overlap.
    for (std::size_t i = 0; i < kids.size(); ++i)
        for (std::size_t j = i + 1; j < kids.size(); ++j) {
            const Control* above = view.ControlOf(GetDlgCtrlID(kids[i]));
            const Control* below = view.ControlOf(GetDlgCtrlID(kids[j]));
            if (!above || !below || view::Focusable(above->kind()) || !view::Focusable(below->kind())) continue;
            RECT a{}, b{}, both{};
            GetWindowRect(kids[i], &a);
            GetWindowRect(kids[j], &b);
            EXPECT_FALSE(IntersectRect(&both, &a, &b)) << form.name() << ": " << above->name() << " over " << below->name();
        }
}

TEST_F(Win32ConsoleTest, EveryBoxAndListHasItsLabelJustBeforeItAndTabFollowsReadingOrder) {
    Open();
    OrderCounts counts;
    for (int i = 0; i < 4; ++i) {
        hub.Route([&] { console->tbsOptions.Select(i + 1); });
        Pump();
        ExpectWindowOrder(window->panelView(i), window->container(i), counts);
    }
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    frmIncludeList list(app, console->compile.lstInclude);
    frmSettings programs(app);
    frmSettings2 others(app);
    frmAbout about(app);
    frmIncludeAdd add(app, list);
    frmSplash splash;
    for (Form* form : std::initializer_list<Form*>{&programs, &others, &about, &list, &add, &splash}) {
        FormView view(*form, host, hub);
        ExpectWindowOrder(view, host, counts);
    }
    // Whether this system takes descriptions through Dynamic Annotation (Wine
    // may not): said in the output, not tested.
    const bool annotated = AnnotateDescription(host, "a description");
    ClearAnnotations(host);
    std::printf("[ accessibility ] Windows: Dynamic Annotation %s\n", annotated ? "taken" : "not available");
    DestroyWindow(host);
    std::printf("[ accessibility ] Windows: %d text boxes and lists checked, %d without their label before them\n",
                counts.checked, counts.unlabelled);
    EXPECT_GT(counts.checked, 20);
}

}  // namespace ombrix::win32
