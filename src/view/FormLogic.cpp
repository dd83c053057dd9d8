/*
 * Derives from a form's controls, without changing them, what a view needs for drawing, keyboard
 * use and screen readers. LabelTarget settles which control a label names; ReadingOrder, LabelOf
 * and AccessibleName build on it, TabOrder filters ReadingOrder, and FocusAfterUnusable walks
 * TabOrder. Ancestors splits a path and FolderRows turns the pieces into tree rows. LookOf takes a
 * snapshot of a control, which ChangeTracker compares with the one it kept; that map is the only
 * state held between calls.
 */
#include "view/FormLogic.h"

#include <algorithm>
#include <cctype>

#include "platform/Platform.h"

namespace ombrix::view {

std::string DrawnText(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the next character as it stands, so the second "&" of "&&" is
        // not read as a mark itself. A lone "&" at the very end has nothing to mark and is drawn.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

char AccessKey(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // Steps over both characters of "&&"; otherwise the second would count as a mark. "A&&B&c"
        // gives 'c', not 'b'.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // The cast matters: tolower is undefined for the negative values a plain char can hold.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

bool Focusable(ControlKind k) {
    switch (k) {
        case ControlKind::TextBox:
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::ListBox:
        case ControlKind::DriveList:
        case ControlKind::FolderTree: return true;
        default: return false;
    }
}

bool Usable(const Control& control) { return control.Usable(); }

std::string IndentedName(const FolderRow& row) {
    // The level must not be negative, as the cast would turn it into a huge count. Level 2 gives 6
    // blanks.
    return std::string(static_cast<std::size_t>(row.level * kFolderIndent), ' ') + row.name;
}

namespace {

// Controls that show no caption of their own and take their name from a label.
bool NamedByLabel(ControlKind k) {
    return k == ControlKind::TextBox || k == ControlKind::ListBox || k == ControlKind::DriveList ||
           k == ControlKind::FolderTree;
}

// Appends `c` and, after it, what it holds, each container's controls in rows.
void ReadInto(const std::map<const Control*, std::vector<Control*>>& children, const Control* container,
              std::vector<Control*>& out) {
    auto found = children.find(container);
    if (found == children.end()) return;
    // A copy, since the sorts below reorder it and the map is const. Both sorts are stable, so
    // controls at the same place stay in design order.
    std::vector<Control*> items = found->second;  // design order
    std::stable_sort(items.begin(), items.end(),
                     [](const Control* a, const Control* b) { return a->rect.top < b->rect.top; });
    std::size_t start = 0;
    while (start < items.size()) {
        // A row: every control whose height overlaps the row's so far.
        std::size_t end = start + 1;
        int bottom = items[start]->rect.top + items[start]->rect.height;
        // The row's bottom grows as controls join. With tops 0, 15 and 30 and heights of 20, the
        // bottom goes from 20 to 35 and the third joins too, though it does not overlap the first.
        // A control that starts exactly at the bottom opens a new row.
        while (end < items.size() && items[end]->rect.top < bottom) {
            bottom = std::max(bottom, items[end]->rect.top + items[end]->rect.height);
            ++end;
        }
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(start), items.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Control* a, const Control* b) {
                             if (a->rect.left != b->rect.left) return a->rect.left < b->rect.left;
                             return a->rect.top < b->rect.top;
                         });
        for (std::size_t i = start; i < end; ++i) {
            out.push_back(items[i]);
            // Recurses at once, so what a container holds is read before its right-hand neighbour.
            ReadInto(children, items[i], out);
        }
        start = end;
    }
}

}  // namespace

Control* LabelTarget(const Form& form, const Control& label) {
    if (label.kind() != ControlKind::Label) return nullptr;
    const auto& all = form.controls();
    auto it = std::find(all.begin(), all.end(), &label);
    if (it == all.end()) return nullptr;
    // The first focusable control after the label decides: if it lies in another frame or may not
    // be named, the search ends instead of trying later ones. Frames, pictures and other kinds
    // that take no focus are passed over.
    for (++it; it != all.end(); ++it) {
        Control* c = *it;
        if (c->kind() == ControlKind::Label) return nullptr;
        if (!Focusable(c->kind())) continue;
        if (c->parent != label.parent) return nullptr;
        return NamedByLabel(c->kind()) || AccessKey(label.caption) ? c : nullptr;
    }
    return nullptr;
}

const Control* LabelOf(const Form& form, const Control& control) {
    // At most one label can match, because LabelTarget stops at the next label: of two labels
    // before a text box, the nearer one names it.
    for (const Control* c : form.controls())
        if (c->kind() == ControlKind::Label && LabelTarget(form, *c) == &control) return c;
    return nullptr;
}

std::vector<Control*> ReadingOrder(const Form& form) {
    std::map<const Control*, std::vector<Control*>> children;
    std::map<const Control*, const Control*> named;  // label -> what it names
    for (Control* c : form.controls()) {
        if (const Control* target = LabelTarget(form, *c)) {
            named[c] = target;
            // Kept out of the rows, so a label's own position has no effect on where it is read.
            continue;  // read with the control it names
        }
        children[c->parent].push_back(c);
    }
    std::vector<Control*> read;
    // The null key holds the outermost controls, those without a parent; the recursion reaches the
    // rest from there.
    ReadInto(children, nullptr, read);
    std::vector<Control*> out, closing;
    for (Control* c : read) {
        for (const auto& [label, target] : named)
            if (target == c) out.push_back(const_cast<Control*>(label));
        // Set aside in the order they were read, and appended after everything else.
        if (c == form.defaultButton || c == form.cancelButton)
            closing.push_back(c);
        else
            out.push_back(c);
    }
    out.insert(out.end(), closing.begin(), closing.end());
    return out;
}

std::vector<Control*> TabOrder(const Form& form) {
    std::vector<Control*> out;
    // Filters by kind alone: hidden and disabled controls stay in the list, so a caller must still
    // check Usable.
    for (Control* c : ReadingOrder(form))
        if (Focusable(c->kind())) out.push_back(c);
    return out;
}

Control* FocusAfterUnusable(const Form& form, const Control& from) {
    for (Control* c : form.controls())
        if (c->kind() == ControlKind::ListBox && Usable(*c) && !static_cast<const ListBox*>(c)->items.empty())
            return c;
    if (form.defaultButton && Usable(*form.defaultButton)) return form.defaultButton;
    // The unusable control is still in this order, which gives the search its starting point. The
    // count limits the walk to one lap, wrapping at the end; a control that is not in the order
    // yields nullptr.
    const auto order = TabOrder(form);
    auto it = std::find(order.begin(), order.end(), &from);
    for (std::size_t n = 0; it != order.end() && n < order.size(); ++n) {
        if (++it == order.end()) it = order.begin();
        if (*it != &from && Usable(**it)) return *it;
    }
    return nullptr;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // Text that is empty or all blanks ends here, as the length below needs a first and a last
    // character. For "  Edit  " they are at 2 and 5, giving a length of 4.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string AccessibleName(const Form& form, const Control& c) {
    if (!c.accessibleName.empty()) return c.accessibleName;
    if (NamedByLabel(c.kind())) {
        if (const Control* label = LabelOf(form, c)) return Trimmed(DrawnText(label->caption));
        // Goes outward through the parents to the nearest frame with a caption; frames without one
        // are passed over.
        for (const Control* p = c.parent; p; p = p->parent)
            if (p->kind() == ControlKind::Frame && !p->caption.empty()) return Trimmed(DrawnText(p->caption));
        return {};
    }
    return Trimmed(DrawnText(c.caption));
}

std::string AccessibleDescription(const Control& c) { return c.description.empty() ? c.toolTip : c.description; }

std::set<const Control*> OptionTabStops(const Form& form) {
    std::map<const OptionGroup*, const OptionButton*> stops;
    for (const Control* c : form.controls()) {
        if (c->kind() != ControlKind::OptionButton || !Usable(*c)) continue;
        const auto* option = static_cast<const OptionButton*>(c);
        const OptionButton*& stop = stops[&option->group()];
        // The first usable option holds the place until a selected one turns up. With A and B
        // usable and B selected, A is noted first and B replaces it; a selected option that is not
        // usable never gets this far.
        if (!stop || (option->selected() && !stop->selected())) stop = option;
    }
    std::set<const Control*> out;
    for (const auto& [group, stop] : stops) out.insert(stop);
    return out;
}

std::vector<std::string> Ancestors(const std::string& path, char sep, bool drives, const CodePage& encoding) {
    std::vector<std::string> out;
    if (path.empty()) return out;
    std::string root;
    std::size_t pos = 0;
    // With drives, "C:\a\b" gets the root "C:\" and gives "C:\", "C:\a", "C:\a\b". A path with
    // neither a drive nor a leading separator has no root and starts with its first part.
    if (drives && path.size() >= 2 && path[1] == ':') {
        root = path.substr(0, 2) + sep;
        pos = 2;
    } else if (path[0] == sep) {
        root = std::string(1, sep);
    }
    if (!root.empty()) out.push_back(root);
    std::string current = root;
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == sep) ++pos;
        if (pos >= path.size()) break;
        // Searches by character, not by byte, since in some encodings the second byte of a
        // character can equal the separator.
        std::size_t end = encoding.FirstOf(path, sep, pos);
        if (end == std::string::npos) end = path.size();
        // The root already ends in a separator and must not get a second one.
        if (!current.empty() && !encoding.EndsWith(current, sep)) current += sep;
        current += path.substr(pos, end - pos);
        out.push_back(current);
        pos = end;
    }
    return out;
}

