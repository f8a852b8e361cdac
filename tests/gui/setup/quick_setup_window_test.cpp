/*
 * Drives the quick setup window through whole runs on a scratch drive. WindowRig writes a complete
 * media, creates the desktop folder and builds the window over a file system on that drive,
 * recording programs, a test shell and a fake clock, and it counts the window's ended signals. The
 * fake clock's onWait hook is where each test acts in the middle of a run: it fires at every
 * pause, so tests read the step labels there, grab the window, click again or close it. Afterwards
 * the tests check what the run left behind through installed(), the drive, the shell and the count
 * of ended signals.
 */
#include "setup/quick_setup_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "platform/errors/fatal_error.h"
#include "platform/files/posix_file_system.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/screen_units.h"
#include "tests/unit/setup/setup_test_support.h"

namespace quelvar::setup {

namespace {

namespace fs = std::filesystem;

// These are Windows-style paths, which drive.host() maps into the scratch drive.
constexpr const char* kMedia = "C:\\media";
constexpr const char* kDesktop = "C:\\Users\\ann\\Desktop";

// The window on a scratch drive with a complete media, a desktop and the
// platform's stand-ins.
struct WindowRig {
    WindowRig() {
        testing::writeMedia(drive, kMedia);
        fs::create_directories(drive.host(kDesktop));
        // Connected in the constructor, before any test clicks, so every ended signal of a run is
        // counted.
        QObject::connect(&window, &QuickSetupWindow::ended, [this] { ++ended; });
    }

    template <typename Widget>
    Widget* control(const char* name) {
        // Finds a child by object name and returns null if there is none, which the tests then
        // check or dereference.
        return window.findChild<Widget*>(QString::fromLatin1(name));
    }
    QPushButton* button() { return control<QPushButton>("Command1"); }
    QLabel* label(int number) {
        // Label1 holds the step number, Label2 the word between, and Label3 the total, as the run
        // tests read them.
        return control<QLabel>(QStringLiteral("Label%1").arg(number).toLatin1().constData());
    }
    QString step() { return label(1)->text(); }

    void showAndClick() {
        window.show();
        // The click is sent only once the window is exposed, so the run starts from a window that
        // is already shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(button(), Qt::LeftButton);
    }

    bool installed(int step) {
        // Looks up the manifest entry for a step and asks whether its file is on the drive; a step
        // with no entry counts as not installed.
        for (const ManifestEntry& entry : InstallManifest()) {
            if (entry.step == step) {
                return testing::installed(drive, entry);
            }
        }
        return false;
    }

