/*
 * Checks how PictureBox fits its SVG picture: it takes its size from the picture, a border grows
 * the box without moving the client area's origin, the vector is drawn afresh at each device pixel
 * ratio, the background shows through transparent parts, and an unreadable file produces a warning
 * that names it. initTestCase writes the half-pixel-edge drawing into a temporary directory that
 * lives as long as the test object, and later tests load it by path. shown() renders the box into
 * an image of a chosen density so that tests can count or probe its colours.
 */
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "media/pictures/pictures.h"
#include "platform/ui/picture_box.h"

using quelvar::platform::PictureBox;
namespace pictures = quelvar::pictures;

namespace {

// Black up to x = 3.5, white beyond: at one device pixel per pixel column 3
// must blend to grey; at two, the edge falls between device pixels 6 and 7.
constexpr char kHalfPixelEdge[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4" viewBox="0 0 8 4">)"
    R"(<rect width="8" height="4" fill="#ffffff"/>)"
    R"(<rect width="3.5" height="4" fill="#000000"/></svg>)";

// What the box shows on a screen of the given density, as grab() takes it.
QImage shown(PictureBox& box, qreal devicePixelRatio) {
    // The image is made in device pixels, the box size times the ratio, and then given that ratio,
    // so render() paints in logical coordinates scaled up; the 8 x 4 edge picture at 2.0 gives 16
    // x 8.
    QImage image(box.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels, so it is cleared to transparent before the box
    // paints over it.
    image.fill(Qt::transparent);
    box.render(&image);
    return image;
}

// Gathers each distinct pixel value once, so the set's size counts black, white and any blended
// grey.
QSet<QRgb> colours(const QImage& image) {
    QSet<QRgb> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            found.insert(image.pixel(x, y));
        }
    }
    return found;
}

}  // namespace

class PictureBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // A QTest directory can fail to be created; every later test depends on the edge file
        // written here.
        QVERIFY(fixtures_.isValid());
        QFile file(fixtures_.filePath("edge.svg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file closes when it goes out of scope at the end of this function, so the drawing is
        // on disk before any test opens it.
        file.write(kHalfPixelEdge);
    }

    void takesItsSizeFromThePicture() {
        PictureBox box(pictures::kHelp.fileName());
        QCOMPARE(box.pictureSize(), pictures::kHelp.size);
        // With no border style set, the box is exactly the picture's 395 x 356, and the client
        // area covers it from the origin.
        QCOMPARE(box.size(), QSize(395, 356));
        QCOMPARE(box.clientArea()->geometry(), QRect(0, 0, 395, 356));
    }

    // The border adds two pixels all round; widgets on the picture still
    // count from the picture's corner.
    void borderGrowsTheBoxAndKeepsThePicturesOrigin() {
        PictureBox box(pictures::kHelp.fileName());
        box.setBorderStyle(PictureBox::BorderStyle::FixedSingle);
        // 395 + 2 + 2 = 399 and 356 + 2 + 2 = 360.
        QCOMPARE(box.size(), QSize(399, 360));

        QPushButton close("Close", box.clientArea());
        close.setGeometry(296, 0, 97, 17);
        // The button's corner at 296,0 in the client area maps to 298,2 in the box, moved by the
        // 2-pixel border.
        QCOMPARE(close.mapTo(&box, QPoint(0, 0)), QPoint(298, 2));

        // Removing the border must shrink the box back and return the client area to the box's
        // corner.
        box.setBorderStyle(PictureBox::BorderStyle::None);
        QCOMPARE(box.size(), QSize(395, 356));
        QCOMPARE(close.mapTo(&box, QPoint(0, 0)), QPoint(296, 0));
    }

    void drawsTheVectorAtTheScreensDensity() {
        PictureBox box(fixtures_.filePath("edge.svg"));

        const QImage single = shown(box, 1.0);
        QCOMPARE(single.size(), QSize(8, 4));
        // Black, white, and the grey of column 3, which the edge at 3.5 covers by half.
        QCOMPARE(colours(single).size(), 3);  // the blended column proves the half pixel

        const QImage twice = shown(box, 2.0);
        QCOMPARE(twice.size(), QSize(16, 8));
        // At ratio 2 the edge at 3.5 falls at device x = 7, exactly between two pixels, so no grey
        // appears.
        QCOMPARE(colours(twice), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        QCOMPARE(twice.pixel(6, 5), qRgb(0, 0, 0));
        QCOMPARE(twice.pixel(7, 5), qRgb(255, 255, 255));
    }

    void backgroundShowsWhereThePictureIsTransparent() {
        PictureBox box(pictures::kSetupFlags.fileName());
        const QColor darkRed(0x80, 0, 0);
        box.setBackgroundColour(darkRed);
        const QImage image = shown(box, 1.0);
        // The corner pixel must let the dark red background through, while 16,20 lies in the
        // picture's own white.
        QCOMPARE(image.pixelColor(0, 0), darkRed);
        QCOMPARE(image.pixelColor(16, 20), QColor(Qt::white));
    }

    void unreadablePictureIsNamedInTheWarning() {
        const QString missing = fixtures_.filePath("missing.svg");
        // The expected warning is registered before the box is built, because the constructor
        // prints it; QTest fails the test if the message never appears.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("Cannot show the picture \"%1\": the file "
                                                       "is missing or is not an SVG drawing.")
                                            .arg(missing)));
        PictureBox box(missing);
        // An unreadable file leaves the picture size empty instead of throwing.
        QVERIFY(box.pictureSize().isEmpty());
    }

  private:
    // Deleted together with its contents when the test object is destroyed, after every test has
    // run.
    QTemporaryDir fixtures_;
};

QTEST_MAIN(PictureBoxTest)
#include "picture_box_test.moc"
