// A keystroke in the real Qt window: Qt Test key clicks into the Compile
// panel's file-name box, with 21 include folders of 4,000 characters on the
// real POSIX machine (an 85 KB script), each key and everything it causes
// (the script rebuilt, every box refreshed, the window painted) timed until
// the event queue is empty. The yardstick is a window of a line edit whose
// every edit rebuilds a text of the same size from the folders' names (the
// panel keeps its script in a box that is never shown). Interleaved rounds
// of keystrokes on each; the ratio of each round's pair is kept.
//
// Then the access key: Alt+C (the Compile button's) against a mouse click
// on the button, each timed until the compile script is handed to the
// machine to start (which this benchmark's machine notes instead of
// starting a terminal), interleaved.
//
// Last, Alt+C until the compiler runs, the script started for real in xterm,
// against starting the same terminal with the same compiler and arguments
// directly: a stand-in compiler says through a pipe that it has started.
//
//   ombrix_gui_bench [ROUNDS]     (on the display of QT_QPA_PLATFORM/DISPLAY)
//
// Prints "guikeystroke.ombrix.median_us", "guikeystroke.yardstick.median_us",
// "guikeystroke.ratio.min|median|max", "accesskey.key.median_us",
// "accesskey.click.median_us", "accesskey.ratio.min|median|max",
// "accessstart.key.median_us", "accessstart.direct.median_us" and
// "accessstart.ratio.min|median|max".
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TempFolder.h"
#include "app/Settings.h"
#include "gui/ConsoleWindow.h"
#include "gui/Program.h"
#include "gui/QtGeometryStore.h"
#include "platform/posix/PosixPlatform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;

namespace {

constexpr int kIncludes = 21;
constexpr std::size_t kFolderLength = 4000;
constexpr int kKeysPerRound = 10;

// The real POSIX machine, except that a script handed to it to start is only
// noted (unless it is told to start them).
class NotingPlatform : public PosixPlatform {
public:
    using PosixPlatform::PosixPlatform;
    Status StartScript(const std::string& bytes, WindowStyle style, const std::string& title) override {
        ++started;
        return start ? PosixPlatform::StartScript(bytes, style, title) : Status{};
    }
    int started = 0;
    bool start = false;
};

void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The yardstick: a line edit that rebuilds a text of `size` characters from
// the folders and its own text at every edit.
class Yardstick : public QWidget {
public:
    Yardstick(const std::vector<QString>& folders, qsizetype size) : folders_(folders), size_(size) {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        layout->addStretch();
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { Rebuild(text); });
        resize(433, 433);
    }
    QLineEdit* edit;
    qsizetype built() const { return text_.size(); }

private:
    void Rebuild(const QString& text) {
        text_.clear();
        text_ += QStringLiteral("cd '") + text + QStringLiteral("'\n'/opt/ombril/ombril'");
        for (const QString& folder : folders_) text_ += QStringLiteral(" -Include '") + folder + QStringLiteral("'");
        while (text_.size() < size_) text_ += QLatin1Char(' ');
    }
    std::vector<QString> folders_;
    qsizetype size_;
    QString text_;
};

