#pragma once
// The console window: menu bar, tab strip, the four panels and the status
// bar, rendered from frmConsole.
#include <QLabel>
#include <QMainWindow>
#include <QRect>
#include <QTabWidget>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "gui/FormView.h"
#include "view/ConsoleBars.h"

class QAction;
class QMimeData;

namespace ombrix::gui {

// The local files that a drag carries, in the system's 8-bit text; empty
// when it carries anything that is not a local file.
std::vector<std::string> DraggedFiles(const QMimeData* data);

// A Qt key as the console's key handler counts keys (0 for keys it has no code for).
int KeyCodeOf(int qtKey);
int ShiftStateOf(Qt::KeyboardModifiers modifiers, int qtKey);

class ConsoleWindow : public QMainWindow, public Refreshable {
public:
    ConsoleWindow(frmConsole& model, ViewHub& hub, GeometryStore& store);
    ~ConsoleWindow() override;

    void Refresh() override;
    // Places the window from the model's geometry (after Form_Load).
    void ApplyGeometry();
    // The window's outer position and size in twips, as stored: a value the
    // user has not changed since ApplyGeometry is the stored one, exactly.
    Rect GeometryTwips() const;

    frmConsole& model() { return model_; }
    // The panel's controls (made now if the panel has not been in view yet).
    FormView& panelView(int index);
    QWidget* container(int index) { return containers_[static_cast<std::size_t>(index)]; }
    QTabWidget* tabs() { return tabs_; }
    QAction* action(const std::string& menuItem) { return actions_.at(menuItem); }
    QLabel* statusSection(int index) { return status_[static_cast<std::size_t>(index)]; }
    std::function<void()> onClosed;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildStatusBar();
    void UpdateClock();
    void UpdateDefaultButton();
    // A drag over the window or a drop on it, for the panel in view.
    bool HandleDrag(QEvent* event);

    frmConsole& model_;
    ViewHub& hub_;
    GeometryStore& store_;
    view::StoredGeometry stored_;
    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, 4> containers_{};
    std::array<QWidget*, 4> frames_{};
    std::array<std::unique_ptr<FormView>, 4> views_;
    view::MenuBar menus_{model_.menus};
    std::map<std::string, QAction*> actions_;  // by item name, separators too
    std::vector<QAction*> commands_;           // by command number
    std::array<QLabel*, view::kStatusPanels> status_{};
    QTimer clock_;
    // The date and time as the status bar last had them written, and the
    // second (since the epoch) they were written in.
    struct ClockWritten {
        qint64 second = -1;
        std::string date, time;
    };
    ClockWritten clockWritten_;
    bool unloaded_ = false;
    bool closing_ = false;
    // Whether the frame's size was known when the window was last placed.
    bool placedWithFrame_ = false;
    bool dragTaken_ = false;  // whether the drag now over the window can be dropped
};

}  // namespace ombrix::gui
