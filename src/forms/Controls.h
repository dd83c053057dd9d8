#pragma once
// Controls as state plus operations. A form (window or panel) owns its
// controls; each control holds what the user sees (caption, tool tip, text,
// ticked or selected, enabled, visible) and the operation that runs when it
// changes. The gui renders these controls and routes user input to them; it
// holds no rule of its own.
//
// Rules that the operations rely on:
//  - Setting a text box's text from code runs its change operation at once,
//    when the text really changes.
//  - Setting a check box's value from code runs its click operation at once,
//    when the value really changes; a user's click toggles it and runs it.
//  - Selecting an option button from code clears the others of its group and
//    runs its click operation at once; a user's click does the same, also on
//    the button that is already selected. Clearing an option runs nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ombrix {

// A caption that shows `text` as it is: every "&" doubled, so that a name
// holding one shows it and gives the window no access key.
inline std::string PlainCaption(const std::string& text) {
    std::string out;
    for (char ch : text) {
        out += ch;
        if (ch == '&') out += '&';
    }
    return out;
}

// Position and size in twips (1/1440 inch), relative to the parent container.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

enum class ControlKind {
    Label,
    TextBox,
    Button,
    CheckBox,
    OptionButton,
    Frame,
    ListBox,
    Line,       // a horizontal separator line
    DriveList,  // a list of drives (roots) to pick from
    FolderTree, // a tree of folders on the chosen drive
    Picture,    // a fixed picture (the program's icon or logo)
};

class Form;

class Control {
public:
    Control(ControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

    // The design of a control: its caption, tool tip and place.
    void Design(std::string captionText, std::string toolTipText, Rect place) {
        caption = std::move(captionText);
        toolTip = std::move(toolTipText);
        rect = place;
    }

    std::string caption;  // "&" marks the access key
    std::string toolTip;
    // What a screen reader calls the control and says of it, where its
    // caption, its label or its tool tip would not do (empty: those).
    std::string accessibleName;
    std::string description;
    Rect rect;
    Control* parent = nullptr;  // containing frame, nullptr: the form itself
    bool visible = true;
    bool enabled = true;
    bool italic = false;

    // Whether it and every frame it lies in are visible, and enabled: what
    // shows on the screen, and what takes the user's input.
    bool ShownThroughFrames() const {
        for (const Control* p = this; p; p = p->parent)
            if (!p->visible) return false;
        return true;
    }
    bool EnabledThroughFrames() const {
        for (const Control* p = this; p; p = p->parent)
            if (!p->enabled) return false;
        return true;
    }
    // Both: only a usable control takes the user's input.
    bool Usable() const { return ShownThroughFrames() && EnabledThroughFrames(); }

private:
    ControlKind kind_;
    std::string name_;
};

class Label : public Control {
public:
    explicit Label(std::string name) : Control(ControlKind::Label, std::move(name)) {}
};

class Frame : public Control {
public:
    explicit Frame(std::string name) : Control(ControlKind::Frame, std::move(name)) {}
};

class Line : public Control {
public:
    explicit Line(std::string name) : Control(ControlKind::Line, std::move(name)) {}
};

class Picture : public Control {
public:
    explicit Picture(std::string name) : Control(ControlKind::Picture, std::move(name)) {}
    std::string image;  // which picture: "icon" or "logo"
};

class Button : public Control {
public:
    explicit Button(std::string name) : Control(ControlKind::Button, std::move(name)) {}
    std::function<void()> onClick;
    // From code: runs the click operation whatever the button's state.
    void Click() {
        if (onClick) onClick();
    }
    // A user's click (the mouse, Enter, Escape or an access key): runs the
    // click operation only while the button is usable.
    void UserClick() {
        if (Usable()) Click();
    }
};

class TextBox : public Control {
public:
    explicit TextBox(std::string name) : Control(ControlKind::TextBox, std::move(name)) {}
    const std::string& text() const { return text_; }
    // Set from code or by the user's typing: runs the change operation when
    // the text changes.
    void SetText(const std::string& text) {
        if (text == text_) return;
        text_ = text;
        if (onChange) onChange();
    }
    // As SetText, for a text built anew in `text` each time: a changed text
    // is exchanged for the box's own instead of copied, so that `text` then
    // holds the text before (and its memory serves the next build).
    void ExchangeText(std::string& text) {
        if (text == text_) return;
        text_.swap(text);
        if (onChange) onChange();
    }
    // Set and run the change operation even when the text stays the same.
    void SetTextAndNotify(const std::string& text) {
        text_ = text;
        if (onChange) onChange();
    }
    // Set without running anything (design-time text).
    void SetInitialText(const std::string& text) { text_ = text; }
    // The user's typing or pasting (the views route it here): `onEntry` may
    // refuse the text, after telling the user why; the box then keeps its
    // text. Otherwise as SetText.
    void Enter(const std::string& text) {
        if (text == text_ || (onEntry && !onEntry(text))) return;
        SetText(text);
    }
    std::function<void()> onChange;
    std::function<bool(const std::string&)> onEntry;
    bool multiLine = false;
    bool readOnly = false;

private:
    std::string text_;
};

class CheckBox : public Control {
public:
    explicit CheckBox(std::string name) : Control(ControlKind::CheckBox, std::move(name)) {}
    bool ticked() const { return ticked_; }
    // From code: runs the click operation when the value changes.
    void SetTicked(bool ticked) {
        if (ticked == ticked_) return;
        ticked_ = ticked;
        if (onClick) onClick();
    }
    // A user's click: toggles the box and runs the click operation.
    void UserClick() {
        if (!enabled) return;
        ticked_ = !ticked_;
        if (onClick) onClick();
    }
    void SetInitialTicked(bool ticked) { ticked_ = ticked; }
    std::function<void()> onClick;

private:
    bool ticked_ = false;
};

// A control array with fixed, not always contiguous indexes; the control of
// index i is named "name(i)".
template <class C>
class ControlArray {
public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& name() const { return name_; }

