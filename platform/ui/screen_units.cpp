/*
 * Turns the program's twips, BGR colour values and point sizes into Qt pixels, colours and fonts,
 * and makes the font families the windows ask for resolve to faces this platform has.
 */
#include "platform/ui/screen_units.h"

#include <QWidget>
#include <cmath>

namespace quelvar::platform {

QRect twipsRect(int left, int top, int width, int height) {
    // Each value is rounded on its own, so the right edge can differ from left plus width rounded
    // together: left 8 and width 8 give 1 and 1 pixel.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

QSize twipsSize(int width, int height) {
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

void placeInTwips(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(twipsRect(left, top, width, height));
}

QColor colourFromBgr(std::uint32_t value) {
    // With a top byte of 0x80 only the low byte is read, and any index not listed gives black; for
    // other values the top byte is ignored.
    if ((value & 0xFF000000u) == 0x80000000u) {
        switch (value & 0xFFu) {
            case 7:  // menu text
                return QColor(0, 0, 0);
            case 9:   // caption text
            case 14:  // highlighted text
                return QColor(255, 255, 255);
            default:
                return QColor(0, 0, 0);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont fontInPoints(const QString& family, double points, bool bold) {
    QFont font(family);
    // 8 points give 8 × 96 / 72 = 10.67, rounded to 11 pixels.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

void installFontSubstitutes() {
    // "MS Sans Serif" and "Arial" are not on this platform; Liberation Sans
    // has Arial's metrics, DejaVu Sans is the fallback.
    const QStringList faces{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    // Substitutes are tried in list order, so Liberation Sans comes before DejaVu Sans.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), faces);
    QFont::insertSubstitutions(QStringLiteral("Arial"), faces);
}

}  // namespace quelvar::platform
