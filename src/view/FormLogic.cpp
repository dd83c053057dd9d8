#include "view/FormLogic.h"

#include <cctype>

#include "platform/Platform.h"

namespace ombrix::view {

std::string DrawnText(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

char AccessKey(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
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

bool Usable(const Control& control) {
    for (const Control* p = &control; p; p = p->parent)
        if (!p->visible || !p->enabled) return false;
    return true;
}

Control* LabelTarget(const Form& form, const Control& label) {
    const auto& all = form.controls();
    bool after = false;
    for (Control* c : all) {
        if (after && Focusable(c->kind())) return c;
        if (c == &label) after = true;
    }
    return nullptr;
}

std::set<const Control*> OptionTabStops(const Form& form) {
    std::map<const OptionGroup*, const OptionButton*> stops;
    for (const Control* c : form.controls()) {
        if (c->kind() != ControlKind::OptionButton || !Usable(*c)) continue;
        const auto* option = static_cast<const OptionButton*>(c);
        const OptionButton*& stop = stops[&option->group()];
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
        std::size_t end = encoding.FirstOf(path, sep, pos);
        if (end == std::string::npos) end = path.size();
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
            const auto cut = encoding.LastOf(a, sep);
            name = cut == std::string::npos ? a : a.substr(cut + 1);
        }
        rows.push_back({level++, name, a, true});
    }
    if (platform) {
        const std::string base = ancestors.empty() ? path : ancestors.back();
        std::string prefix = base;
        if (prefix.empty() || !encoding.EndsWith(prefix, sep)) prefix += sep;
        for (const auto& sub : platform->SubFolders(base)) rows.push_back({level, sub, prefix + sub, false});
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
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
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string label = trim(parts[i]), pattern = trim(parts[i + 1]);
        if (pattern.empty()) continue;
        if (label.empty()) label = pattern;
        out.emplace_back(label, pattern);
    }
    return out;
}

ControlLook LookOf(const Control& c) {
    ControlLook look;
    look.caption = c.caption;
    look.toolTip = c.toolTip;
    look.visible = c.visible;
    look.enabled = c.enabled;
    look.italic = c.italic;
    look.left = c.rect.left;
    look.top = c.rect.top;
    look.width = c.rect.width;
    look.height = c.rect.height;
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
        if (it != drawn_.end() && it->second == look) continue;
        drawn_[c] = std::move(look);
        out.push_back(c);
    }
    return out;
}

}  // namespace ombrix::view
