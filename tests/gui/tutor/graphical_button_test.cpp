/*
 * Renders GraphicalButton into images and checks its pixels: the four bevel colours as whole rows
 * of device pixels at several scales, the sunken bevel while the button is held, a changed back
 * colour, the picture centred above the caption, and the accessible name and role. shown renders
 * at a given pixel density, and rowColours reduces one row to its distinct colours, so a one-entry
 * list means a flat row.
 */
#include <QAccessible>
#include <QPixmap>
#include <QTest>

#include "platform/ui/graphical_button.h"

using quelvar::platform::GraphicalButton;

namespace {

const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kLight(0xDF, 0xDF, 0xDF);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDarkShadow(0x40, 0x40, 0x40);
// Back colours are passed in BGR order, so 0x000000FF puts 0xFF in the red byte and paints this
// red.
const QColor kRed(0xFF, 0x00, 0x00);

// What the button shows on a screen of the given density.
QImage shown(GraphicalButton& button, qreal devicePixelRatio) {
    // The image is the button size times the ratio; at 1.25, 153x25 becomes 191x31.
    QImage image(button.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A transparent start means any pixel left unpainted does not match a bevel colour.
    image.fill(Qt::transparent);
    button.render(&image);
    return image;
}

// The colours of one row of device pixels, away from the corners.
QList<QColor> rowColours(const QImage& image, int y) {
    QList<QColor> colours;
    // Only the middle half of the row is read, skipping the ends where the vertical bevel lines
    // cross it; at width 153 that is x = 38 to 114.
    for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
        // Each colour is kept once, in the order first seen.
        if (!colours.contains(image.pixelColor(x, y))) {
            colours << image.pixelColor(x, y);
        }
    }
    return colours;
}

}  // namespace

class GraphicalButtonTest : public QObject {
    Q_OBJECT

  private slots:
    // Each bevel line is a whole number of device pixels at any scale, so
    // no row is a blend of two colours.
    void bevelIsSharpAtAnyScale_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("line");  // device pixels per bevel line
        QTest::newRow("1") << 1.0 << 1;
        // By this table, fractional scales keep one device pixel per line.
        QTest::newRow("1.25") << 1.25 << 1;
        QTest::newRow("1.5") << 1.5 << 1;
        QTest::newRow("2") << 2.0 << 2;
        QTest::newRow("3") << 3.0 << 3;
    }

    void bevelIsSharpAtAnyScale() {
        QFETCH(qreal, scale);
        QFETCH(int, line);
        GraphicalButton button(QString(), 0x000000FF);
        button.resize(153, 25);
        const QImage image = shown(button, scale);
        // The last device row; at 1.25 this is 25 * 1.25 = 31.25, cut to 31, minus 1, giving row
        // 30.
        const int bottom = static_cast<int>(25 * scale) - 1;
        // From the top, the outer line is highlight and the inner line light; from the bottom, the
        // outer line is dark shadow and the inner line shadow. Each band is line rows deep.
        for (int y = 0; y < line; ++y) {
            QCOMPARE(rowColours(image, y), QList<QColor>{kHighlight});
            QCOMPARE(rowColours(image, line + y), QList<QColor>{kLight});
            QCOMPARE(rowColours(image, bottom - y), QList<QColor>{kDarkShadow});
            QCOMPARE(rowColours(image, bottom - line - y), QList<QColor>{kShadow});
        }
        // The first row past the two top lines is the face.
        QCOMPARE(rowColours(image, 2 * line), QList<QColor>{kRed});
    }

    void sinksWhileHeldDown() {
        GraphicalButton button(QString(), 0x000000FF);
        button.resize(153, 25);
        // Held down, the bevel turns over: dark shadow at the top row and highlight at the bottom
        // row, 24 of 25.
        button.setDown(true);
        const QImage image = shown(button, 1.0);
        QCOMPARE(rowColours(image, 0), QList<QColor>{kDarkShadow});
        QCOMPARE(rowColours(image, 24), QList<QColor>{kHighlight});
    }

    void backColorCanChange() {
        GraphicalButton button(QString(), 0x00FFFFFF);
        button.resize(100, 40);
        button.setBackColor(0x000000FF);
        // The stored value comes back as given, and the face at the centre is painted with it.
        QCOMPARE(button.backColor(), 0x000000FFu);
        QCOMPARE(shown(button, 1.0).pixelColor(50, 20), kRed);
    }

    // The picture stands centred above the caption, the two together
    // centred in the face.
    void pictureStandsAboveTheCaption() {
        GraphicalButton button(QStringLiteral("WWWW"), 0x00FFFFFF);
        button.resize(249, 49);
        QPixmap green(32, 20);
        green.fill(Qt::green);
        button.setIcon(QIcon(green));
        button.setIconSize(QSize(32, 20));
        const QImage image = shown(button, 1.0);

        QRect picture, caption;
        // Skips a 2-pixel border, the bevel's depth at scale 1. Green pixels grow the picture's
        // bounding box and dark pixels grow the caption's, as unions of 1x1 rectangles.
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = 2; x < image.width() - 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == QColor(Qt::green)) {
                    picture |= QRect(x, y, 1, 1);
                } else if (c.lightness() < 128) {
                    caption |= QRect(x, y, 1, 1);
                }
            }
        }
        // The picture is drawn at its full icon size, unscaled.
        QCOMPARE(picture.size(), QSize(32, 20));
        QVERIFY(!caption.isEmpty());
        QVERIFY(picture.bottom() < caption.top());
        QVERIFY(qAbs(picture.center().x() - image.width() / 2) <= 1);
        QVERIFY(qAbs(caption.center().x() - image.width() / 2) <= 2);
        // The midpoint of the picture's top and the caption's bottom lies within 2 pixels of the
        // middle row, so the pair is centred as one block.
        QVERIFY(qAbs((picture.top() + caption.bottom()) / 2 - image.height() / 2) <= 2);
    }

    void accessibleNameIsTheCaption() {
        GraphicalButton button(QStringLiteral("Help/Pomoc"), 0x00FFFFFF);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(face != nullptr);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Help/Pomoc"));
        QCOMPARE(face->role(), QAccessible::Button);
    }
};

QTEST_MAIN(GraphicalButtonTest)
#include "graphical_button_test.moc"
