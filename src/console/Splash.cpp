/*
 * Builds the splash window and runs the start-up steps; clicks and character keys all end in
 * Dismiss, which hands control on through onDismiss.
 */
#include "console/Splash.h"

namespace ombrix {

frmSplash::frmSplash() : Form("frmSplash") {
    clientRect = {0, 0, 7320, 4290};
    Frame1.rect = {120, 120, 7080, 4050};
    imgLogo.image = "logo";
    imgLogo.accessibleName = std::string(kAppTitle) + " logo";
    imgLogo.rect = {1200, 240, 5025, 1830};
    lblProductName.rect = {240, 2160, 6600, 600};
    lblProductName.italic = true;
    Label1.caption = "For Windows";
    Label1.rect = {240, 2820, 6600, 300};
    lblVersion.caption = "Version 1, January 2002";
    lblVersion.rect = {240, 3180, 6600, 300};
    Command1.caption = "&OK";
    Command1.rect = {5640, 3420, 1215, 420};
    Register(Frame1);
    Register(imgLogo, &Frame1);
    Register(lblProductName, &Frame1);
    Register(Label1, &Frame1);
    Register(lblVersion, &Frame1);
    Register(Command1, &Frame1);
    defaultButton = &Command1;
    Command1.onClick = [this] { Command1_Click(); };
}

void frmSplash::Form_Load() { lblProductName.caption = kAppTitle; }

void frmSplash::Form_KeyPress(int keyAscii) {
    // Zero and negative codes are ignored and leave the splash open.
    if (keyAscii > 0) Dismiss();
}

void frmSplash::Dismiss() {
    if (dismissed_) return;
    // Set before Close and onDismiss run, so a further click or key arriving during either returns
    // above and onDismiss cannot run twice.
    dismissed_ = true;
    Close();
    if (onDismiss) onDismiss();
}

void Main(App& app, frmSplash& splash, const std::function<void(frmSplash&)>& showSplash) {
    // The line under the title names the system the program runs on.
    splash.Label1.caption = "For " + app.platform.SystemName();
    // Load fills in the product name, so it must precede showSplash, or the window would be
    // painted without its title.
    splash.Load();
    if (showSplash) showSplash(splash);
    app.Load();
}

}  // namespace ombrix
