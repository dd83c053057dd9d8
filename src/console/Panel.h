#pragma once
// What the console window needs of each of its four panels.
#include <vector>

#include "app/App.h"
#include "console/Controls.h"

namespace ombrix {

class Panel : public Form {
public:
    Panel(std::string name, App& app) : Form(std::move(name)), app_(app) {}

    // The panel's file-name box and Hide Options box.
    virtual TextBox& FileBox() = 0;
    virtual CheckBox& HideBox() = 0;
    // The option controls that Hide Options shows and hides.
    virtual std::vector<Control*> OptionControls() = 0;
    // The command label and box, hidden with the options and never shown.
    virtual std::vector<Control*> CommandControls() { return {}; }
    // The on-show adjustment run each time the panel comes into view.
    virtual void Shown() {}
    // Rebuilds the panel's command script (panels without one do nothing).
    virtual void BuildScript() {}
    // The panel's action button.
    virtual Button& ActionButton() = 0;

    App& app() { return app_; }

protected:
    App& app_;
};

}  // namespace ombrix