std::vector<FolderRow> FolderRows(const std::string& path, char sep, bool drives, const Platform* platform,
                                  const CodePage& encoding) {
    std::vector<FolderRow> rows;
    if (path.empty()) return rows;
    const auto ancestors = Ancestors(path, sep, drives, encoding);
    int level = 0;
    for (const auto& a : ancestors) {
        std::string name = a;
        if (level > 0) {
            // Every ancestor below the first shows just what follows its last separator; the first
            // keeps its full text.
            const auto cut = encoding.LastOf(a, sep);
            name = cut == std::string::npos ? a : a.substr(cut + 1);
        }
        rows.push_back({level++, name, a, true});
    }
    if (platform) {
        const std::string base = ancestors.empty() ? path : ancestors.back();
        std::string prefix = base;
        if (prefix.empty() || !encoding.EndsWith(prefix, sep)) prefix += sep;
        // After the loop, level is the number of ancestors, so the subfolders lie one step deeper
        // than the last of them. The prefix ends in exactly the separator needed: "/" and "usr"
        // make "/usr", not "//usr".
        for (const auto& sub : platform->SubFolders(base)) rows.push_back({level, sub, prefix + sub, false});
    }
    return rows;
}

std::string LevelText(const FolderRow& row) { return "level " + std::to_string(row.level + 1); }

