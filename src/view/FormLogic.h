#pragma once
// What every view of a form needs that is no rule of the program: the text a
// caption draws and its access key, which controls take the keyboard focus
// and where a label's access key leads, which option of a group takes the
// tab stop, the folders a folder tree lists, the chooser's filter pairs, and
// which controls changed since a view last drew them.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/Controls.h"
#include "platform/CodePage.h"

namespace ombrix {
class Platform;
}

namespace ombrix::view {

// The caption without access-key marks, as it is drawn: "&&" draws one "&",
// "&x" draws x underlined.
std::string DrawnText(const std::string& caption);
// The access key of a caption in lower case, or 0 when it has none.
char AccessKey(const std::string& caption);

// Whether controls of this kind take the keyboard focus.
bool Focusable(ControlKind kind);
// Whether a control and every frame it lies in are visible and enabled.
bool Usable(const Control& control);
// The control a label names and its access key moves the focus to: the next
// focusable control in design order, in the same frame and with no other
// label between, when it is a box or list (a control without a caption of its
// own) or the label has an access key; else nullptr.
Control* LabelTarget(const Form& form, const Control& label);
// The label that names a control, or nullptr.
const Control* LabelOf(const Form& form, const Control& control);
// The controls of a form in reading order: top to bottom and, within a row
// (controls whose heights overlap), left to right; a frame's controls are read
// just after the frame, in the same order inside it; a label comes just
// before the control it names; a dialog's default and cancel buttons come
// after its other controls.
std::vector<Control*> ReadingOrder(const Form& form);
// The controls that take the focus, in the order of the Tab key: reading order.
std::vector<Control*> TabOrder(const Form& form);

// Where the keyboard focus goes when the control that has it can no longer
// be used (Delete greys itself out once the selection it acted on is gone):
// the form's list when it holds items (what such buttons act on), else its
// default button, else the next usable control in tab order; nullptr when
// none can take it.
Control* FocusAfterUnusable(const Form& form, const Control& from);

// The name a screen reader gives a control: its own accessible name, else
// its caption as drawn without the blanks around it; a box or list takes the
// caption of the label that names it or, without one, of its frame.
std::string AccessibleName(const Form& form, const Control& control);
// What a screen reader says of a control besides its name: its own
// description, else its tool tip.
std::string AccessibleDescription(const Control& control);
// A text without the blanks at its ends ("  Edit  " is "Edit").
std::string Trimmed(const std::string& text);
// The names of the console window's status bar and of its tab strip as a
// whole, for a screen reader.
inline constexpr const char* kStatusBarName = "Status bar";
inline constexpr const char* kTabStripName = "Panels";
// The option buttons that take a tab stop: one per group, its selected
// option when that can be used, else its first usable one.
std::set<const Control*> OptionTabStops(const Form& form);

// The folders from the root down to `path`, each as its full path; the
// separator is found only where it stands as a character of `encoding`.
std::vector<std::string> Ancestors(const std::string& path, char separator, bool drives,
                                   const CodePage& encoding = {});

// The rows a folder tree lists for `path`: its ancestors from the root down
// (the root named in full, each other by its last part, one level further
// in each), then the folders inside the last of them, one level further in
// still, as `platform` finds them (none without a platform).
struct FolderRow {
    int level = 0;
    std::string name, path;
    bool ancestor = false;  // on the way down to `path` (drawn as an open folder)
};
// A row's text as a folder tree lists it: its name, indented by
// kFolderIndent blanks a level.
inline constexpr int kFolderIndent = 3;
std::string IndentedName(const FolderRow& row);
std::vector<FolderRow> FolderRows(const std::string& path, char separator, bool drives, const Platform* platform,
                                  const CodePage& encoding = {});
// How deep a row lies, as a screen reader says it: "level 1" for the root.
std::string LevelText(const FolderRow& row);

// The chooser's filter "Label|pattern|Label|pattern…" as pairs; a pair
// without a pattern is left out.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter);

// What a view shows of a control.
struct ControlLook {
    std::string caption, toolTip, text, accessibleName, description;
    bool visible = true, enabled = true, italic = false;
    int value = 0;  // ticked, selected, selected row
    std::vector<std::string> items;
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const ControlLook&) const = default;
};
ControlLook LookOf(const Control& control);

// Which controls of a form look different from when the view last drew
// them. Every control counts as changed at the first call.
class ChangeTracker {
public:
    std::vector<Control*> Changed(const Form& form);
    // Forget what was drawn: every control counts as changed next time.
    void Reset() { drawn_.clear(); }

private:
    std::map<const Control*, ControlLook> drawn_;
};

}  // namespace ombrix::view