    // Adds the control with this index (its constructor gets its name and
    // then `more`); an index already there keeps its control.
    template <class... More>
    C& Add(int index, More&&... more) {
        auto& slot = items_[index];
        if (!slot) slot = std::make_unique<C>(name_ + "(" + std::to_string(index) + ")", std::forward<More>(more)...);
        return *slot;
    }
    C& operator[](int index) { return *items_.at(index); }
    const C& operator[](int index) const { return *items_.at(index); }
    bool Has(int index) const { return items_.count(index) != 0; }
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (const auto& [i, c] : items_) out.push_back(i);
        return out;
    }
    // The controls in index order.
    std::vector<C*> all() const {
        std::vector<C*> out;
        for (const auto& [i, c] : items_) out.push_back(c.get());
        return out;
    }

private:
    std::string name_;
    std::map<int, std::unique_ptr<C>> items_;
};

class OptionGroup;

class OptionButton : public Control {
public:
    OptionButton(std::string name, OptionGroup* group, int index)
        : Control(ControlKind::OptionButton, std::move(name)), group_(group), index_(index) {}
    bool selected() const { return selected_; }
    int index() const { return index_; }
    OptionGroup& group() const { return *group_; }

private:
    friend class OptionGroup;
    OptionGroup* group_;
    int index_;
    bool selected_ = false;
};

// A control array of option buttons with fixed, not always contiguous indexes.
class OptionGroup {
public:
    explicit OptionGroup(std::string name) : buttons_(std::move(name)) {}
    OptionGroup(const OptionGroup&) = delete;
    OptionGroup& operator=(const OptionGroup&) = delete;

    const std::string& name() const { return buttons_.name(); }

    // Adds the button with this index; `name()(index)` is its control name.
    OptionButton& Add(int index) { return buttons_.Add(index, this, index); }
    OptionButton& operator[](int index) { return buttons_[index]; }
    const OptionButton& operator[](int index) const { return buttons_[index]; }
    bool Has(int index) const { return buttons_.Has(index); }