// Types `kKeysPerRound` characters into `box` before its last four
// characters, each key timed until nothing waits; takes each away again
// untimed. Gives the median time of a key in microseconds.
double TypeRound(QLineEdit* box) {
    std::vector<double> us;
    for (int i = 0; i < kKeysPerRound; ++i) {
        box->setCursorPosition(static_cast<int>(box->text().size()) - 4);
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(box, Qt::Key_X);
        Pump();
        const auto end = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        QTest::keyClick(box, Qt::Key_Backspace);
        Pump();
    }
    return Median(us);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    gui::SetUpApplication(qapp);

    test::TempFolder root{"ombrix-gui-bench"};
    Settings s;
    ApplyDefaultSettings(s, false);
    s.CompilerPath = root.str() + "/ombril/ombril";
    root.Write("ombril/ombril", "");
    std::filesystem::copy_file(OMBRIX_BENCH_STARTED_PROGRAM, s.CompilerPath,
                               std::filesystem::copy_options::overwrite_existing);
    // The pipe through which the compiler says that it runs (open for
    // writing here too, so that it never reads as closed).
    const std::string startedPipe = root.str() + "/started";
    ::mkfifo(startedPipe.c_str(), 0600);
    const int started = ::open(startedPipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ::setenv("OMBRIX_BENCH_STARTED", startedPipe.c_str(), 1);
    s.CompileFile = root.str() + "/games/" + bench::NameOf(10, 'c') + ".omb";
    root.Write("games/" + bench::NameOf(10, 'c') + ".omb", "");
    std::vector<QString> folders;
    for (int i = 0; i < kIncludes; ++i) {
        const std::string folder =
            bench::NestedFolder(root.str() + "/lib" + std::to_string(i), kFolderLength, static_cast<char>('a' + i));
        s.IncludeFolders[static_cast<std::size_t>(i)] = folder;
        folders.push_back(QString::fromStdString(folder));
    }
    s.SelectedTab = "2";
    s.HideCompile = "0";
    root.Write("ombrix.ini", SettingsFileText(s));

    PosixPlatform::Options options;
    options.programFolder = root.str();
    options.terminal = "xterm";
    options.runFolder = root.str();
    options.userFolder = root.str() + "/config";
    auto noting = std::make_unique<NotingPlatform>(options);
    NotingPlatform& machine = *noting;
    gui::Program program(std::move(noting),
                         std::make_unique<gui::QtGeometryStore>(QString::fromStdString(root.str() + "/store.ini")));
    program.Start();
    Pump();
    if (!program.splashWindow()) {
        std::fprintf(stderr, "the splash did not open\n");
        return 1;
    }
    QTest::keyClick(program.splashWindow(), Qt::Key_X);
    Pump();
    gui::ConsoleWindow* window = program.consoleWindow();
    if (!window) {
        std::fprintf(stderr, "the console window did not open\n");
        return 1;
    }
    CompilePanel& compile = program.console()->compile;
    auto* box = qobject_cast<QLineEdit*>(window->panelView(1).WidgetFor(&compile.txtFname));
    const std::size_t scriptSize = compile.txtCmdline.text().size();
    if (!box || scriptSize < kIncludes * kFolderLength) {
        std::fprintf(stderr, "the Compile panel does not show the script with its include folders (%zu bytes)\n",
                     scriptSize);
        return 1;
    }

    Yardstick yardstick(folders, static_cast<qsizetype>(scriptSize));
    yardstick.edit->setText(QString::fromStdString(s.CompileFile));
    yardstick.move(520, 60);
    yardstick.show();
    Pump();
    // A first round of each, untimed; the yardstick's preview must have been built.
    TypeRound(box);
    TypeRound(yardstick.edit);
    if (yardstick.built() < static_cast<qsizetype>(scriptSize)) {
        std::fprintf(stderr, "the yardstick's text was not built\n");
        return 1;
    }

    std::vector<double> tProgram, tYardstick, ratio;
    for (int i = 0; i < rounds; ++i) {
        double p, y;
        if (i % 2 == 0) {
            p = TypeRound(box);
            y = TypeRound(yardstick.edit);
        } else {
            y = TypeRound(yardstick.edit);
            p = TypeRound(box);
        }
        tProgram.push_back(p);
        tYardstick.push_back(y);
        ratio.push_back(p / y);
    }
    // Alt+C against a click on the Compile button: the time until the
    // script is handed over. A message box on the way would wait for a user:
    // it is closed and the benchmark fails, as it does when nothing comes.
    auto* compileButton = qobject_cast<QPushButton*>(window->panelView(1).WidgetFor(&compile.btnCompile));
    bool blocked = false;
    auto untilStarted = [&](const std::function<void()>& act) {
        const int before = machine.started;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            blocked = true;
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* message = qobject_cast<QMessageBox*>(modal))
                    std::fprintf(stderr, "message: %s\n", message->text().toLocal8Bit().constData());
                modal->close();
            }
        });
        guard.start(10000);
        const auto start = std::chrono::steady_clock::now();
        act();
        while (machine.started == before && !blocked) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const auto end = std::chrono::steady_clock::now();
        Pump();
        return std::chrono::duration<double, std::micro>(end - start).count();
    };
    auto byKey = [&] { QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::AltModifier); };
    auto byClick = [&] { QTest::mouseClick(compileButton, Qt::LeftButton); };
    if (!compileButton || compileButton->text() != QStringLiteral("&Compile")) {
        std::fprintf(stderr, "the Compile button is not Alt+C\n");
        return 1;
    }
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) {
        std::fprintf(stderr, "the console window did not become active\n");
        return 1;
    }
    untilStarted(byKey);
    untilStarted(byClick);
    std::vector<double> tKey, tClick, keyRatio;
    for (int i = 0; i < rounds && !blocked; ++i) {
        double k, c;
        if (i % 2 == 0) {
            k = untilStarted(byKey);
            c = untilStarted(byClick);
        } else {
            c = untilStarted(byClick);
            k = untilStarted(byKey);
        }
        tKey.push_back(k);
        tClick.push_back(c);
        keyRatio.push_back(k / c);
    }
    if (blocked) {
        std::fprintf(stderr, "the Compile action did not hand its script over\n");
        return 1;
    }

    // Alt+C until the compiler runs, against the same terminal started
    // directly with the compiler and the same arguments.
    auto untilRunning = [&](const std::function<void()>& act) {
        char drain[64];
        while (::read(started, drain, sizeof drain) > 0) {
        }
        const auto start = std::chrono::steady_clock::now();
        act();
        pollfd p{started, POLLIN, 0};
        while (!blocked) {
            if (::poll(&p, 1, 1) > 0) break;
            QApplication::processEvents();
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) blocked = true;
        }
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::micro>(end - start).count();
    };
    std::vector<std::string> direct{"xterm", "-T", RunTitle("Compile", bench::NameOf(10, 'c')), "-e", s.CompilerPath};
    for (int i = 0; i < kIncludes; ++i)
        direct.insert(direct.end(), {"-Include", s.IncludeFolders[static_cast<std::size_t>(i)]});
    direct.insert(direct.end(), {bench::NameOf(10, 'c'), "-List", "-Height", "0"});
    pid_t directPid = -1;
    auto byTerminal = [&] {
        std::vector<char*> words;
        for (std::string& word : direct) words.push_back(word.data());
        words.push_back(nullptr);
        if (::posix_spawnp(&directPid, "xterm", nullptr, nullptr, words.data(), environ) != 0) blocked = true;
    };
    // Each terminal closes before the next starts.
    auto settle = [&] {
        if (directPid > 0) ::waitpid(directPid, nullptr, 0);
        directPid = -1;
        for (int i = 0; i < 20; ++i) {
            Pump();
            ::usleep(5000);
        }
    };
    machine.start = true;
    untilRunning(byKey);
    settle();
    untilRunning(byTerminal);
    settle();
    std::vector<double> tRun, tDirect, runRatio;
    const int startRounds = std::min(rounds, 20);
    for (int i = 0; i < startRounds && !blocked; ++i) {
        double k, d;
        if (i % 2 == 0) {
            k = untilRunning(byKey);
            settle();
            d = untilRunning(byTerminal);
            settle();
        } else {
            d = untilRunning(byTerminal);
            settle();
            k = untilRunning(byKey);
            settle();
        }
        tRun.push_back(k);
        tDirect.push_back(d);
        runRatio.push_back(k / d);
    }
    if (blocked) {
        std::fprintf(stderr, "the compiler did not start, from Alt+C or from the terminal\n");
        return 1;
    }

    const auto [rmin, rmax] = std::minmax_element(ratio.begin(), ratio.end());
    std::printf("guikeystroke.script_bytes %zu\n", scriptSize);
    std::printf("guikeystroke.ombrix.median_us %.1f\n", Median(tProgram));
    std::printf("guikeystroke.yardstick.median_us %.1f\n", Median(tYardstick));
    std::printf("guikeystroke.ratio.min %.3f\n", *rmin);
    std::printf("guikeystroke.ratio.median %.3f\n", Median(ratio));
    std::printf("guikeystroke.ratio.max %.3f\n", *rmax);
    const auto [kmin, kmax] = std::minmax_element(keyRatio.begin(), keyRatio.end());
    std::printf("accesskey.key.median_us %.1f\n", Median(tKey));
    std::printf("accesskey.click.median_us %.1f\n", Median(tClick));
    std::printf("accesskey.ratio.min %.3f\n", *kmin);
    std::printf("accesskey.ratio.median %.3f\n", Median(keyRatio));
    std::printf("accesskey.ratio.max %.3f\n", *kmax);
    const auto [smin, smax] = std::minmax_element(runRatio.begin(), runRatio.end());
    std::printf("accessstart.key.median_us %.1f\n", Median(tRun));
    std::printf("accessstart.direct.median_us %.1f\n", Median(tDirect));
    std::printf("accessstart.ratio.min %.3f\n", *smin);
    std::printf("accessstart.ratio.median %.3f\n", Median(runRatio));
    std::printf("accessstart.ratio.max %.3f\n", *smax);
    return 0;
}
