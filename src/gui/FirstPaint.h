#pragma once
// For start-up measurements: installed on the application before its first
// window is shown, it writes to standard output, each as a line of the name
// and the moment on the steady clock (in nanoseconds):
//   "splash"   the first window has painted its first frame;
//   "dismiss"  the first key then reaches the program;
//   "console"  then a main window has painted its first frame (a message
//              box on the way does not count);
// and then ends the event loop. The program and the minimal program it is
// measured against use the same one. The key comes from outside (the
// harness types it, as a user would); offscreen, where nothing can type,
// `postKey` has the probe post a character key to the first window itself.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace ombrix::gui {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(bool postKey = false) : postKey_(postKey) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        switch (state_) {
            case State::Splash:
                if (type == QEvent::Paint && IsWindow(watched)) {
                    state_ = State::SplashPainting;
                    first_ = static_cast<QWidget*>(watched);
                    // The rest of this paint (the children) runs before the timer.
                    QTimer::singleShot(0, this, [this] {
                        Report("splash");
                        state_ = State::Key;
                        // To the window system's window, as a key from
                        // outside comes, which hands it to the focus widget.
                        if (postKey_ && first_ && first_->windowHandle()) {
                            QWindow* window = first_->windowHandle();
                            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier,
                                                                              QStringLiteral("x")));
                            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X,
                                                                              Qt::NoModifier, QStringLiteral("x")));
                        }
                    });
                }
                break;
            case State::Key:
                if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
                    state_ = State::Console;
                    Report("dismiss");
                }
                break;
            case State::Console:
                if (type == QEvent::Paint && qobject_cast<QMainWindow*>(watched) != nullptr) {
                    state_ = State::Done;
                    QTimer::singleShot(0, this, [this] {
                        Report("console");
                        QCoreApplication::exit(0);
                    });
                }
                break;
            case State::SplashPainting:
            case State::Done: break;
        }
        return false;
    }

private:
    enum class State { Splash, SplashPainting, Key, Console, Done };

    static bool IsWindow(QObject* o) { return o->isWidgetType() && static_cast<QWidget*>(o)->isWindow(); }

    static void Report(const char* what) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%s %lld\n", what,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    }

    bool postKey_;
    State state_ = State::Splash;
    QPointer<QWidget> first_;
};

}  // namespace ombrix::gui
