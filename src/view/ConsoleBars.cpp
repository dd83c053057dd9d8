/*
 * Turns menus, status panels and a tab strip into the plain numbers and texts a console window
 * works with: each menu item that is no separator gets a command number, by which it is later
 * found, clicked or enabled.
 */
#include "view/ConsoleBars.h"

namespace ombrix::view {

MenuBar::MenuBar(std::vector<Menu>& menus) {
    // Titles and commands keep pointers into `menus`, so the caller's menus and their item vectors
    // must outlive this bar and not be reallocated.
    for (Menu& menu : menus) {
        Title title{&menu, {}};
        for (MenuItem& item : menu.items) {
            if (item.separator) {
                title.entries.push_back({&item, kNoCommand});
                continue;
            }
            // The number is the item's index in commands_, running on across menus: Open,
            // separator, Exit get 0, kNoCommand, 1.
            title.entries.push_back({&item, static_cast<int>(commands_.size())});
            commands_.push_back(&item);
        }
        titles_.push_back(std::move(title));
    }
}

MenuItem* MenuBar::ItemOf(int command) const {
    if (command < 0 || command >= static_cast<int>(commands_.size())) return nullptr;
    return commands_[static_cast<std::size_t>(command)];
}

int MenuBar::CommandOf(const std::string& name) const {
    // With duplicate names the first item wins.
    for (std::size_t i = 0; i < commands_.size(); ++i)
        if (commands_[i]->name == name) return static_cast<int>(i);
    return kNoCommand;
}

bool MenuBar::Choose(int command) const {
    MenuItem* item = ItemOf(command);
    if (!item) return false;
    item->Click();
    return true;
}

void MenuBar::EachState(const std::function<void(int command, bool enabled)>& set) const {
    for (std::size_t i = 0; i < commands_.size(); ++i) set(static_cast<int>(i), commands_[i]->enabled);
}

std::array<std::string, kStatusPanels> StatusTexts(const std::array<StatusPanel, kStatusPanels>& panels,
                                                   const Clock& clock) {
    std::array<std::string, kStatusPanels> texts;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        switch (panels[i].kind) {
            case StatusPanel::Kind::Text: texts[i] = panels[i].text; break;
            case StatusPanel::Kind::Date: texts[i] = clock.ShortDate(); break;
            case StatusPanel::Kind::Time: texts[i] = clock.ShortTime(); break;
        }
    }
    return texts;
}

bool ClickSelectsAgain(const TabStrip& strip, int index, bool selectionJustChanged) {
    // selected() counts from one, index from zero: selected 3 matches index 2. Selected 0 gives
    // -1, which index >= 0 keeps from matching.
    return !selectionJustChanged && index >= 0 && index == strip.selected() - 1;
}

}  // namespace ombrix::view
