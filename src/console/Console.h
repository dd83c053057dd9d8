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

// Key codes and shift states as Form_KeyDown receives them.
inline constexpr int kKeyTab = 9;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Default window geometry in twips, used when the store has no usable value.
inline constexpr Rect kDefaultConsoleGeometry{1000, 1000, 6500, 6500};
// The client area the console is laid out for, in twips.
inline constexpr int kConsoleClientWidth = 7080;
inline constexpr int kConsoleClientHeight = 6810;
// Where the panel in view sits in the client area.
inline constexpr int kPanelLeft = 210;
inline constexpr int kPanelTop = 720;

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

    void mnuFileExit_Click();
    void mnuOptionsPrograms_Click();
    void mnuOptionsOther_Click();
    void mnuHelpAbout_Click();

private:
    void ApplyHideBox(Panel& panel);
    void BuildMenus();
};

}  // namespace ombrix