    platform::TempDrive drive;
    // Asks the drive for its roots each time it is called; because members are built in
    // declaration order, the drive already exists when this is set up.
    platform::PosixFileSystem files{[this] { return drive.roots(); }};
    testing::RecordingPrograms programs;
    testing::TestShell shell{drive.roots(), kDesktop};
    testing::FakeClock clock;
    // Declared after every service it is handed, so the file system, programs, shell and clock
    // exist before the window is built with the media at kMedia.
    QuickSetupWindow window{{files, programs, shell, clock}, kMedia};
    int ended = 0;
};

// Whether some pixel of an area matches.
bool anyPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Stops at the first pixel that matches; bottom() and right() are inclusive, so every
            // pixel of the rectangle is tried.
            if (match(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

bool yellow(QColor c) {
    // Bright red and green with little blue, a range wide enough to take in blended text pixels.
    return c.red() > 200 && c.green() > 200 && c.blue() < 90;
}
bool darkRed(QColor c) {
    // Only exactly 128,0,0 counts, the colour the tests expect as the window's ground.
    return c == QColor(128, 0, 0);
}

}  // namespace

class QuickSetupWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Font substitutes are installed once, before any test builds a window.
    void initTestCase() { platform::installFontSubstitutes(); }
    // Clears any fatal-error handler a test has set, so the next test starts without it.
    void cleanup() { platform::setFatalErrorHandler({}); }

    void controlsSitWhereTheyBelong_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Command1") << "Command1" << QRect(48, 24, 337, 41);
        QTest::newRow("Picture1") << "Picture1" << QRect(8, 27, 32, 32);
        QTest::newRow("Picture2") << "Picture2" << QRect(390, 27, 32, 32);
        // The working boxes lie below the bottom edge, at 91 pixels.
        QTest::newRow("Text1") << "Text1" << QRect(24, 400, 369, 25);
        QTest::newRow("TxtSrc") << "TxtSrc" << QRect(232, 256, 161, 19);
        QTest::newRow("TxtDest") << "TxtDest" << QRect(40, 256, 161, 19);
    }
    void controlsSitWhereTheyBelong() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        WindowRig rig;
        // The search covers the whole child tree, so each row's name must match an object name set
        // in the window.
        auto* widget = rig.window.findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->geometry(), geometry);
    }

    void theWindowAndItsStepLineLookAsTheyShould() {
        WindowRig rig;
        QCOMPARE(rig.window.objectName(), QStringLiteral("Form1"));
        QCOMPARE(rig.window.windowTitle(), QStringLiteral("   Quelvar Quick Setup"));
        QVERIFY(!rig.window.windowIcon().isNull());
        QCOMPARE(rig.window.size(), QSize(429, 91));
        // The window is centred on its screen as soon as it is built, before it is shown.
        QCOMPARE(rig.window.geometry().center(), rig.window.screen()->geometry().center());
        QCOMPARE(rig.button()->text(), QStringLiteral("Run Quick Setup"));
        QCOMPARE(rig.button()->accessibleName(), QStringLiteral("Run Quick Setup"));
        QCOMPARE(rig.button()->font().pixelSize(), 16);
        QVERIFY(rig.button()->font().bold());
        QCOMPARE(rig.control<QLineEdit>("Text1")->text(), QStringLiteral("Text1"));
        QVERIFY(!rig.control<QLineEdit>("TxtSrc")->isEnabled());
        QVERIFY(!rig.control<QLineEdit>("TxtDest")->isEnabled());
        // The labels sit along y = 72 at x 168, 200 and 232, and each stays hidden until a run
        // starts.
        const QPoint labels[] = {{168, 72}, {200, 72}, {232, 72}};
        for (int number = 1; number <= 3; ++number) {
            QCOMPARE(rig.label(number)->pos(), labels[number - 1]);
            QVERIFY(rig.label(number)->isHidden());
        }

        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        const QImage idle = rig.window.grab().toImage();
        // While idle the window's ground at 2,2 is dark red, the button face is white, and no
        // yellow appears anywhere.
        QVERIFY(darkRed(idle.pixelColor(2, 2)));
        QCOMPARE(idle.pixelColor(rig.button()->geometry().topLeft() + QPoint(8, 8)),
                 QColor(Qt::white));
        QVERIFY(!anyPixel(idle, idle.rect(), yellow));
        const QRect arrow = rig.control<platform::PictureBox>("Picture1")->geometry();
        // The left picture must contain some green and the right one strong red in its bottom four
        // rows.
        QVERIFY(anyPixel(idle, arrow, [](QColor c) { return c.green() > 150 && c.red() < 100; }));
        const QRect flags = rig.control<platform::PictureBox>("Picture2")->geometry();
        const QRect polishRed(flags.left(), flags.bottom() - 3, flags.width(), 4);
        QVERIFY(
            anyPixel(idle, polishRed, [](QColor c) { return c.red() > 180 && c.green() < 80; }));

        QImage running;
        // The grab is taken during the pause at step 22, while the labels are shown with text,
        // because the window is hidden once the run ends.
        rig.clock.onWait = [&] {
            if (rig.step() == QLatin1String("22")) {
                running = rig.window.grab().toImage();
            }
        };
        QTest::mouseClick(rig.button(), Qt::LeftButton);

        // Yellow text on the window's own dark red, each label as wide as
        // its text.
        QCOMPARE(rig.label(2)->text(), QStringLiteral("of"));
        QCOMPARE(rig.label(3)->text(), QStringLiteral("149"));
        for (int number = 1; number <= 3; ++number) {
            QLabel* label = rig.label(number);
            // Each label must have been resized to its size hint after its text changed.
            QCOMPARE(label->size(), label->sizeHint());
            QVERIFY(anyPixel(running, label->geometry(), yellow));
            QVERIFY(anyPixel(running, label->geometry(), darkRed));
        }
    }

    void theUserCannotTypeIntoTheWorkingBoxes() {
        WindowRig rig;
        const char* const names[] = {"Text1", "TxtSrc", "TxtDest"};
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        rig.window.activateWindow();

        // Four tabs move focus among whatever can take it; none of those widgets may be a working
        // box, and text typed at the focus must not reach the boxes.
        for (int press = 0; press < 4; ++press) {
            QTest::keyClick(&rig.window, Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            for (const char* name : names) {
                QVERIFY2(focus != rig.control<QLineEdit>(name), name);
            }
            // When nothing holds focus, the keys go to the window itself.
            QTest::keyClicks(focus != nullptr ? focus : &rig.window, QStringLiteral("typed"));
        }
        // Made tall enough, the window shows them; a click does not reach
        // them either, nor do keys sent to them directly.
        rig.window.resize(rig.window.width(), 450);
        for (const char* name : names) {
            QLineEdit* box = rig.control<QLineEdit>(name);
            QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY2(QApplication::focusWidget() != box, name);
            QTest::keyClicks(box, QStringLiteral("typed"));
        }
        // Text1 keeps its initial text and the other two stay empty, so no tab, click or direct
        // key changed them.
        QCOMPARE(rig.control<QLineEdit>("Text1")->text(), QStringLiteral("Text1"));
        QCOMPARE(rig.control<QLineEdit>("TxtSrc")->text(), QString());
        QCOMPARE(rig.control<QLineEdit>("TxtDest")->text(), QString());
    }

    void aRunShowsTheStepLineAndCaptionAtEachPauseThenEnds() {
        WindowRig rig;
        QStringList seen;
        rig.clock.onWait = [&] {
            // Each pause records its length in seconds, the three step labels, whether the labels
            // are shown, and the button's caption.
            seen << QStringLiteral("%1 s at %2 %3 %4 (%5) %6")
                        .arg(rig.clock.waits().back())
                        .arg(rig.step(), rig.label(2)->text(), rig.label(3)->text(),
                             rig.label(1)->isVisible() && rig.label(3)->isVisible()
                                 ? QStringLiteral("shown")
                                 : QStringLiteral("hidden"),
                             rig.button()->text());
        };

        rig.showAndClick();

        // Six pauses while copying, a short first one at step 3 and one second at each of 22, 54,
        // 86, 112 and 136, then 10 and 5 seconds at 149.
        QCOMPARE(seen, QStringList({
                           "0.1 s at 3 of 149 (shown) Copying Files",
                           "1 s at 22 of 149 (shown) Copying Files",
                           "1 s at 54 of 149 (shown) Copying Files",
                           "1 s at 86 of 149 (shown) Copying Files",
                           "1 s at 112 of 149 (shown) Copying Files",
                           "1 s at 136 of 149 (shown) Copying Files",
                           "10 s at 149 of 149 (shown) Finishing",
                           "5 s at 149 of 149 (shown) Finishing",
                       }));
        QCOMPARE(rig.button()->accessibleName(), QStringLiteral("Finishing"));
        // The working boxes keep the last values the run set: the desktop path and the last file's
        // source and destination.
        QCOMPARE(rig.control<QLineEdit>("Text1")->text(), QString::fromLatin1(kDesktop));
        QCOMPARE(rig.control<QLineEdit>("TxtSrc")->text(),
                 QStringLiteral("C:\\media\\Files\\WP12_6.wav"));
        QCOMPARE(rig.control<QLineEdit>("TxtDest")->text(),
                 QStringLiteral("C:\\Program Files\\Quelvar\\WP12_6.wav"));
        // After a full run the manifest's step 148 must be on the drive, and the window must be
        // hidden with ended emitted once.
        QVERIFY(rig.installed(148));
        QVERIFY(!rig.window.isVisible());
        QCOMPARE(rig.ended, 1);
    }

    void aSecondClickDuringARunIsIgnored() {
        WindowRig rig;
        rig.clock.onWait = [&] {
            // Clicks again only during the first pause; the run must still start one program, make
            // all eight pauses and end once.
            if (rig.clock.waits().size() == 1) {
                QTest::mouseClick(rig.button(), Qt::LeftButton);
            }
        };

        rig.showAndClick();

        QCOMPARE(rig.programs.started.size(), std::size_t{1});
        QCOMPARE(rig.clock.waits().size(), std::size_t{8});
        QCOMPARE(rig.ended, 1);
    }

    void closingTheWindowDuringAPauseStopsTheRun() {
        WindowRig rig;
        rig.clock.onWait = [&] {
            // Closing right inside the pause at step 54 stops the run before that step installs:
            // 53 is on the drive, 54 is not, and only three pauses happened.
            if (rig.step() == QLatin1String("54")) {
                rig.window.close();
            }
        };

        rig.showAndClick();

        QCOMPARE(rig.ended, 1);
        QVERIFY(!rig.window.isVisible());
        QCOMPARE(rig.step(), QStringLiteral("54"));
        QCOMPARE(rig.clock.waits().size(), std::size_t{3});
        QVERIFY(rig.installed(53));
        QVERIFY(!rig.installed(54));
    }

    void closingTheWindowDuringACopyStopsItBetweenBlocks() {
        WindowRig rig;
        rig.clock.onWait = [&] {
            if (rig.step() == QLatin1String("22")) {
                // The close is posted instead of called, so it is handled only when the run next
                // lets events run, not inside this pause.
                QTimer::singleShot(0, &rig.window, &QWidget::close);
            }
        };

        rig.showAndClick();

        QCOMPARE(rig.ended, 1);
        QVERIFY(rig.installed(21));
        const std::string program = "C:\\Program Files\\Quelvar\\Quelvar.exe";
        QVERIFY(!rig.drive.exists(program));
        // Neither the finished program nor its .partial copy may remain, and the shell has saved
        // nothing.
        QVERIFY(!rig.drive.exists(program + ".partial"));
        QVERIFY(rig.shell.saved.empty());
    }

    void aFailureEndsTheRunInTheErrorBox() {
        WindowRig rig;
        QStringList reported;
        platform::setFatalErrorHandler(
            [&](const QString& title, const QString& text) { reported << title << text; });
        rig.programs.onRegister = [](const std::string& name) {
            // Registering MCI32.OCX throws, so the run fails at that step with this message.
            if (name == "MCI32.OCX") {
                throw std::runtime_error("Could not load the control 'MCI32.OCX': it is missing.");
            }
        };

        rig.showAndClick();

        QCOMPARE(reported, QStringList({QCoreApplication::applicationName(),
                                        "Could not load the control 'MCI32.OCX': it is missing."}));
        // The run stops with step 2 shown and installed, and ended is not emitted.
        QCOMPARE(rig.step(), QStringLiteral("2"));
        QVERIFY(rig.installed(2));
        QCOMPARE(rig.ended, 0);
    }

    void closingTheWindowBeforeARunInstallsNothing() {
        WindowRig rig;
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));

        rig.window.close();

        // Closing before any click starts no program and creates no install folder.
        QVERIFY(rig.programs.started.empty());
        QVERIFY(!rig.drive.exists("C:\\Program Files\\Quelvar"));
        QVERIFY(!rig.installed(1));
    }
};

}  // namespace quelvar::setup

QTEST_MAIN(quelvar::setup::QuickSetupWindowTest)
#include "quick_setup_window_test.moc"
