// Keyboard access: Tab walks every enabled, visible input control of a panel
// or dialog in reading order and wraps; every access key ("&x") is unique
// within its window, apart from the duplicates the fixed captions demand,
// and Alt+key reaches its control.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <cctype>
#include <map>

#include "FakePlatform.h"
#include "GuiSupport.h"
#include "console/Splash.h"
#include "dialogs/AboutBox.h"
#include "dialogs/IncludeDialogs.h"
#include "dialogs/SettingsDialogs.h"
#include "view/FormLogic.h"

using namespace guitest;

namespace {

using ombrix::view::AccessKey;

using KeyOwners = std::map<char, std::vector<std::string>>;

// The access keys that more than one named caption uses.
KeyOwners Duplicates(const std::vector<std::pair<std::string, std::string>>& namedCaptions) {
    KeyOwners all, out;
    for (const auto& [name, caption] : namedCaptions)
        if (char k = AccessKey(caption)) all[k].push_back(name);
    for (const auto& [k, names] : all)
        if (names.size() > 1) out[k] = names;
    return out;
}

// Duplicates that the fixed captions demand, window by window; any other
// duplicate fails.
const std::map<std::string, KeyOwners>& KnownDuplicates() {
    static const std::map<std::string, KeyOwners> known = {
        // "&Ombril Programs ..." and "&Other Programs ..."
        {"mnuOptions", {{'o', {"mnuOptionsPrograms", "mnuOptionsOther"}}}},
        // the menu bar's "&File" and the Compile panel's "List &full sourcecode"
        {"fraSample2", {{'f', {"mnuFile", "chkFullsource"}}}},
        // "&Windows GUI" and the log file's "Bro&wse"
        {"fraSample3", {{'w', {"optPlayer(0)", "btnBrowselog"}}}},
        // every row's "&Browse"
        {"frmSettings",
         {{'b',
           {"btnBrowse(0)", "btnBrowse(3)", "btnBrowse(4)", "btnBrowse(1)", "btnBrowse(5)", "btnBrowse(8)",
            "btnBrowse(7)", "btnBrowse(6)"}}}},
        {"frmSettings2", {{'b', {"btnBrowse(0)", "btnBrowse(1)", "btnBrowse(2)", "btnBrowse(9)"}}}},
    };
    return known;
}

KeyOwners KnownFor(const std::string& window) {
    auto it = KnownDuplicates().find(window);
    return it == KnownDuplicates().end() ? KeyOwners{} : it->second;
}

bool Duplicated(const std::string& window, char key) { return KnownFor(window).count(key) != 0; }

// Whether Tab can stop at the control: its widget takes focus from the
// keyboard.
bool TakesTab(const FormView& view, const Control& c) {
    const QWidget* w = view.WidgetFor(&c);
    return w && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool Usable(const Control& c) {
    for (const Control* p = &c; p; p = p->parent)
        if (!p->visible || !p->enabled) return false;
    return true;
}

// The controls Tab should stop at, in reading order: every usable input
// control, and in an option group only its selected option (its first
// usable one when none is selected).
std::vector<std::string> TabStops(const FormView& view) {
    const Form& form = view.form();
    std::vector<std::string> out;
    std::map<const OptionGroup*, std::size_t> groupStop;
    for (const Control* c : ombrix::view::TabOrder(form)) {
        if (!TakesTab(view, *c) || !Usable(*c)) continue;
        if (c->kind() == ControlKind::OptionButton) {
            const auto* option = static_cast<const OptionButton*>(c);
            auto [it, first] = groupStop.try_emplace(&option->group(), out.size());
            if (!first) {
                if (option->selected()) out[it->second] = c->name();
                continue;
            }
        }
        out.push_back(c->name());
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> Captions(const Form& form) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Control* c : form.controls()) out.emplace_back(c->name(), c->caption);
    return out;
}

Qt::Key QtKeyOf(char key) {
    if (key >= 'a' && key <= 'z') return static_cast<Qt::Key>(Qt::Key_A + (key - 'a'));
    if (key >= '0' && key <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (key - '0'));
    return Qt::Key_unknown;
}

// The name of the control whose widget has the focus ("tab strip" for the
// console's tab strip).
std::string FocusName(const FormView& view, QWidget* tabs) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "(none)";
    if (tabs && (focus == tabs || tabs->isAncestorOf(focus))) return "tab strip";
    for (const Control* c : view.form().controls())
        if (view.WidgetFor(c) == focus) return c->name();
    return "(" + focus->objectName().toStdString() + ")";
}

// Walks Tab from the first stop once round and back with Shift+Tab; gives
// the stops met, starting with the first.
void ExpectTabCycle(const FormView& view, QWidget* window, QWidget* tabs, std::vector<std::string> want) {
    const std::vector<std::string> stops = TabStops(view);
    ASSERT_FALSE(stops.empty());
    view.WidgetFor(view.form().Find(stops.front()))->setFocus(Qt::TabFocusReason);
    std::vector<std::string> forward{FocusName(view, tabs)};
    for (std::size_t i = 0; i < want.size(); ++i) {
        Key(window, Qt::Key_Tab);
        forward.push_back(FocusName(view, tabs));
    }
    want.push_back(want.front());  // round again to the first
    EXPECT_EQ(forward, want) << view.form().name();
    std::vector<std::string> backward{FocusName(view, tabs)};
    for (std::size_t i = 1; i < want.size(); ++i) {
        Key(window, Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(FocusName(view, tabs));
    }
    EXPECT_EQ(backward, std::vector<std::string>(want.rbegin(), want.rend())) << view.form().name();
}

// Replaces every button's operation by a counter for the test's lifetime,
// so that Alt+key can be seen to click without opening anything.
class ButtonCounter {
public:
    explicit ButtonCounter(Form& form) {
        for (Control* c : form.controls())
            if (c->kind() == ControlKind::Button) {
                auto* b = static_cast<Button*>(c);
                saved_.emplace_back(b, b->onClick);
                b->onClick = [this, b] { ++clicks[b->name()]; };
            }
    }
    ~ButtonCounter() {
        for (auto& [b, op] : saved_) b->onClick = op;
    }
    std::map<std::string, int> clicks;

private:
    std::vector<std::pair<Button*, std::function<void()>>> saved_;
};

// Alt+key, sent to `window`, reaches each usable control of `view` whose
// access key is its own, at once (with no wait for a timer): a button
// clicks, a check box toggles, an option is selected, a label focuses the
// control after it.
void ExpectAltKeysReachTheirControls(FormView& view, QWidget* window, const std::string& windowName,
                                     ViewHub& hub) {
    Form& form = view.form();
    ButtonCounter counter(form);
    int reached = 0;
    for (Control* c : form.controls()) {
        const char key = AccessKey(c->caption);
        if (!key || Duplicated(windowName, key)) continue;
        if (!Usable(*c)) {
            // A greyed button's key clicks nothing.
            if (c->kind() == ControlKind::Button && c->visible && !c->enabled && (!c->parent || Usable(*c->parent))) {
                Key(window, QtKeyOf(key), Qt::AltModifier);
                QTest::qWait(50);
                EXPECT_EQ(counter.clicks[c->name()], 0) << form.name() << " " << c->name() << " is greyed";
                ++reached;
            }
            continue;
        }
        SCOPED_TRACE(form.name() + " " + c->name() + " Alt+" + std::string(1, key));
        switch (c->kind()) {
            case ControlKind::Button: {
                Key(window, QtKeyOf(key), Qt::AltModifier);
                EXPECT_EQ(counter.clicks[c->name()], 1);
                break;
            }
            case ControlKind::CheckBox: {
                auto* box = static_cast<CheckBox*>(c);
                const bool before = box->ticked();
                Key(window, QtKeyOf(key), Qt::AltModifier);
                EXPECT_NE(box->ticked(), before);
                Key(window, QtKeyOf(key), Qt::AltModifier);  // and back
                EXPECT_EQ(box->ticked(), before);
                break;
            }
            case ControlKind::OptionButton: {
                auto* option = static_cast<OptionButton*>(c);
                if (option->selected()) {
                    // Select another one first, so that the key has something to do.
                    for (OptionButton* other : option->group().buttons())
                        if (other != option && Usable(*other)) {
                            hub.Route([&] { option->group().Select(other->index()); });
                            break;
                        }
                }
                Key(window, QtKeyOf(key), Qt::AltModifier);
                EXPECT_TRUE(option->selected());
                break;
            }
            case ControlKind::Label: {
                const Control* target = ombrix::view::LabelTarget(form, *c);
                if (!target) continue;  // nothing to focus: the caption is plain text
                Key(window, QtKeyOf(key), Qt::AltModifier);
                EXPECT_EQ(QApplication::focusWidget(), view.WidgetFor(target));
                break;
            }
            default: ADD_FAILURE() << "no check for this kind of control"; break;
        }
        ++reached;
    }
    EXPECT_GT(reached, 0) << form.name();
}

}  // namespace

TEST(KeyboardAccess, EveryDialogTabsThroughItsInputsAndItsAccessKeysWork) {
    Dialogs d;
    frmConsole console(d.app);
    frmIncludeList list(d.app, console.compile.lstInclude);
    list.List1.items = {"/home/author/lib", "/home/author/include"};
    std::vector<std::unique_ptr<Form>> forms;
    forms.push_back(std::make_unique<frmSettings>(d.app));
    forms.push_back(std::make_unique<frmSettings2>(d.app));
    forms.push_back(std::make_unique<frmAbout>(d.app));
    forms.push_back(std::make_unique<frmIncludeAdd>(d.app, list));
    forms.push_back(std::make_unique<frmSplash>());
    std::vector<Form*> all{&list};
    for (auto& f : forms) all.push_back(f.get());
    for (Form* form : all) {
        SCOPED_TRACE(form->name());
        ShownDialog shown(*form, d.hub);
        EXPECT_EQ(Duplicates(Captions(*form)), KnownFor(form->name()));
        ExpectTabCycle(shown.dialog.view(), &shown.dialog, nullptr, TabStops(shown.dialog.view()));
        if (form != forms[3].get()) {  // the folder dialog has no access keys
            ExpectAltKeysReachTheirControls(shown.dialog.view(), &shown.dialog, form->name(), d.hub);
        }
    }
    // With an item selected the list's item buttons join the walk.
    d.hub.Route([&] { list.List1.UserSelect(1); });
    ShownDialog shown(list, d.hub);
    const auto stops = TabStops(shown.dialog.view());
    EXPECT_NE(std::find(stops.begin(), stops.end(), "btnDelete"), stops.end());
    ExpectTabCycle(shown.dialog.view(), &shown.dialog, nullptr, stops);
    ExpectAltKeysReachTheirControls(shown.dialog.view(), &shown.dialog, list.name(), d.hub);
}

TEST(KeyboardAccess, ALabelsAccessKeyFocusesTheControlAfterIt) {
    Dialogs d;
    struct Small : Form {
        Small() : Form("small") {
            clientRect = {0, 0, 4000, 2000};
            label.caption = "&Name";
            label.rect = {120, 120, 1000, 285};
            box.rect = {1200, 120, 2000, 285};
            Register(label);
            Register(box);
        }
        Label label{"lblName"};
        TextBox box{"txtName"};
    } form;
    ShownDialog shown(form, d.hub);
    ExpectAltKeysReachTheirControls(shown.dialog.view(), &shown.dialog, form.name(), d.hub);
}

class ConsoleKeyboardTest : public RunningProgram {};

TEST_F(ConsoleKeyboardTest, EveryPanelTabsThroughItsInputsAndItsAccessKeysWork) {
    Settings s = SampleSettings(folder());
    s.TutorialPath = folder() + "/tutorial.htm";
    s.ManualHtmlPath = folder() + "/manual.html";
    s.ManualPdfPath = folder() + "/manual.pdf";
    // A name with "&" in the Spelling panel's default-name label.
    s.ExtractFile = folder() + "/R&D notes.omb";
    QFile source(QString::fromStdString(s.ExtractFile));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.close();
    Start(s);
    frmConsole& c = console();
    EXPECT_EQ(DrawnText(c.spelling.lblDefname.caption), QStringLiteral("(Default= R&D notes.txt)"));
    std::vector<std::pair<std::string, std::string>> bar;
    for (const Menu& m : c.menus) bar.emplace_back(m.name, m.caption);
    for (const Tab& t : c.tbsOptions.tabs) bar.emplace_back("tab " + t.caption, t.caption);
    for (int i = 0; i < 4; ++i) {
        Panel& panel = *c.panels()[i];
        SCOPED_TRACE(panel.name());
        program->hub.Route([&] { c.tbsOptions.Select(i + 1); });
        auto captions = bar;
        for (auto& named : Captions(panel)) captions.push_back(named);
        EXPECT_EQ(Duplicates(captions), KnownFor(panel.name()));
        // The tab strip is the one stop outside the panel.
        auto want = TabStops(window().panelView(i));
        want.push_back("tab strip");
        ExpectTabCycle(window().panelView(i), &window(), window().tabs(), want);
        ExpectAltKeysReachTheirControls(window().panelView(i), &window(), panel.name(), program->hub);
    }
}

TEST_F(ConsoleKeyboardTest, MenusOpenByAltAndTheirItemsByTheirKeys) {
    Settings s = SampleSettings(folder());
    s.TutorialPath = folder() + "/tutorial.htm";
    s.ManualHtmlPath = folder() + "/manual.html";
    s.ManualPdfPath = folder() + "/manual.pdf";
    Start(s);
    frmConsole& c = console();
    std::map<std::string, int> clicks;
    for (Menu& m : c.menus)
        for (MenuItem& item : m.items) item.onClick = [&clicks, name = item.name] { ++clicks[name]; };
    int reached = 0;
    for (Menu& m : c.menus) {
        SCOPED_TRACE(m.name);
        std::vector<std::pair<std::string, std::string>> items;
        for (const MenuItem& item : m.items)
            if (!item.separator) items.emplace_back(item.name, item.caption);
        EXPECT_EQ(Duplicates(items), KnownFor(m.name));
        for (const MenuItem& item : m.items) {
            const char key = AccessKey(item.caption);
            if (item.separator || !key || Duplicated(m.name, key)) continue;
            SCOPED_TRACE(item.name);
            ASSERT_TRUE(Activate(&window()));
            Key(&window(), QtKeyOf(AccessKey(m.caption)), Qt::AltModifier);
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->objectName().toStdString(), m.name);
            Key(popup, QtKeyOf(key));
            EXPECT_EQ(clicks[item.name], 1);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            ++reached;
        }
    }
    EXPECT_GT(reached, 0);
}

TEST_F(ConsoleKeyboardTest, ArrowKeysMoveWithinAnOptionGroupAndSelect) {
    Settings s = SampleSettings(folder());
    s.SelectedTab = "3";
    Start(s);
    frmConsole& c = console();
    FormView& view = window().panelView(2);
    view.WidgetFor(&c.play.chkHideP)->setFocus(Qt::TabFocusReason);
    Key(&window(), Qt::Key_Tab);  // into the player group, at the selected player
    ASSERT_EQ(QApplication::focusWidget(), view.WidgetFor(&c.play.optPlayer[1]));
    Key(&window(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), view.WidgetFor(&c.play.optPlayer[2]));
    EXPECT_EQ(c.play.optPlayer.selectedIndex(), 2);
    // The group's one tab stop has moved with the selection.
    Key(&window(), Qt::Key_Backtab, Qt::ShiftModifier);
    Key(&window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.WidgetFor(&c.play.optPlayer[2]));
}
