#pragma once
// The generic Win32 view of a form: one child window of Windows' own controls
// per control, placed from the control's rect in twips inside a host window.
// Input is routed to the control's operation through the hub; after every
// routed operation each open view redraws only what changed in its model.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "view/FormLogic.h"
#include "view/Hub.h"
#include "view/Twips.h"
#include "platform/win32/Win.h"

namespace ombrix {
class Platform;
}

namespace ombrix::win32 {

// The fonts the forms are designed for, made once for the screen's DPI.
struct Fonts {
    explicit Fonts(int dpiY);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    HFONT form = nullptr;        // MS Sans Serif 8 pt
    HFONT formItalic = nullptr;  // the same, italic
    HFONT splashTitle = nullptr; // Times New Roman 21.75 pt italic
    HFONT splashText = nullptr;  // MS Sans Serif 9.75 pt
};

// The program's pictures, from its resources.
struct Pictures {
    Pictures();
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    HICON bigIcon = nullptr, smallIcon = nullptr;
    HBITMAP logo = nullptr;  // 32-bit, premultiplied alpha
    // Draws the picture named `image` ("icon" or "logo") into `r`.
    void Draw(HDC dc, const RECT& r, const std::string& image) const;
};

class Hub : public view::Hub, public view::WindowMap<HWND> {
public:
    view::Twips twips;
    const Platform* platform = nullptr;  // for folder trees
    Fonts* fonts = nullptr;
    Pictures* pictures = nullptr;
    HINSTANCE instance = nullptr;
    // Above 0 while the program itself moves the focus: what the controls
    // report meanwhile (a radio button "clicked" by taking the focus) is no
    // user input.
    int quiet = 0;
};

// The id of the first control of a form view; menu ids lie far above every
// control id, and both lie above IDOK, IDCANCEL and the other ids that
// Enter and Escape send.
inline constexpr int kFirstControlId = 1000;
inline constexpr int kControlIdsPerForm = 200;
inline constexpr int kFirstMenuId = 40001;
// The id of the labels, of no size, that name a box or list without a label
// of its own (IDC_STATIC: no control of the forms).
inline constexpr int kNameLabelId = -1;

// Switches that only tests set, read from the environment.
namespace testhooks {
// OMBRIX_CONTROL_MAP: the file to which every form view that is built
// appends one line per control (form, control, id, window class), for the
// tests that drive the program; null when it is not set.
const char* ControlMapFile();
}  // namespace testhooks

class FormView : public view::Refreshable {
public:
    // Builds the controls of `form` as children of `host`, offset by
    // `origin` pixels, with ids from `firstId` on, in tab order. Without
    // `withToolTips` the controls' tool tips come with AddToolTips.
    FormView(Form& form, HWND host, Hub& hub, POINT origin = {0, 0}, int firstId = kFirstControlId,
             bool withToolTips = true);
    ~FormView() override;
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    void Refresh() override;
    // Gives every control its tool tip (once).
    void AddToolTips();
    Form& form() const { return form_; }
    HWND host() const { return host_; }
    HWND HandleOf(const Control* control) const;
    Control* ControlOf(int id) const;
    int IdOf(const Control* control) const;
    bool Owns(int id) const { return id >= firstId_ && id < firstId_ + static_cast<int>(form_.controls().size()); }
    // A WM_COMMAND from one of this view's controls. True when handled.
    bool OnCommand(int id, int code);
    // WM_DRAWITEM for a picture.
    bool OnDrawItem(const DRAWITEMSTRUCT& item);
    // Gives a control a font of its own (the splash's).
    void SetFont(const Control* control, HFONT font);
    // The form's size in pixels: its client rect, or what its controls cover.
    SIZE FormSize() const;
    // The default button's id while it can be clicked, else 0.
    int DefaultId() const;

private:
    struct Item {
        Control* control = nullptr;
        HWND hwnd = nullptr;
        HFONT font = nullptr;  // nullptr: the form font
        // A box or list without a label of its own: the label, of no size,
        // that names it for a screen reader, just before it in window order.
        HWND nameLabel = nullptr;
        std::string described;  // the description last given to the screen reader
    };
    // Makes the control's window; `before` is the control made just before.
    void Create(Item& item, int id, const Control* before);
    void CreateNameLabel(Item& item);
    void Draw(Item& item);
    void SetTip(const Item& item);
    void DrawShown();
    void FillFolderTree(FolderTree& tree, HWND list);
    POINT OriginOf(const Control* control) const;
    // Appends this view's controls to the control map (see testhooks).
    void WriteControlMap(const char* file) const;

    Form& form_;
    HWND host_;
    Hub& hub_;
    POINT origin_;
    int firstId_;
    HWND tips_ = nullptr;
    std::vector<Item> items_;
    std::map<HWND, std::vector<std::string>> folderPaths_;  // folder tree rows
    view::ChangeTracker changes_;
    // While the view sets a control from the model: the notifications that
    // setting fires (EN_CHANGE, LBN_SELCHANGE) are the view's own and never
    // reach the model.
    bool drawing_ = false;
};

// The text of a window, in the system code page.
std::string TextOf(HWND hwnd);

}  // namespace ombrix::win32
