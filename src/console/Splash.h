#pragma once
// The splash window shown at start-up, and the start procedure.
#include <functional>

#include "app/App.h"
#include "forms/Controls.h"

namespace ombrix {

class frmSplash : public Form {
public:
    frmSplash();

    Frame Frame1{"Frame1"};
    Picture imgLogo{"imgLogo"};
    Label lblProductName{"lblProductName"};
    Label Label1{"Label1"};
    Label lblVersion{"lblVersion"};
    Button Command1{"Command1"};

    // Runs once when the splash is dismissed, after it has been unloaded:
    // creates, loads and shows the console window.
    std::function<void()> onDismiss;

    void Load() override { Form_Load(); }
    void Form_Load();
    void Command1_Click() { Dismiss(); }
    // Any character key while the splash window is active.
    void Form_KeyPress(int keyAscii);
    void Frame1_Click() { Dismiss(); }
    // Closing the splash any other way (the system's close command) unloads
    // it without a console: with no window left the program ends.

    bool dismissed() const { return dismissed_; }

private:
    void Dismiss();
    bool dismissed_ = false;
};

// The start procedure: shows the splash window (its Form_Load runs first) and
// has it painted at once by `showSplash`, then reads the settings file, and
// returns. The console window is created only when the splash is dismissed.
void Main(App& app, frmSplash& splash, const std::function<void(frmSplash&)>& showSplash);

}  // namespace ombrix