std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The "<=" lets a bar at the very end yield a last, empty part.
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    auto trim = [](std::string s) {
        const auto b = s.find_first_not_of(' ');
        if (b == std::string::npos) return std::string();
        return s.substr(b, s.find_last_not_of(' ') - b + 1);
    };
    std::vector<std::pair<std::string, std::string>> out;
    // Takes the parts two by two; an odd one left at the end is dropped. "Text|*.txt|All|" gives
    // one pair, as the pattern after "All" is empty, while "|*.txt" uses the pattern as its label.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string label = trim(parts[i]), pattern = trim(parts[i + 1]);
        if (pattern.empty()) continue;
        if (label.empty()) label = pattern;
        out.emplace_back(label, pattern);
    }
    return out;
}

// ChangeTracker sees only what is copied here: a property that a view draws but this leaves out
// can change without a redraw.
ControlLook LookOf(const Control& c) {
    ControlLook look;
    look.caption = c.caption;
    look.toolTip = c.toolTip;
    look.accessibleName = c.accessibleName;
    look.description = c.description;
    look.visible = c.visible;
    look.enabled = c.enabled;
    look.italic = c.italic;
    look.left = c.rect.left;
    look.top = c.rect.top;
    look.width = c.rect.width;
    look.height = c.rect.height;
    // The casts rely on each control's kind matching its class.
    switch (c.kind()) {
        case ControlKind::TextBox: look.text = static_cast<const TextBox&>(c).text(); break;
        case ControlKind::CheckBox: look.value = static_cast<const CheckBox&>(c).ticked() ? 1 : 0; break;
        case ControlKind::OptionButton: look.value = static_cast<const OptionButton&>(c).selected() ? 1 : 0; break;
        case ControlKind::ListBox: {
            const auto& list = static_cast<const ListBox&>(c);
            look.items = list.items;
            look.value = list.selected;
            break;
        }
        case ControlKind::DriveList: {
            const auto& drives = static_cast<const DriveList&>(c);
            look.items = drives.drives;
            look.text = drives.drive;
            break;
        }
        case ControlKind::FolderTree: look.text = static_cast<const FolderTree&>(c).path; break;
        case ControlKind::Picture: look.text = static_cast<const Picture&>(c).image; break;
        default: break;
    }
    return look;
}

std::vector<Control*> ChangeTracker::Changed(const Form& form) {
    std::vector<Control*> out;
    for (Control* c : form.controls()) {
        ControlLook look = LookOf(*c);
        auto it = drawn_.find(c);
        // A control that is not in the map yet has never been drawn, so it counts as changed.
        if (it != drawn_.end() && it->second == look) continue;
        // Stored before the view has drawn anything, so each change is reported once and the
        // caller must draw every control it is given.
        drawn_[c] = std::move(look);
        out.push_back(c);
    }
    return out;
}

}  // namespace ombrix::view
