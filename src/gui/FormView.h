#pragma once
// The generic view of a form: one widget per control, placed from the
// control's rect in twips. User input is routed to the control's operation
// through the hub; after every routed operation the hub refreshes every open
// view from its model with signals blocked, so the view holds no rule.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "view/FormLogic.h"
#include "view/Hub.h"
#include "view/Twips.h"

class QButtonGroup;

namespace ombrix {
class Platform;
}

namespace ombrix::gui {

// Text conversion at the edge: the core's 8-bit text in the system code page.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// Twips (1/1440 inch) and pixels at the screen's logical resolution.
struct Twips : view::Twips {
    QRect ToPixels(const Rect& r) const;
    static Twips OfPrimaryScreen();
};
QRect ToQt(const view::PixelRect& r);
view::PixelRect FromQt(const QRect& r);

using Refreshable = view::Refreshable;

// A window that is deleted is forgotten at once (QPointer).
class ViewHub : public view::Hub, public view::WindowMap<QPointer<QWidget>> {
public:
    Twips twips;
    const Platform* platform = nullptr;  // for folder trees
};

class FormView : public QObject, public Refreshable {
public:
    // Builds the widgets of `form` inside `host`.
    FormView(Form& form, QWidget* host, ViewHub& hub);
    ~FormView() override;

    void Refresh() override;
    Form& form() const { return form_; }
    QWidget* host() const { return host_; }
    QWidget* WidgetFor(const Control* control) const;
    // The form's size in pixels: its client rect, or what its controls cover.
    QSize FormSize() const;
    // Captions of visible controls that their rect cuts off (names).
    std::vector<std::string> CutCaptions() const;

private:
    void Build();
    QWidget* Create(Control& c);
    void RefreshControl(Control& c, QWidget* w);
    void FillFolderTree(FolderTree& tree, QWidget* w);

    Form& form_;
    QWidget* host_;
    ViewHub& hub_;
    std::map<const Control*, QWidget*> widgets_;
    std::map<const OptionGroup*, QButtonGroup*> groups_;
    // What each multi-line box in view was last given and its document's
    // revision then: a box whose text and document are unchanged since is
    // left alone without reading its whole document back (a script can be
    // 85 KB, and every refresh looks at every box).
    struct Shown {
        std::string text;
        int revision = -1;
    };
    std::map<const Control*, Shown> shown_;
    // The model's texts that each control's widget was last given: a refresh
    // (at every keystroke) compares with these instead of converting every
    // caption, tip, name and list item again. Only this view sets them.
    struct Given {
        bool set = false;
        std::string tip, name, description, caption;
        std::vector<std::string> items;
    };
    std::map<const Control*, Given> given_;
    // Each control's caption and accessible name at the last refresh, in
    // the form's order, and whether they are all unchanged at this one.
    struct Captions {
        std::string caption, accessibleName;
    };
    std::vector<Captions> captions_;
    bool namesCurrent_ = false;
};

// Keeps the focus mark of a window's focused control shown from the moment
// the window is shown or activated, not only after the first key; call it
// with each event the window gets.
void ShowFocusMark(QWidget* window, const QEvent* event);

// The caption as Qt shows it: "&" marks the access key as it does in the
// model; plain text, never rich text.
QString CaptionText(const std::string& caption);
// The caption without access-key marks, as it is drawn.
QString DrawnText(const std::string& caption);

}  // namespace ombrix::gui