    // The selected index, or -1 when none is.
    int selectedIndex() const {
        for (const OptionButton* b : buttons_.all())
            if (b->selected_) return b->index();
        return -1;
    }
    bool IsSelected(int index) const { return Has(index) && buttons_[index].selected_; }

    // From code: select this button (the others become unselected) and run
    // its click operation at once.
    void Select(int index) {
        SetSelectedQuietly(index);
        if (onClick) onClick(index);
    }
    // A user's click: as Select, also when the button is already selected;
    // a disabled button takes no input.
    void UserClick(int index) {
        if (!Has(index) || !buttons_[index].enabled) return;
        Select(index);
    }
    // Clear a button; runs nothing.
    void Clear(int index) {
        if (Has(index)) buttons_[index].selected_ = false;
    }
    // Design-time selection; runs nothing.
    void SetSelectedQuietly(int index) {
        for (OptionButton* b : buttons_.all()) b->selected_ = (b->index() == index);
    }

    std::vector<OptionButton*> buttons() const { return buttons_.all(); }

    std::function<void(int)> onClick;

private:
    ControlArray<OptionButton> buttons_;
};

class ListBox : public Control {
public:
    explicit ListBox(std::string name) : Control(ControlKind::ListBox, std::move(name)) {}
    std::vector<std::string> items;
    int selected = -1;  // -1: nothing selected
    // The user picked an item (or the program changed the selection).
    void UserSelect(int index) {
        selected = index;
        if (onClick) onClick();
    }
    std::function<void()> onClick;
};

// A list of drives (on POSIX: the file system's root and the home folder).
class DriveList : public Control {
public:
    explicit DriveList(std::string name) : Control(ControlKind::DriveList, std::move(name)) {}
    std::vector<std::string> drives;
    std::string drive;
    // From code or by the user's pick: runs the change operation when the
    // drive changes.
    void SetDrive(const std::string& d) {
        if (d == drive) return;
        drive = d;
        if (onChange) onChange();
    }
    std::function<void()> onChange;
};

// A folder tree; `path` is the folder shown. Setting it runs the change
// operation when the path changes.
class FolderTree : public Control {
public:
    explicit FolderTree(std::string name) : Control(ControlKind::FolderTree, std::move(name)) {}
    std::string path;
    // From code or by the user's pick: runs the change operation when the
    // path changes.
    void SetPath(const std::string& p) {
        if (p == path) return;
        path = p;
        if (onChange) onChange();
    }
    std::function<void()> onChange;
};

// A window or panel that owns controls. Controls are listed in design order:
// a label just before the box or list it names, a frame before what it holds.
// The Tab key goes through them in reading order (view::TabOrder).
class Form {
public:
    explicit Form(std::string name) : name_(std::move(name)) {}
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form() = default;

    const std::string& name() const { return name_; }
    std::string caption;
    Rect clientRect;  // client area size in twips

    const std::vector<Control*>& controls() const { return controls_; }
    Control* Find(const std::string& name) const {
        for (auto* c : controls_)
            if (c->name() == name) return c;
        return nullptr;
    }

    // The button that Enter activates and the one Escape activates (may be
    // null). The close box runs CloseBox().
    Button* defaultButton = nullptr;
    Button* cancelButton = nullptr;

    bool closed() const { return closed_; }
    void Close() { closed_ = true; }
    // Runs each time the form is about to be shown (dialogs: every opening).
    virtual void Load() {}
    // Runs each time the form becomes the active window.
    virtual void Activate() {}
    // The window's close box.
    virtual void CloseBox() { Close(); }

protected:
    template <class C>
    C& Register(C& control, Control* parent = nullptr) {
        control.parent = parent;
        controls_.push_back(&control);
        return control;
    }
    void RegisterGroup(OptionGroup& group, Control* parent = nullptr) {
        for (auto* b : group.buttons()) Register(*b, parent);
    }

private:
    std::string name_;
    std::vector<Control*> controls_;
    bool closed_ = false;
};

}  // namespace ombrix
