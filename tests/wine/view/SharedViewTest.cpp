// The cases both programs' views share (tests/support/SharedViewCases.h),
// run over the Windows program's windows, and the order in which closing
// the console window unloads the program's other windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "SharedViewCases.h"
#include "console/Console.h"
#include "win32gui/ConsoleWindow.h"
#include "win32gui/FormView.h"
#include "win32gui/RegistryGeometryStore.h"
#include "win32gui/UserInterface.h"

namespace ombrix::win32 {
namespace {

// Takes what is already queued and returns as soon as the queue is empty, so it does not wait for
// anything. IsDialogMessage is not called here, so keys get no dialog handling, and PressEscape
// has to send the resulting command itself.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The common controls are loaded and the window classes registered before a window can be made
// from them, so each user of this struct declares it ahead of its windows.
struct Windows {
    Windows() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        RegisterClasses(GetModuleHandleA(nullptr), nullptr, nullptr);
        hub.twips = view::Twips{96, 96};
        // The hub keeps the address of a member of this same object. A copy of a Windows would
        // have a hub that still points at the first one's fonts.
        hub.fonts = &fonts;
        hub.instance = GetModuleHandleA(nullptr);
    }
    Fonts fonts{96};
    Hub hub;
};

class Win32SharedView : public test::SharedViewDriver {
public:
    // Only the form's address is kept, so the form must outlive its use here. The other methods go
    // through dialog or form_, which are null until this has run.
    void Open(test::SharedForm& form) override {
        form_ = &form;
        dialog = std::make_unique<DialogWindow>(form, w.hub, nullptr);
        ShowWindow(dialog->hwnd(), SW_SHOW);
        Pump();
    }
    void Refresh() override {
        w.hub.RefreshAll();
        Pump();
    }
    void PressEscape() override {
        // What the dialog manager sends for Escape.
        SendMessageA(dialog->hwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        Pump();
    }
    void NotifyClick(Button& button) override {
        FormView& view = dialog->view();
        // This is the message a button's parent gets: the id in the low word, BN_CLICKED in the
        // high word and the button's handle in lParam. The button itself is bypassed, so the
        // dialog gets the message even for a disabled button.
        SendMessageA(dialog->hwnd(), WM_COMMAND, MAKEWPARAM(view.IdOf(&button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(view.HandleOf(&button)));
        Pump();
    }
    std::vector<std::string> FolderRowTexts() override {
        std::vector<std::string> out;
        HWND list = dialog->view().HandleOf(&form_->Dir1);
        // The rows are read back from the real list box, not from the form. An LB_ERR answer is
        // -1, so the loop does not run and the result is empty.
        const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // The length leaves out the closing NUL, which LB_GETTEXT also writes. For "C:\" the
            // string holds 3 characters and the fourth byte lands on the string's own terminator.
            std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            out.push_back(text);
        }
        return out;
    }
    std::string DeepFolder() const override { return "C:\\home\\author"; }
    std::string RootRow() const override { return "C:\\"; }

    Windows w;
    test::SharedForm* form_ = nullptr;
    // Declared after w so that it is destroyed first, while the hub it was given still exists.
    std::unique_ptr<DialogWindow> dialog;
};

OMBRIX_SHARED_FORM_CASES(Win32SharedView, Win32SharedView)

class Win32SharedConsole : public test::SharedConsoleDriver {
public:
    Win32SharedConsole() { platform.programFolder = "C:\\ombrix"; }
    frmConsole& Open() override {
        // The window is made before the form loads, and the refresh comes before Show, so what
        // Form_Load sets can reach the window before it is first seen.
        window = std::make_unique<ConsoleWindow>(console, w.hub, store);
        console.Form_Load(store);
        w.hub.RefreshAll();
        window->Show();
        Pump();
        return console;
    }
    void Refresh() override {
        w.hub.RefreshAll();
        Pump();
    }
    std::vector<test::DrawnMenu> Menus() override {
        std::vector<test::DrawnMenu> out;
        HMENU bar = GetMenu(window->hwnd());
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            test::DrawnMenu m{Text(bar, i), {}, {}};
            HMENU popup = GetSubMenu(bar, i);
            // An entry of the bar without a popup gives a null handle, for which the count is -1,
            // so it is listed with no items.
            for (int j = 0; j < GetMenuItemCount(popup); ++j) {
                const UINT state = GetMenuState(popup, static_cast<UINT>(j), MF_BYPOSITION);
                const bool separator = (state & MF_SEPARATOR) != 0;
                m.items.push_back(separator ? "-" : Text(popup, j));
                // One entry goes into each list per position, so items[j] and enabled[j] belong
                // together. A separator becomes "-" and counts as enabled whatever its state.
                m.enabled.push_back(separator || (state & MF_GRAYED) == 0);
            }
            out.push_back(m);
        }
        return out;
    }
    void Choose(const std::string& item) override {
        // What a chosen menu item sends its window.
        SendMessageA(window->hwnd(), WM_COMMAND, MAKEWPARAM(window->MenuId(item), 0), 0);
        Pump();
    }
    std::vector<std::string> StatusTexts() override {
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i) {
            // The low word of the answer is the length and the high word is the drawing style,
            // hence LOWORD. One byte is added for the NUL: a text of 5 characters needs 6, an
            // empty part 1.
            std::vector<char> buffer(LOWORD(SendMessageA(window->statusBar(), SB_GETTEXTLENGTHA, i, 0)) + 1u);
            SendMessageA(window->statusBar(), SB_GETTEXTA, i, reinterpret_cast<LPARAM>(buffer.data()));
            out.emplace_back(buffer.data());
        }
        return out;
    }
    std::vector<int> StatusWidths() override {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i) {
            RECT r{};
            SendMessageA(window->statusBar(), SB_GETRECT, i, reinterpret_cast<LPARAM>(&r));
            out.push_back(r.right - r.left);
        }
        return out;
    }
    void ClickTab(int index) override {
        // The button goes down and up over the tab, where the mouse is.
        RECT r{};
        SendMessageA(window->tabs(), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        // The middle of the tab in the strip's own coordinates: edges at 60 and 120 give 90. The
        // mouse messages take this point, while SetCursorPos needs the same point in screen
        // coordinates, so a copy is converted.
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        POINT screen = at;
        ClientToScreen(window->tabs(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(window->tabs(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(window->tabs(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
    }

    // The order of these members matters: app is built from platform and ui, console from app, and
    // window from console, hub and store. Destruction runs backwards, so the window goes first.
    Windows w;
    test::FakePlatform platform;
    test::RecordingUi ui;
    App app{platform, ui};
    test::MemoryStore store;
    frmConsole console{app};
    std::unique_ptr<ConsoleWindow> window;

private:
    static std::string Text(HMENU menu, int position) {
        // Starts empty, so a failed call gives an empty text. At most 255 characters are read,
        // with any "&" access-key marks left in.
        char buffer[256] = "";
        GetMenuStringA(menu, static_cast<UINT>(position), buffer, sizeof buffer, MF_BYPOSITION);
        return buffer;
    }
};

OMBRIX_SHARED_CONSOLE_CASES(Win32SharedView, Win32SharedConsole)

// A window of the program whose close box notes that it ran, and whether
// the console had stored its geometry by then.
class NotedForm : public Form {
public:
    NotedForm(std::string name, std::vector<std::string>& steps, const test::MemoryStore& store)
        : Form(name), steps_(steps), store_(store) {
        caption = name;
        clientRect = {0, 0, 2400, 1200};
    }
    void CloseBox() override {
        // An empty store means that the console has not yet written its geometry. This works only
        // if the store starts empty and nothing but the console's unload fills it.
        steps_.push_back(name() + (store_.values.empty() ? " closed" : " closed after the console's unload"));
        Close();
    }

private:
    std::vector<std::string>& steps_;
    const test::MemoryStore& store_;
};

TEST(Win32Shutdown, ClosingTheConsoleUnloadsTheOtherShownWindowsNewestFirstBeforeItsOwnUnload) {
    Windows w;
    test::FakePlatform platform;
    platform.programFolder = "C:\\ombrix";
    test::RecordingUi ui;
    App app{platform, ui};
    test::MemoryStore store;
    std::vector<std::string> steps;
    frmConsole console(app);
    ConsoleWindow window(console, w.hub, store);
    console.Form_Load(store);
    w.hub.RefreshAll();
    window.Show();
    // The forms are declared before their dialogs, so they outlive them when the test ends.
    NotedForm older("older", steps, store), newer("newer", steps, store), hidden("hidden", steps, store);
    DialogWindow first(older, w.hub, window.hwnd());
    DialogWindow second(newer, w.hub, window.hwnd());
    DialogWindow third(hidden, w.hub, window.hwnd());  // made, never shown
    // SW_SHOWNA shows a window without activating it. The windows are shown in the order they were
    // made, so "newest first" means the same by either order.
    ShowWindow(first.hwnd(), SW_SHOWNA);
    ShowWindow(second.hwnd(), SW_SHOWNA);
    Pump();

    SendMessageA(window.hwnd(), WM_CLOSE, 0, 0);
    Pump();
    // One comparison checks three things: newer goes before older, the hidden form's close box
    // does not run, and both notes were made while the store was still empty.
    EXPECT_EQ(steps, (std::vector<std::string>{"newer closed", "older closed"}));
    EXPECT_FALSE(store.values.empty());  // the console's own unload came after them
    EXPECT_FALSE(IsWindow(window.hwnd()));
}

// The console window over the registry of this Wine prefix, under an
// application name of the test's own.
class Win32Geometry : public test::GeometryDriver {
public:
    Win32Geometry() { platform.programFolder = "C:\\ombrix"; }
    ~Win32Geometry() override {
        // The windows go before the key is deleted, so anything written while they close is
        // removed too.
        Close();
        ClearStore();
    }
    void ClearStore() override { RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kSettingsRoot) + "\\" + app_).c_str()); }
    void Put(const std::string& key, const std::string& value) override {
        HKEY k = nullptr;
        // Opens the key if it exists and creates it otherwise. A failed ASSERT leaves only this
        // method, and the calling case runs on.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, store.KeyOf("Settings").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        if (asNumbers) {
            // A number where the program keeps text.
            const DWORD number = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
            RegSetValueExA(k, key.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
        } else {
            // The size of a REG_SZ value counts its NUL, so "1500" is stored as 5 bytes.
            RegSetValueExA(k, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
        }
        RegCloseKey(k);
    }
    std::optional<std::string> Stored(const std::string& key) override {
        char data[256] = "";
        DWORD size = sizeof data;
        // Only text is accepted: a REG_DWORD written by Put fails the type check and comes back as
        // nullopt, just like a missing value.
        if (RegGetValueA(HKEY_CURRENT_USER, store.KeyOf("Settings").c_str(), key.c_str(), RRF_RT_REG_SZ, nullptr, data,
                         &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::string(data);
    }
    void Open() override {
        // Acts as a fresh start of the program over the same registry key. Without this, assigning
        // app would destroy the old App while the old console built on it still existed.
        Close();
        app = std::make_unique<App>(platform, ui);
        console = std::make_unique<frmConsole>(*app);
        window = std::make_unique<ConsoleWindow>(*console, w.hub, store);
        console->Form_Load(store);
        w.hub.RefreshAll();
        window->Show();
        Pump();
    }
    view::PixelRect Outer() override {
        RECT r{};
        GetWindowRect(window->hwnd(), &r);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    view::PixelRect WorkArea() override {
        MONITORINFO mi{};
        // GetMonitorInfo fails unless the size is filled in first. The primary monitor stands in
        // when the window lies on no monitor at all.
        mi.cbSize = sizeof mi;
        GetMonitorInfoA(MonitorFromWindow(window->hwnd(), MONITOR_DEFAULTTOPRIMARY), &mi);
        return {mi.rcWork.left, mi.rcWork.top, mi.rcWork.right - mi.rcWork.left, mi.rcWork.bottom - mi.rcWork.top};
    }
    void Exit() override {
        w.hub.Route([&] { console->FindMenuItem("mnuFileExit").Click(); });
        Pump();
        // The handle is checked before Close, which resets window and with it the way to ask for
        // the handle.
        EXPECT_FALSE(IsWindow(window->hwnd())) << "File > Exit left the window open";
        Close();
    }
    bool asNumbers = false;

private:
    void Close() {
        // Each object goes before the one it was built on. Resetting an empty pointer does
        // nothing, so Open, Exit and the destructor can all call this.
        window.reset();
        console.reset();
        app.reset();
    }
    Windows w;
    test::FakePlatform platform;
    test::RecordingUi ui;
    // Must stay above store, which is built from it. The process id keeps runs at the same time
    // from sharing a key.
    const std::string app_ = "Ombrix geometry test " + std::to_string(GetCurrentProcessId());
    RegistryGeometryStore store{app_};
    std::unique_ptr<App> app;
    std::unique_ptr<frmConsole> console;
    std::unique_ptr<ConsoleWindow> window;
};

TEST(Win32SharedView, HostileStoredGeometryOpensOnTheScreenAndExitStoresSoundValues) {
    Win32Geometry geometry;
    test::HostileStoredGeometryOpensOnTheScreenAndExitStoresSoundValues(
        geometry, {std::begin(test::kHostileGeometry), std::end(test::kHostileGeometry)});
    // Numbers (REG_DWORD) where text belongs: read as no value at all, and
    // replaced by text at the exit.
    geometry.asNumbers = true;
    test::HostileStoredGeometryOpensOnTheScreenAndExitStoresSoundValues(
        geometry, {{"numbers in the registry", "1500", "1200", "8000", "8000"},
                   {"numbers of 2^32 - 1", "4294967295", "4294967295", "4294967295", "4294967295"}});
}

}  // namespace
}  // namespace ombrix::win32
