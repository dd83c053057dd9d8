#include "win32gui/Program.h"

namespace ombrix::win32 {

view::Twips ScreenTwips() {
    view::Twips t;
    HDC screen = GetDC(nullptr);
    if (screen) {
        t.dpiX = GetDeviceCaps(screen, LOGPIXELSX);
        t.dpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return t;
}

Program::Program(HINSTANCE instance, std::unique_ptr<Platform> p, std::unique_ptr<GeometryStore> s)
    : fonts(static_cast<int>(ScreenTwips().dpiY)),
      platform(std::move(p)),
      store(std::move(s)),
      app(*platform, ui),
      handOver_(instance),
      inbox_(platform->Dialect()) {
    hub.twips = ScreenTwips();
    hub.platform = platform.get();
    hub.fonts = &fonts;
    hub.pictures = &pictures;
    hub.instance = instance;
    RegisterClasses(instance, pictures.bigIcon, pictures.smallIcon);
    ui.runUntil = [this](const std::function<bool()>& done) { RunUntil(done); };
    // A program that is closing opens nothing more: the later start then
    // runs on its own.
    handOver_.ours = [this](std::string_view message) { return !ended() && inbox_.Accepts(message); };
    handOver_.take = [this](std::string message) {
        inbox_.Receive(message);
        handOver_.PostDeliver();
    };
    handOver_.deliver = [this] { DeliverHandOvers(); };
    hub.onIdle = [this] {
        if (inbox_.Waiting() && start_.console()) handOver_.PostDeliver();
    };
}

bool Program::HandOver(const std::vector<std::string>& names) { return app.HandOver(names, {}, handOver_); }

void Program::DeliverHandOvers() {
    if (ended()) return;
    // On the splash window, or while a message box or dialog is open, the
    // files wait; the window the user is to answer comes to the front.
    if (!start_.console() || hub.Busy()) {
        if (inbox_.Waiting()) BringToFront();
        return;
    }
    if (inbox_.Deliver(*start_.console(), hub)) BringToFront();
}

void Program::BringToFront() {
    HWND window = ui.mainWindow;
    if (!window || !IsWindow(window)) return;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    // A message box or dialog over the window comes first.
    HWND popup = GetLastActivePopup(window);
    SetForegroundWindow(popup && IsWindowVisible(popup) ? popup : window);
}

Program::~Program() {
    consoleWindow_.reset();
    start_.EndConsole();
    splashWindow_.reset();
}

void Program::ShowSplash(frmSplash& model) {
    splashWindow_ = std::make_unique<SplashWindow>(model, hub);
    ui.mainWindow = splashWindow_->hwnd();
    hub.RefreshAll();
    ShowWindow(splashWindow_->hwnd(), SW_SHOW);
    SetForegroundWindow(splashWindow_->hwnd());
    // Painted at once: the window and every control in it.
    UpdateWindow(splashWindow_->hwnd());
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
}

void Program::MakeConsole(frmConsole& model) {
    consoleWindow_ = std::make_unique<ConsoleWindow>(model, hub, *store);
    ui.mainWindow = consoleWindow_->hwnd();
    consoleWindow_->onClosed = [this] { ended_ = true; };
}

void Program::ShowConsole() { consoleWindow_->Show(); }

void Program::ConsoleReady() {
    // Files that later starts handed over while the splash was up.
    if (inbox_.Waiting()) handOver_.PostDeliver();
}

bool Program::Dispatch(MSG& msg) {
    HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (consoleWindow_ && top && top == consoleWindow_->hwnd() && consoleWindow_->PreviewKey(msg)) return true;
    if (splashWindow_ && top && top == splashWindow_->hwnd() && splashWindow_->PreviewKey(msg)) return true;
    // The program's own windows take Tab, Enter, Escape, the arrow keys and
    // the access keys as dialogs do.
    if (top) {
        char cls[32] = "";
        GetClassNameA(top, cls, sizeof cls);
        const std::string name = cls;
        if ((name == kConsoleClass || name == kDialogClass || name == kSplashClass) && IsDialogMessageA(top, &msg))
            return true;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void Program::WatchFirstPaints() {
    // A window has painted once nothing of it is waiting to be painted.
    const bool paintsWaiting = (HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT) != 0;
    if (paintsWaiting) return;
    if (!splashSeen_ && splashWindow_ && splashWindow_->painted()) {
        splashSeen_ = true;
        if (onSplashPainted) onSplashPainted();
    }
    if (!consoleSeen_ && consoleWindow_ && IsWindowVisible(consoleWindow_->hwnd())) {
        consoleSeen_ = true;
        if (onConsolePainted) onConsolePainted();
    }
}

void Program::RunUntil(const std::function<bool()>& done) {
    MSG msg;
    while (!quit_ && !ended() && !done()) {
        if (onSplashPainted || onConsolePainted) {
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) WatchFirstPaints();
            if (quit_ || ended() || done()) break;
        }
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit_ = true;
            exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        if (got < 0) break;
        Dispatch(msg);
    }
}

void Program::Pump() {
    MSG msg;
    while (!quit_ && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit_ = true;
            exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        Dispatch(msg);
    }
}

int Program::Run() {
    RunUntil([] { return false; });
    Pump();  // the windows' last messages
    return exitCode_;
}

}  // namespace ombrix::win32
