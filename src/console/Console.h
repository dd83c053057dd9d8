#pragma once
// The console window: the tab strip with its four panels, the Hide Options
// boxes, the menu bar, the status bar and the keyboard shortcuts, and the
// filling of the window at start-up and the storing of its state at shutdown.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "console/CompilePanel.h"
#include "forms/Controls.h"
#include "console/EditPanel.h"
#include "console/PlayPanel.h"
#include "console/SpellingPanel.h"

namespace ombrix {

// Key codes and shift states as Form_KeyDown receives them (the codes are
// Windows' virtual-key codes; a letter or a digit is its capital's
// character code).
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyCtrl = 17;
inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyF1 = 112;  // F2 to F24 follow
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Default window geometry in twips, used when the store has no usable value.
inline constexpr Rect kDefaultConsoleGeometry{1000, 1000, 6500, 6500};
// The client area the console is laid out for, in twips.
inline constexpr int kConsoleClientWidth = 7080;
inline constexpr int kConsoleClientHeight = 6810;

// What a file is to the panels, by its extension: a source file (".omb",
// ".ombril"), an include file (".i") or a game file (".ocd"). On Windows the
// extension's case does not matter; elsewhere it must be written in lower case,
// as the panels look for the files they make and need.
enum class FileKind { Other, Source, Include, Game };
FileKind FileKindOf(const std::string& name, const ScriptDialect& dialect);

// `name` made absolute against `current` (the current folder), written with
// the system's separator, with "." steps and doubled separators left out.
// ".." steps stay as they are: where folders can be links, the folder they
// lead to is not known from the text.
std::string AbsoluteFileName(const std::string& name, const std::string& current, const ScriptDialect& dialect);

// A file to be opened in the console, checked: its absolute name and kind,
// or why it cannot be opened.
struct FileToOpen {
    std::string name;
    FileKind kind = FileKind::Other;
    std::string refusal;  // empty when the file can be opened
    MessageIcon icon = MessageIcon::None;
    bool ok() const { return refusal.empty(); }
};

struct Tab {
    std::string caption;
    std::string toolTip;
};

// A tab strip: tabs numbered from 1; selecting a tab (by code or by the
// user) runs the click operation, also when the tab was already selected.
class TabStrip {
public:
    std::vector<Tab> tabs;
    int selected() const { return selected_; }
    void Select(int number) {
        if (number < 1 || number > static_cast<int>(tabs.size())) return;
        selected_ = number;
        if (onClick) onClick();
    }
    std::function<void()> onClick;

private:
    int selected_ = 1;
};

// A panel container (picOptions(i)): in view and enabled, or out of sight.
struct Container {
    bool inView = false;
    bool enabled = false;
};

struct MenuItem {
    std::string name;
    std::string caption;  // "&" marks the access key; empty for a separator
    bool separator = false;
    bool enabled = true;
    std::function<void()> onClick;
    void Click() {
        if (enabled && !separator && onClick) onClick();
    }
};

struct Menu {
    std::string name;
    std::string caption;
    std::vector<MenuItem> items;
};

struct StatusPanel {
    enum class Kind { Text, Date, Time };
    Kind kind = Kind::Text;
    std::string text;
};

class frmConsole : public Form {
public:
    explicit frmConsole(App& app);

    App& app;
    EditPanel edit;
    CompilePanel compile;
    PlayPanel play;
    SpellingPanel spelling;

    TabStrip tbsOptions;
    std::array<Container, 4> picOptions;
    std::vector<Menu> menus;
    std::array<StatusPanel, 3> sbStatusBar;

    // Window position and size in twips, as placed by Form_Load.
    Rect geometry = kDefaultConsoleGeometry;

    // The panels in tab order (tab n shows panels()[n - 1]).
    std::array<Panel*, 4> panels() { return {&edit, &compile, &play, &spelling}; }
    // The panel of the selected tab.
    Panel& CurrentPanel() { return *panels()[tbsOptions.selected() - 1]; }

    MenuItem& FindMenuItem(const std::string& name);

    // The window's default button (the Spelling panel's Extract button) can
    // be clicked: its panel is in view and it is shown and enabled.
    bool DefaultButtonReady();
    // The Enter key where no control takes it: clicks the default button
    // when it can be clicked.
    void PressEnter();

    void tbsOptions_Click();
    void chkHideE_Click();
    void chkHideC_Click();
    void chkHideP_Click();
    void chkHideS_Click();
    void Form_KeyDown(int keyCode, int shift);
    void Form_Load(GeometryStore& store);
    void Form_Unload(GeometryStore& store, bool minimised, Rect geometryTwips);

    // A file named on the command line, once the console window is open: a
    // source file goes into the Edit, Compile and Spelling boxes and the
    // Compile panel is selected; an include file into the Edit box, on the
    // Edit panel; a game file into the Play box, on the Play panel. Each box
    // is set as its Browse button sets it (its change operation runs).
    // Several names, a missing file, a folder or another kind of file are
    // refused with a message and change nothing. A relative name is taken
    // against `current`, the folder the program was started from (empty: this
    // process's current folder).
    void OpenCommandLineFiles(const std::vector<std::string>& names, const std::string& current = {});
    // Whether the panel of tab index `panelIndex` (0 to 3) takes a drop of
    // these files: exactly one present file of a kind that panel uses.
    // Shows nothing; the view uses it to show the refusal before the drop.
    FileToOpen CheckDrop(int panelIndex, const std::vector<std::string>& names);
    // A drop on that panel: its file box is set as its Browse button sets
    // it. A drop it cannot take is refused with a message, changing nothing.
    // Gives whether the box was set.
    bool DropFiles(int panelIndex, const std::vector<std::string>& names);

    void mnuFileExit_Click();
    void mnuOptionsPrograms_Click();
    void mnuOptionsOther_Click();
    void mnuHelpAbout_Click();

private:
    // The absolute name of `name` (relative to `current`, empty for this
    // process's current folder) and whether it is a present file.
    FileToOpen CheckFile(const std::string& name, const std::string& current = {});
    void ApplyHideBox(Panel& panel);
    void BuildMenus();
};

}  // namespace ombrix
