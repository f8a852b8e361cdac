/*
 * Checks every picture's SVG drawing: each loads at its declared size, chosen pixels show the
 * expected flag and help colours, the help picture's text panes and title bar sit where the
 * windows built on it expect, and the window and button icons come from the matching drawings.
 * render() draws a Picture through QSvgRenderer into a transparent image of its size times a
 * scale. The icon tests convert pixmaps with imageOf() to the same format and compare them pixel
 * for pixel against these renders. darkestInk() finds the colour of anti-aliased text by taking
 * the darkest pixel of an area.
 */
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include "media/pictures/pictures.h"

using quelvar::pictures::Picture;
namespace pictures = quelvar::pictures;

// Lets a Picture be put in QTest data columns and read back with QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(Picture)

namespace {

QImage render(const Picture& picture, qreal scale = 1.0) {
    // Sized in device pixels, so a 32 x 20 picture at scale 2.0 gives 64 x 40, as the button icon
    // test expects.
    QImage image(picture.size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(picture.fileName());
    {
        // The painter is scoped so that it finishes and releases the image before the image's
        // ratio is set and the image is returned.
        QPainter painter(&image);
        renderer.render(&painter, QRectF(image.rect()));
    }
    // The ratio is set after painting, so the drawing fills every device pixel while the image
    // reports its logical size.
    image.setDevicePixelRatio(scale);
    return image;
}

QImage imageOf(const QPixmap& pixmap) {
    // Brings an icon's pixmap to the format render() produces, so the two images can be compared
    // directly.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QColor kWhite(0xff, 0xff, 0xff);
const QColor kPolishRed(0xdc, 0x14, 0x3c);
const QColor kUsRed(0xb2, 0x22, 0x34);
const QColor kUsBlue(0x3c, 0x3b, 0x6e);
const QColor kHelpRed(0xd4, 0x00, 0x00);

// The darkest pixel of an area on a white ground: the text's own colour,
// since anti-aliased edges only blend it towards white.
QColor darkestInk(const QImage& image, const QRect& area) {
    // Starts from white, the ground colour, so an area without ink returns white.
    QColor darkest = Qt::white;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Only a strictly darker pixel replaces the one found so far, so among equally dark
            // pixels the first in row order is kept.
            if (colour.lightness() < darkest.lightness()) {
                darkest = colour;
            }
        }
    }
    return darkest;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void everyPictureLoadsAtItsSize_data() {
        // One row per picture, so a failure names the drawing that broke.
        QTest::addColumn<Picture>("picture");
        QTest::newRow("tutor icon 16") << pictures::kTutorIcon16;
        QTest::newRow("tutor icon 32") << pictures::kTutorIcon32;
        QTest::newRow("US flag") << pictures::kUsFlag;
        QTest::newRow("Polish flag") << pictures::kPolishFlag;
        QTest::newRow("question mark") << pictures::kQuestionMark;
        QTest::newRow("help") << pictures::kHelp;
        QTest::newRow("install") << pictures::kInstall;
        QTest::newRow("setup flags") << pictures::kSetupFlags;
    }

    void everyPictureLoadsAtItsSize() {
        QFETCH(Picture, picture);
        QSvgRenderer renderer(picture.fileName());
        // The picture's path is the failure message, so the report names the file.
        QVERIFY2(renderer.isValid(), picture.path);
        // defaultSize is the size the SVG declares for itself, which must equal the size the code
        // relies on for that picture.
        QCOMPARE(renderer.defaultSize(), picture.size);
    }

    // Probes at places that tell one flag from another, or from a flag drawn
    // upside down or behind the other.
    void picturesShowTheirColours_data() {
        QTest::addColumn<Picture>("picture");
        QTest::addColumn<QPoint>("where");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("Polish flag, top") << pictures::kPolishFlag << QPoint(16, 3) << kWhite;
        QTest::newRow("Polish flag, bottom")
            << pictures::kPolishFlag << QPoint(16, 16) << kPolishRed;
        QTest::newRow("US flag, canton") << pictures::kUsFlag << QPoint(3, 3) << kUsBlue;
        QTest::newRow("US flag, top stripe") << pictures::kUsFlag << QPoint(24, 1) << kUsRed;
        QTest::newRow("US flag, bottom stripe") << pictures::kUsFlag << QPoint(24, 18) << kUsRed;
        QTest::newRow("setup, US above") << pictures::kSetupFlags << QPoint(5, 4) << kUsBlue;
        QTest::newRow("setup, Polish white") << pictures::kSetupFlags << QPoint(16, 20) << kWhite;
        QTest::newRow("setup, Polish red") << pictures::kSetupFlags << QPoint(16, 28) << kPolishRed;
        QTest::newRow("icon 32, Polish white") << pictures::kTutorIcon32 << QPoint(25, 6) << kWhite;
        QTest::newRow("icon 32, Polish red")
            << pictures::kTutorIcon32 << QPoint(25, 15) << kPolishRed;
        QTest::newRow("icon 32, US in front") << pictures::kTutorIcon32 << QPoint(12, 14) << kUsRed;
        QTest::newRow("icon 16, Polish white") << pictures::kTutorIcon16 << QPoint(13, 3) << kWhite;
        QTest::newRow("icon 16, Polish red")
            << pictures::kTutorIcon16 << QPoint(13, 6) << kPolishRed;
        QTest::newRow("icon 16, US in front") << pictures::kTutorIcon16 << QPoint(7, 7) << kUsRed;
        QTest::newRow("question mark, ground")
            << pictures::kQuestionMark << QPoint(5, 10) << kWhite;
        QTest::newRow("question mark, dot")
            << pictures::kQuestionMark << QPoint(16, 15) << kHelpRed;
    }

    void picturesShowTheirColours() {
        QFETCH(Picture, picture);
        QFETCH(QPoint, where);
        QFETCH(QColor, expected);
        // The colours are compared exactly, so each probe must fall on a flat fill; a point on an
        // anti-aliased edge would blend and fail.
        QCOMPARE(render(picture).pixelColor(where), expected);
    }

    // The English pane is blue on white, the Polish pane dark red on white;
    // each holds several lines of text.
    void helpPanesCarryTheirTextColours() {
        const QImage help = render(pictures::kHelp);
        // The pane rectangles are in picture pixels; their corners are checked to be white ground
        // before any ink is sought inside them.
        const QRect english(8, 27, 379, 155);
        const QRect polish(8, 192, 379, 156);
        QCOMPARE(help.pixelColor(english.topLeft()), kWhite);
        QCOMPARE(help.pixelColor(polish.bottomRight()), kWhite);

        // The English pane's darkest pixel must be strongly blue with little red or green, and its
        // hex name is printed if it is not.
        const QColor blue = darkestInk(help, english);
        QVERIFY2(blue.blue() > 150 && blue.red() < 40 && blue.green() < 40,
                 qPrintable(blue.name()));
        const QColor darkRed = darkestInk(help, polish);
        // The Polish pane's darkest pixel must be dark red: red between 100 and 160, green and
        // blue both under 30.
        QVERIFY2(darkRed.red() > 100 && darkRed.red() < 160 && darkRed.green() < 30 &&
                     darkRed.blue() < 30,
                 qPrintable(darkRed.name()));
    }

    // The window's "Close" button covers 296,0 97 x 17 of the picture: the
    // title bar must lie under it and end just below it.
    void helpTitleBarLeavesRoomForClose() {
        const QImage help = render(pictures::kHelp);
        // 393,8 lies near the bar's right end, under the Close button, and must be clearly blue
        // rather than red.
        const QColor barEnd = help.pixelColor(393, 8);
        QVERIFY2(barEnd.blue() > barEnd.red() + 60, qPrintable(barEnd.name()));
        // At x = 300, rows 17 and 18 must still match the bar's colour at row 8 and rows 19 to 21
        // must not, so the bar ends two rows below the button's 17-pixel height.
        for (int y = 17; y < 22; ++y) {
            const bool bar = help.pixelColor(300, y) == help.pixelColor(300, 8);
            QCOMPARE(bar, y < 19);
        }
    }

    void tutorWindowIconUsesTheDrawingMadeForEachSize() {
        const QIcon icon = pictures::tutorWindowIcon();
        // Both sizes must be listed so the icon hands out the drawing made for each size.
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        // Asked for at ratio 1.0, so each pixmap must equal that size's drawing pixel for pixel.
        QCOMPARE(imageOf(icon.pixmap(QSize(16, 16), 1.0)), render(pictures::kTutorIcon16));
        QCOMPARE(imageOf(icon.pixmap(QSize(32, 32), 1.0)), render(pictures::kTutorIcon32));
    }

    void setupWindowIconIsTheInstallPicture() {
        const QIcon icon = pictures::setupWindowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        // Only 16 x 16 has to be listed, yet the 32 x 32 pixmap must match the install picture
        // rendered at its own size.
        QCOMPARE(imageOf(icon.pixmap(QSize(32, 32), 1.0)), render(pictures::kInstall));
    }

    // On a screen of two device pixels per pixel a button's picture is drawn
    // afresh at twice the size, not enlarged.
    void buttonIconRendersAtTheScreensScale() {
        const QPixmap pixmap = pictures::buttonIcon(pictures::kUsFlag).pixmap(QSize(32, 20), 2.0);
        // A logical 32 x 20 at ratio 2.0 gives a pixmap of 64 x 40 device pixels.
        QCOMPARE(pixmap.size(), QSize(64, 40));
        QCOMPARE(imageOf(pixmap), render(pictures::kUsFlag, 2.0));
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
