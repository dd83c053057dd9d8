// Files opened from outside the window: the program's command line, and
// drags and drops on the console window's panels.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include "GuiSupport.h"

namespace {

using namespace guitest;

// Fixture for a program started on files in its test folder. StartWith launches it with a command
// line and pumps events, Shown and AllShown then read the boxes through their real widgets, and
// the catcher gathers the texts of the messages that come up. Tests compare those boxes with
// SampleSettings, which gives the files shown when no argument replaces them.
class OpenFiles : public RunningProgram {
protected:
    void SetUp() override {
        // Empty files are enough here, as the tests look at names and kinds and not at content.
        // Each QFile closes at the end of its turn, so the file exists on disk before the program
        // starts.
        for (const char* name : {"castle.omb", "words.ombril", "rooms.i", "castle.ocd", "notes.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name ends like a source file, so that a check of the extension alone
        // would let it through. It also serves as the current folder for the relative argument.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("level.omb")));
    }
    std::string Path(const char* name) const { return folder() + "/" + name; }
    // The file box of panel `index` as the window shows it.
    std::string Shown(int index) {
        // A missing widget gives a text that matches no path, so the comparison fails with a
        // readable value instead of a crash on null.
        auto* box = Widget<QLineEdit>(index, console().panels()[static_cast<std::size_t>(index)]->FileBox());
        return box ? box->text().toStdString() : "<no box>";
    }
    std::array<std::string, 4> AllShown() { return {Shown(0), Shown(1), Shown(2), Shown(3)}; }
    void StartWith(const std::vector<std::string>& files) {
        // Created before Start, so that a message shown during startup is caught too. The
        // condition tests for null first because it may be asked before the console window exists.
        catcher = std::make_unique<MessageCatcher>(
            [this] { return program->consoleWindow() != nullptr && program->consoleWindow()->isVisible(); });
        Settings s = SampleSettings(folder());
        // The fourth tab is one that no accepted argument in these tests leads to, so a move to
        // tab 1, 2 or 3 is seen to come from the file. A refused file must leave index 3.
        s.SelectedTab = "4";
        Start(s, files);
        Pump();
    }
    std::unique_ptr<MessageCatcher> catcher;
};

TEST_F(OpenFiles, EachKindOfFileArgumentOpensInItsBoxesOnItsPanel) {
    Settings sample = SampleSettings(folder());
    // Each flag says whether that panel's box shows the argument; where it is false the box must
    // keep its file from the settings. For rooms.i only edit is true, so the Edit box shows it,
    // the other three keep the sample's files, and tab 1 is index 0.
    struct Case {
        const char* argument;
        int tab;  // the panel selected, 1 to 4
        bool edit, compile, play, spelling;
    };
    const Case cases[] = {
        {"castle.omb", 2, true, true, false, true},
        {"words.ombril", 2, true, true, false, true},
        {"rooms.i", 1, true, false, false, false},
        {"castle.ocd", 3, false, false, true, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.argument);
        StartWith({Path(t.argument)});
        const std::string name = Path(t.argument);
        EXPECT_TRUE(catcher->texts.empty());
        EXPECT_EQ(window().tabs()->currentIndex(), t.tab - 1);
        EXPECT_TRUE(window().container(t.tab - 1)->isVisible());
        EXPECT_EQ(Shown(0), t.edit ? name : sample.EditFile);
        EXPECT_EQ(Shown(1), t.compile ? name : sample.CompileFile);
        EXPECT_EQ(Shown(2), t.play ? name : sample.PlayFile);
        EXPECT_EQ(Shown(3), t.spelling ? name : sample.ExtractFile);
        // Ends this run before the next turn starts another program on the same folder.
        program.reset();
    }
}

TEST_F(OpenFiles, ARelativeArgumentIsTakenAgainstTheCurrentFolder) {
    const QString before = QDir::currentPath();
    // With level.omb as current folder, "../castle.ocd" leads back to the file made in SetUp. The
    // box is expected to hold the joined path with its "level.omb/.." part still in it, not a
    // shortened one.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("level.omb"))));
    StartWith({"../castle.ocd"});
    // The current folder belongs to the whole process, so it is put back before any check can end
    // the test early.
    QDir::setCurrent(before);
    EXPECT_TRUE(catcher->texts.empty());
    EXPECT_EQ(Shown(2), folder() + "/level.omb/../castle.ocd");
    EXPECT_EQ(window().tabs()->currentIndex(), 2);
    // What is saved at exit is what the boxes hold.
    window().close();
    Pump();
    EXPECT_EQ(SavedSettings().PlayFile, folder() + "/level.omb/../castle.ocd");
    // The saved tab counts from 1 while currentIndex counts from 0, so index 2 is saved as "3".
    EXPECT_EQ(SavedSettings().SelectedTab, "3");
}

TEST_F(OpenFiles, AMissingOrWrongFileIsRefusedAfterTheSplashAndTheProgramStartsAsUsual) {
    const Settings sample = SampleSettings(folder());
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // One case for each ground of refusal: a source name that SetUp never creates, an existing
    // file of another kind, and a folder with a source file's extension.
    const Case cases[] = {
        {{Path("lost.omb")}, "File \"" + Path("lost.omb") + "\" not found."},
        {{Path("notes.txt")},
         "Cannot open \"" + Path("notes.txt") +
             "\": Ombrix opens Ombril source files (.omb, .ombril), include files (.i) and game files (.ocd)."},
        {{Path("level.omb")}, "\"" + Path("level.omb") + "\" is a folder, not a file."},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.message);
        StartWith(t.arguments);
        EXPECT_EQ(catcher->texts, std::vector<std::string>{t.message});
        EXPECT_EQ(catcher->shownOverConsole, std::vector<bool>{true});
        EXPECT_EQ(window().tabs()->currentIndex(), 3);
        EXPECT_EQ(AllShown(), (std::array<std::string, 4>{sample.EditFile, sample.CompileFile, sample.PlayFile,
                                                           sample.ExtractFile}));
        window().close();
        Pump();
        // Closing saves the settings, so this shows that the refused path did not reach them
        // either.
        EXPECT_EQ(SavedSettings().CompileFile, sample.CompileFile);
        program.reset();
    }
}

// A drag of `data` brought onto the file box of the panel in view, then
// dropped when the window took it (or always, with `dropAnyway`, as a
// careless drag source might). Gives whether the window took the drag.
bool DragOnto(QWidget* target, QMimeData* data, bool dropAnyway = false) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // The source offers both copy and move, and only an answer of copy counts as taken: after a
    // move, a drag source may delete its own file.
    const bool taken = enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
    QDragMoveEvent move(at + QPoint(1, 0), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    EXPECT_EQ(move.isAccepted(), taken) << "a drag keeps its answer while it moves";
    if (taken || dropAnyway) {
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(drop.isAccepted(), taken);
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
    }
    Pump();
    return taken;
}

// The caller owns the result and must keep it alive until the drag is over, since the events only
// point to it.
QMimeData* Files(const std::vector<std::string>& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data->setUrls(urls);
    // The check for an empty list comes first because front() needs at least one element.
    data->setText(urls.isEmpty() ? QString() : urls.front().toString());
    return data;
}

TEST_F(OpenFiles, ADropOnEachPanelSetsItsBoxOnlyWithAFileItUses) {
    StartWith({});
    const char* files[] = {"castle.omb", "rooms.i", "castle.ocd", "notes.txt"};
    // Per panel (Edit, Compile, Play, Spelling): which of `files` it takes.
    const bool takes[4][4] = {
        {true, true, false, false},
        {true, false, false, false},
        {false, false, true, false},
        {true, false, false, false},
    };
    for (int panel = 0; panel < 4; ++panel) {
        program->hub.Route([&] { console().tbsOptions.Select(panel + 1); });
        Pump();
        QWidget* box = Widget<QLineEdit>(panel, console().panels()[static_cast<std::size_t>(panel)]->FileBox());
        ASSERT_NE(box, nullptr);
        for (int f = 0; f < 4; ++f) {
            SCOPED_TRACE("panel " + std::to_string(panel) + ", " + files[f]);
            // Read afresh for each file, since accepted drops add up: on the Edit panel rooms.i
            // replaces the castle.omb dropped just before, and notes.txt must then leave rooms.i
            // in place.
            auto before = AllShown();
            const std::string script = console().compile.txtCmdline.text() + console().play.txtCmdlineP.text() +
                                       console().spelling.txtCmdlineS.text();
            std::unique_ptr<QMimeData> data(Files({Path(files[f])}));
            // Refused files are dropped as well, so the boxes must stay unchanged even when the
            // source ignores the answer.
            EXPECT_EQ(DragOnto(box, data.get(), true), takes[panel][f]);
            auto expected = before;
            if (takes[panel][f]) expected[static_cast<std::size_t>(panel)] = Path(files[f]);
            EXPECT_EQ(AllShown(), expected);
            // The three scripts are compared as one joined text. castle.omb on the Compile panel
            // must change it, while on the Edit panel it must not, although the file is taken
            // there.
            const std::string after = console().compile.txtCmdline.text() + console().play.txtCmdlineP.text() +
                                      console().spelling.txtCmdlineS.text();
            // The panel's script follows its box (the Edit panel has none).
            EXPECT_EQ(after != script, takes[panel][f] && panel != 0);
        }
    }
    EXPECT_TRUE(catcher->texts.empty()) << "a refused drag is shown by the cursor, not by a message";
}

TEST_F(OpenFiles, SeveralFilesAFolderOrSomethingElseAreRefusedBeforeTheDrop) {
    StartWith({});
    program->hub.Route([&] { console().tbsOptions.Select(2); });
    Pump();
    QWidget* box = Widget<QLineEdit>(1, console().compile.txtFname);
    ASSERT_NE(box, nullptr);
    const auto before = AllShown();
    std::vector<std::unique_ptr<QMimeData>> drags;
    // Either file would be taken alone, so it is their number that gets this drag refused.
    drags.emplace_back(Files({Path("castle.omb"), Path("words.ombril")}));
    drags.emplace_back(Files({Path("level.omb")}));
    drags.emplace_back(Files({Path("gone.omb")}));
    auto* text = new QMimeData;
    // The path of an existing source file, but as plain text without a URL.
    text->setText(QString::fromStdString(Path("castle.omb")));
    drags.emplace_back(text);
    auto* remote = new QMimeData;
    remote->setUrls({QUrl(QStringLiteral("https://example.org/castle.omb"))});
    drags.emplace_back(remote);
    for (auto& data : drags) EXPECT_FALSE(DragOnto(box, data.get(), true));
    EXPECT_EQ(AllShown(), before);
    EXPECT_TRUE(catcher->texts.empty());
    // The window as a whole takes the drop for the panel in view, as its box does.
    std::unique_ptr<QMimeData> good(Files({Path("words.ombril")}));
    // words.ombril was refused above as one of a pair; alone, and dropped on the panel's container
    // instead of the box, it is taken.
    EXPECT_TRUE(DragOnto(window().container(1), good.get()));
    EXPECT_EQ(Shown(1), Path("words.ombril"));
}

}  // namespace
