#include "platform/ui/picture_box.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>

namespace quelvar::platform {

PictureBox::PictureBox(const QString& fileName, QWidget* parent)
    : QFrame(parent), renderer_(new QSvgRenderer(fileName, this)), clientArea_(new QWidget(this)) {
    if (renderer_->isValid()) {
        pictureSize_ = renderer_->defaultSize();
    } else {
        qWarning().noquote() << QStringLiteral(
                                    "Cannot show the picture \"%1\": the file is missing or is "
                                    "not an SVG drawing.")
                                    .arg(fileName);
    }
    setFrameStyle(QFrame::NoFrame);
    fitToPicture();
}

void PictureBox::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    // The sunken edge of two lines that such boxes have always had.
    setFrameStyle(style == BorderStyle::FixedSingle ? (QFrame::WinPanel | QFrame::Sunken)
                                                    : QFrame::NoFrame);
    fitToPicture();
}

void PictureBox::setBackgroundColour(const QColor& colour) {
    background_ = colour;
    update();
}

void PictureBox::fitToPicture() {
    const int border = frameWidth();
    setFixedSize(pictureSize_ + QSize(2 * border, 2 * border));
    clientArea_->setGeometry(QRect(QPoint(border, border), pictureSize_));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRectF picture(contentsRect());
    if (background_.isValid()) {
        painter.fillRect(picture, background_);
    }
    // Drawn through the painter's own scale, so the vector drawing is
    // rasterised at the device's pixels rather than enlarged from a bitmap.
    if (renderer_->isValid()) {
        renderer_->render(&painter, picture);
    }
}

}  // namespace quelvar::platform
