#pragma once
// Access keys of buttons, check boxes and option buttons act as soon as the
// key is pressed, as Windows' controls do: Qt's own handling shows the
// button pressed for a tenth of a second first and only then clicks it.
class QAbstractButton;

namespace ombrix::gui {

// From now on an unambiguous access key of `button` clicks it at once (a
// check box or option button also takes the focus, as with Qt's handling);
// a letter that several controls share keeps Qt's handling, which moves the
// focus from one to the next.
void ClickAtOnceOnAccessKey(QAbstractButton* button);

}  // namespace ombrix::gui
