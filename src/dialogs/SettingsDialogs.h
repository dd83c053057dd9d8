#pragma once
// The program-locations dialog (frmSettings) and the other-programs dialog
// (frmSettings2). Both edit a few location fields of the settings record
// through a row of text boxes, each with a Browse button, and save the record
// when the user confirms with OK.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "forms/Controls.h"

namespace ombrix {

// A control array with fixed, not always contiguous indexes; the control of
// index i is named "name(i)".
template <class C>
class ControlArray {
public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    C& Add(int index) {
        auto& slot = items_[index];
        if (!slot) slot = std::make_unique<C>(name_ + "(" + std::to_string(index) + ")");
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

private:
    std::string name_;
    std::map<int, std::unique_ptr<C>> items_;
};

// What the two location dialogs share: rows of Label1(i), txtFname(i) and
// btnBrowse(i), and the Cancel and OK buttons.
class LocationsDialog : public Form {
public:
    ControlArray<Label> Label1{"Label1"};
    ControlArray<TextBox> txtFname{"txtFname"};
    ControlArray<Button> btnBrowse{"btnBrowse"};
    Button CancelButton{"CancelButton"};
    Button OKButton{"OKButton"};

    // Every opening starts afresh from the settings record.
    void Load() override { Form_Load(); }

    void Form_Load();
    void btnBrowse_Click(int Index);
    void OKButton_Click();
    void CancelButton_Click();

    // The settings field that row `index` edits, and its chooser's title and
    // filter.
    std::string& FieldOf(int index) const;
    const std::string& BrowseTitle(int index) const { return rows_.at(index).title; }
    const std::string& BrowseFilter(int index) const { return rows_.at(index).filter; }

protected:
    struct Row {
        int index;
        std::string label;
        std::string Settings::*field;
        std::string title;
        std::string filter;  // empty: the platform's programs filter
        // The title where programs have no ".exe" ending (empty: `title`).
        std::string titleWithoutExe = {};
    };
    LocationsDialog(std::string name, App& app, std::vector<Row> rows, std::vector<int> loadOrder,
                    std::vector<int> saveOrder);

    // Creates and registers row `index` at `top` inside `parent` (nullptr: the
    // form). The text boxes and buttons of all rows line up on the form,
    // whether or not their row stands in a frame.
    void PlaceRow(int index, Control* parent, int top);
    // Registers Cancel and, to its right, OK at `top`, both ending where the
    // Browse buttons end.
    void PlaceButtons(int top);

    App& app_;

private:
    std::map<int, Row> rows_;
    std::vector<int> loadOrder_;
    std::vector<int> saveOrder_;
};

class frmSettings : public LocationsDialog {
public:
    explicit frmSettings(App& app);

    Frame Frame1{"Frame1"};
    Frame Frame2{"Frame2"};
};

class frmSettings2 : public LocationsDialog {
public:
    explicit frmSettings2(App& app);

    Line Line1{"Line1"};
};

}  // namespace ombrix
