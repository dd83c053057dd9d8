#pragma once
// The console window: menu bar, tab strip, the four panels and the status
// bar, rendered from frmConsole with Windows' own controls.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "console/Console.h"
#include "view/ConsoleBars.h"
#include "view/Layout.h"
#include "view/Twips.h"
#include "win32gui/FormView.h"
#include "win32gui/Windows.h"

namespace ombrix::win32 {

// Control ids of the console window's own controls; each panel's controls
// take the ids from kFirstControlId + panel * kControlIdsPerForm on.
inline constexpr int kTabStripId = 100;
inline constexpr int kStatusBarId = 101;

// A panel's container (picOptions(i)): a child window that holds the panel's
// captionless frame and its controls.
class PanelContainer : public Window {
public:
    PanelContainer(HWND parent, Hub& hub, RECT place, int index, bool enabled);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<FormView> view;
    HWND frame = nullptr;  // fraSample1 to fraSample4, made with the panel's controls
    RECT framePlace{};
};

class ConsoleWindow : public Window, public view::Refreshable {
public:
    ConsoleWindow(frmConsole& model, Hub& hub, GeometryStore& store);
    ~ConsoleWindow() override;

    void Refresh() override;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Places the window from the model's geometry (after Form_Load) and shows it.
    void Show();
    // The window's outer place in twips, as it is to be stored.
    Rect GeometryTwips() const;
    // Sees every key before the control with the focus does; true when the
    // key must go no further.
    bool PreviewKey(const MSG& msg);

    frmConsole& model() { return model_; }
    FormView& panelView(int index);
    HWND container(int index) const { return const_cast<ConsoleWindow*>(this)->PanelWindow(index).hwnd(); }
    HWND tabs() const { return tabs_; }
    HWND statusBar() const { return status_; }
    int MenuId(const std::string& item) const;
    std::function<void()> onClosed;

private:
    HMENU BuildMenus() const;
    // Where the window goes for the geometry in stored_.
    view::PixelRect Placement() const;
    // The tab strip's and the panels' tool tips.
    void AddToolTips();
    void UpdateClock();
    void Layout();
    void Unload();
    void FocusPanel(int index, int previous);
    SIZE MinimumOuter() const;

    frmConsole& model_;
    Hub& hub_;
    GeometryStore& store_;
    view::StoredGeometry stored_;
    HWND tabs_ = nullptr;
    HWND status_ = nullptr;
    HWND tabTips_ = nullptr;
    HMENU menu_ = nullptr;
    // A panel's container is made when it is first needed.
    PanelContainer& PanelWindow(int index);
    // The panel's controls when they have been made, else null.
    FormView* MadeView(std::size_t index) const { return panels_[index] ? panels_[index]->view.get() : nullptr; }
    std::array<std::unique_ptr<PanelContainer>, 4> panels_;
    std::array<view::PanelPlace, 4> places_{};
    std::array<HWND, 4> panelFocus_{};
    view::MenuBar menus_{model_.menus};  // item ids from kFirstMenuId on, by command number
    std::array<std::string, view::kStatusPanels> statusText_;
    FocusKeeper focus_;
    int inView_ = -1;
    bool tabJustChanged_ = false;
    bool tipsAdded_ = false;
    bool unloaded_ = false;
    bool closing_ = false;
};

}  // namespace ombrix::win32
