#include "platform/ui/graphical_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

#include "platform/ui/screen_units.h"

namespace quelvar::platform {

namespace {

// The edge colours of a classic raised button.
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kLight(0xDF, 0xDF, 0xDF);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDarkShadow(0x40, 0x40, 0x40);

// Lines of the given width along the inside of a rectangle: the top and left
// in one colour, then the bottom and right in the other, over the corners.
void drawEdge(QPainter& painter, const QRectF& rect, qreal line, const QColor& topLeft,
              const QColor& bottomRight) {
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), line), topLeft);
    painter.fillRect(QRectF(rect.left(), rect.top(), line, rect.height()), topLeft);
    painter.fillRect(QRectF(rect.left(), rect.bottom() - line, rect.width(), line), bottomRight);
    painter.fillRect(QRectF(rect.right() - line, rect.top(), line, rect.height()), bottomRight);
}

}  // namespace

GraphicalButton::GraphicalButton(const QString& caption, std::uint32_t backColor, QWidget* parent)
    : QPushButton(caption, parent), backColor_(backColor) {
    setAccessibleName(caption);
}

void GraphicalButton::setBackColor(std::uint32_t bgr) {
    backColor_ = bgr;
    update();
}

void GraphicalButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Work in whole device pixels: at a scale of 1.5 a one-pixel line would
    // otherwise fall across two device pixels and blur.
    const qreal scale = painter.deviceTransform().m11();
    const qreal line = std::max<qreal>(1.0, std::floor(scale)) / scale;
    const QRectF outer(0, 0, std::floor(width() * scale) / scale,
                       std::floor(height() * scale) / scale);
    painter.fillRect(outer, colourFromBgr(backColor_));

    const bool down = isDown();
    const QRectF inner = outer.adjusted(line, line, -line, -line);
    if (down) {
        drawEdge(painter, outer, line, kDarkShadow, kHighlight);
        drawEdge(painter, inner, line, kShadow, kLight);
    } else {
        drawEdge(painter, outer, line, kHighlight, kDarkShadow);
        drawEdge(painter, inner, line, kLight, kShadow);
    }

    // The picture centred above the caption, the two together centred in the
    // face; both move down and right while the button is held down.
    QRect face = rect().adjusted(3, 3, -3, -3);
    if (down) {
        face.translate(1, 1);
    }
    const QFontMetrics metrics(font());
    const int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, face.width(), face.height()), textFlags, text()).height();
    const QSize picture = icon().isNull() ? QSize(0, 0) : iconSize();
    const int gap = icon().isNull() ? 0 : 2;
    const int top = face.top() + (face.height() - (picture.height() + gap + textHeight)) / 2;
    if (!icon().isNull()) {
        const QRect pictureRect(face.left() + (face.width() - picture.width()) / 2, top,
                                picture.width(), picture.height());
        icon().paint(&painter, pictureRect, Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    const QRect textRect(face.left(), top + picture.height() + gap, face.width(), textHeight);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(textRect, textFlags, text());

    // The dotted focus frame shows once the keyboard has moved the focus.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect.adjusted(-2, -1, 2, 1).intersected(face);
        focus.backgroundColor = colourFromBgr(backColor_);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

}  // namespace quelvar::platform
