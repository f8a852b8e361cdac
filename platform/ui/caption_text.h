#pragma once

class QWidget;

namespace quelvar::platform {

// Leaves a top-level window's title bar without text. An empty title is not
// enough on X11, where Qt then names the window after the application. Call
// it after the title's last change, since Qt writes the name on every change;
// it creates the native window if there is none yet.
void clearCaptionText(QWidget& window);

}  // namespace quelvar::platform
