#pragma once
// The splash window, rendered from frmSplash: a fixed window without title
// text on a dark blue ground, the frame in the system's window colour.
#include <memory>

#include "console/Splash.h"
#include "win32gui/FormView.h"
#include "win32gui/Windows.h"

namespace ombrix::win32 {

class SplashWindow : public Window, public view::Refreshable {
public:
    SplashWindow(frmSplash& model, Hub& hub);
    ~SplashWindow() override;
    void Refresh() override;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A character key while the splash is active; true when it was taken.
    bool PreviewKey(const MSG& msg);
    FormView& view() { return *view_; }
    bool painted() const { return painted_; }

private:
    RECT FrameRect() const;
    frmSplash& model_;
    Hub& hub_;
    std::unique_ptr<FormView> view_;
    HBRUSH ground_ = nullptr;
    bool closing_ = false;
    bool painted_ = false;
};

}  // namespace ombrix::win32
