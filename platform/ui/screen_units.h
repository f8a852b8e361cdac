#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

class QWidget;

namespace quelvar::platform {

// Places and sizes are given in twips: 15 twips make one pixel at 96 dpi.
// Qt's device-independent pixels are those 96-dpi pixels, so high-dpi
// screens scale the result themselves.
constexpr int twipsToPixels(int twips) {
    return (twips >= 0 ? twips + 7 : twips - 7) / 15;
}

QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);

// Places a widget at a rectangle given in twips, relative to its parent.
void placeInTwips(QWidget& widget, int left, int top, int width, int height);

// Colours are written 0x00BBGGRR; 0x800000nn is system colour nn.
QColor colourFromBgr(std::uint32_t value);

// A font of the given family and size in points. Sized in pixels (a point is
// 4/3 of a pixel at 96 dpi) so that text has the same extent whatever dpi the
// display reports.
QFont fontInPoints(const QString& family, double points, bool bold);

// Makes the families the windows ask for resolve to similar faces present on
// this machine. Call once after the application object exists.
void installFontSubstitutes();

}  // namespace quelvar::platform
