#pragma once
// Behaviour the Linux and the Windows program's views must share, written
// once: each view's suite runs these cases over a driver of its own windows
// (tests/gui/SharedViewTest.cpp, tests/wine/view/SharedViewTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Controls.h"

namespace ombrix::test {

// A dialog-like form: a frame holding the cancel button, a Go button on the
// form itself and a folder tree. Every click is noted.
class SharedForm : public Form {
public:
    SharedForm() : Form("frmShared") {
        caption = "Shared";
        clientRect = {0, 0, 4800, 3300};
        fraBox.Design("Box", "", {120, 120, 2400, 1200});
        btnCancel.Design("&Cancel", "", {240, 360, 1200, 360});
        btnGo.Design("&Go", "", {120, 1500, 1200, 360});
        Dir1.Design("", "", {2640, 120, 2040, 3000});
        Register(fraBox);
        Register(btnCancel, &fraBox);
        Register(btnGo);
        Register(Dir1);
        cancelButton = &btnCancel;
        btnCancel.onClick = [this] { clicks.push_back("btnCancel"); };
        btnGo.onClick = [this] { clicks.push_back("btnGo"); };
    }
    Frame fraBox{"fraBox"};
    Button btnCancel{"btnCancel"};
    Button btnGo{"btnGo"};
    FolderTree Dir1{"Dir1"};
    std::vector<std::string> clicks;
};

// What each view's suite supplies, over its own toolkit.
class SharedViewDriver {
public:
    virtual ~SharedViewDriver() = default;
    // Makes and shows the form's window.
    virtual void Open(SharedForm& form) = 0;
    // Redraws the window from the model (after a test changed it).
    virtual void Refresh() = 0;
    // The Escape key in the window.
    virtual void PressEscape() = 0;
    // The click notification of the button's own widget, as the toolkit
    // sends it to the view (whatever the widget's state).
    virtual void NotifyClick(Button& button) = 0;
    // The texts of the folder tree's rows, top to bottom.
    virtual std::vector<std::string> FolderRowTexts() = 0;
    // A path three levels deep (root, "home", "author") in the machine's
    // own spelling, and the root's row text.
    virtual std::string DeepFolder() const = 0;
    virtual std::string RootRow() const = 0;
};

// The states in which a button takes no click: itself, or its frame,
// hidden or disabled.
struct UnusableCase {
    const char* what;
    bool frameVisible, frameEnabled, buttonVisible, buttonEnabled;
};
inline const UnusableCase kUnusableCases[] = {
    {"frame hidden", false, true, true, true},
    {"frame disabled", true, false, true, true},
    {"button hidden", true, true, false, true},
    {"button disabled", true, true, true, false},
};

inline void SetStates(SharedForm& f, const UnusableCase& c) {
    f.fraBox.visible = c.frameVisible;
    f.fraBox.enabled = c.frameEnabled;
    f.btnCancel.visible = c.buttonVisible;
    f.btnCancel.enabled = c.buttonEnabled;
}

inline void EscapeClicksTheCancelButtonOnlyWhenItIsUsableThroughItsFrames(SharedViewDriver& view) {
    SharedForm f;
    view.Open(f);
    for (const UnusableCase& c : kUnusableCases) {
        SCOPED_TRACE(c.what);
        SetStates(f, c);
        view.Refresh();
        view.PressEscape();
        EXPECT_TRUE(f.clicks.empty());
    }
    SetStates(f, {"usable", true, true, true, true});
    view.Refresh();
    view.PressEscape();
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"btnCancel"}));
}

inline void AClickReachesAButtonsOperationOnlyWhenTheButtonIsUsable(SharedViewDriver& view) {
    SharedForm f;
    view.Open(f);
    for (const UnusableCase& c : kUnusableCases) {
        SCOPED_TRACE(c.what);
        SetStates(f, c);
        view.Refresh();
        view.NotifyClick(f.btnCancel);
        EXPECT_TRUE(f.clicks.empty());
    }
    SetStates(f, {"usable", true, true, true, true});
    view.Refresh();
    view.NotifyClick(f.btnCancel);
    view.NotifyClick(f.btnGo);
    EXPECT_EQ(f.clicks, (std::vector<std::string>({"btnCancel", "btnGo"})));
}

inline void TheFolderTreesRowsAreIndentedThreeBlanksALevel(SharedViewDriver& view) {
    SharedForm f;
    f.Dir1.path = view.DeepFolder();
    view.Open(f);
    EXPECT_EQ(view.FolderRowTexts(), (std::vector<std::string>{view.RootRow(), "   home", "      author"}));
}

}  // namespace ombrix::test
