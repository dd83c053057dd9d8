/*
 * Declares a widget that keeps references to its model and hub, so both must outlive it, and owns
 * the view built from them.
 */
#pragma once
// The splash window, rendered from frmSplash.
#include <QDialog>
#include <memory>

#include "console/Splash.h"
#include "gui/FormView.h"

namespace ombrix::gui {

class SplashWindow : public QWidget, public Refreshable {
public:
    SplashWindow(frmSplash& model, ViewHub& hub);
    ~SplashWindow() override;
    void Refresh() override;
    FormView& view() { return *view_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmSplash& model_;
    ViewHub& hub_;
    std::unique_ptr<FormView> view_;
    // Goes true once, in Refresh(), and is never reset.
    bool closing_ = false;
};

}  // namespace ombrix::gui
