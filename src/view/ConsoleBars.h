#pragma once
// The console window's menu bar, status bar and tab clicks as both views
// show them: each view walks this and turns it into its toolkit's menus and
// status panels.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/Console.h"

namespace ombrix::view {

// The menu bar: the console's menus left to right, each with its entries
// top to bottom. Every item that can be chosen has a command number (from
// 0, in the order the items appear), which the toolkit's menu hands back to
// say which item was chosen; a separator has none.
class MenuBar {
public:
    static constexpr int kNoCommand = -1;
    struct Entry {
        MenuItem* item;
        int command;  // kNoCommand for a separator
        bool separator() const { return command == kNoCommand; }
    };
    struct Title {
        Menu* menu;
        std::vector<Entry> entries;
    };

    explicit MenuBar(std::vector<Menu>& menus);

    const std::vector<Title>& titles() const { return titles_; }
    // The item of a command number; nullptr when it names none.
    MenuItem* ItemOf(int command) const;
    // The command number of the item with that name; kNoCommand when there
    // is none (or it is a separator).
    int CommandOf(const std::string& name) const;
    // Runs the chosen item (a greyed item does nothing); false when the
    // number names no item.
    bool Choose(int command) const;
    // Tells `set` every item's command number and whether it can be chosen
    // now, for the toolkit's menu to grey or enable it.
    void EachState(const std::function<void(int command, bool enabled)>& set) const;

private:
    std::vector<Title> titles_;
    std::vector<MenuItem*> commands_;
};

// The status bar's panels, left to right: the first takes the width the
// others leave, the others keep a width of their own.
inline constexpr int kStatusPanels = 3;
inline constexpr bool StatusPanelFills(int index) { return index == 0; }

// How the toolkit writes the date and time as the user's locale has them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string ShortDate() const = 0;
    virtual std::string ShortTime() const = 0;
};

// What each status panel shows now: its own text, the date or the time,
// after its kind.
std::array<std::string, kStatusPanels> StatusTexts(const std::array<StatusPanel, kStatusPanels>& panels,
                                                   const Clock& clock);

// A click on tab `index` (from 0; -1 for a click beside the tabs). A click
// on the tab already selected selects it again, which runs its click
// operation once more; a click that has just changed the selection was
// already handled by that change. True when the view is to select it again.
bool ClickSelectsAgain(const TabStrip& strip, int index, bool selectionJustChanged);

}  // namespace ombrix::view
