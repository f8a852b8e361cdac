#include "media/pictures/pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <initializer_list>

namespace quelvar::pictures {

namespace {

// Sizes in device pixels: 16 and 32 for ordinary screens, 48 and 64 for the
// same icons on screens of 1.5 and 2 device pixels per pixel.
constexpr std::initializer_list<int> kIconSides{16, 32, 48, 64};

QPixmap renderSquare(const Picture& picture, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(picture.fileName());
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, side, side));
    return pixmap;
}

}  // namespace

QIcon buttonIcon(const Picture& picture) {
    return QIcon(picture.fileName());
}

QIcon tutorWindowIcon() {
    // The small drawing is made for exactly 16 pixels; every larger image
    // comes from the 32-pixel drawing, which has the finer detail.
    QIcon icon;
    for (int side : kIconSides) {
        icon.addPixmap(
            renderSquare(side < kTutorIcon32.size.width() ? kTutorIcon16 : kTutorIcon32, side));
    }
    return icon;
}

QIcon setupWindowIcon() {
    QIcon icon;
    for (int side : kIconSides) {
        icon.addPixmap(renderSquare(kInstall, side));
    }
    return icon;
}

}  // namespace quelvar::pictures
