/*
 * Checks the uninstall window and the uninstall it triggers. Each window is built around a
 * callback that receives the install folder and a status display. The tests check the window's
 * fixed, centred look, the controls placed in twips with the folder field and status line below
 * the window's bottom edge, and that the keyboard cannot change the folder. They also check that
 * one click runs the callback and then hides the window, and that status text is painted at once,
 * as plain text, without delivering queued events. The last part runs uninstallFromThisMachine
 * inside a scratch home, using small helpers that count paints, note event delivery and redirect
 * environment variables.
 */
#include "uninstall/uninstall_window.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/ui/screen_units.h"
#include "tests/unit/files/deleted_working_folder.h"
#include "uninstall/host_uninstall.h"

namespace quelvar::uninstall {

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    // The filter is installed for as long as this object lives; Qt drops a destroyed filter
    // object, so a counter made inside a callback stops counting when that callback returns.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // Returning false lets the paint reach the widget, so counting does not suppress the
        // repaint being measured.
        return false;
    }
};

// Notes whether a posted event has been delivered.
class Receiver : public QObject {
  public:
    bool delivered = false;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            delivered = true;
            // Only QEvent::User is taken as handled; every other event goes to the base class
            // unchanged.
            return true;
        }
        return QObject::event(event);
    }
};

// Points the user's home, data and settings folders at a scratch folder for
// as long as it lives.
class ScratchHome {
  public:
    ScratchHome() {
        for (const char* name : kVariables) {
            // An unset variable is kept as nullopt rather than an empty value, so the destructor
            // can unset it instead of leaving it set but empty.
            saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                             : std::nullopt);
        }
        // The data and config folders sit under the scratch home, so anything under .local/share
        // or .config lands inside the temporary folder.
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toLocal8Bit());
    }
    ~ScratchHome() {
        // saved_ was filled in the order of kVariables, so index i restores the variable it was
        // read from.
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i]) {
                qputenv(kVariables[i], *saved_[i]);
            } else {
                qunsetenv(kVariables[i]);
            }
        }
    }
    std::filesystem::path path() const { return home_.path().toStdString(); }

  private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    // The temporary folder is removed when ScratchHome is destroyed, after the destructor body has
    // already restored the environment.
    QTemporaryDir home_;
    std::vector<std::optional<QByteArray>> saved_;
};

// Creates any missing parent folders, then writes a one-byte file so the path exists as a regular
// file.
void touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

}  // namespace

class UninstallWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::installFontSubstitutes(); }

    void isACaptionlessFixedWindowCentredOnTheScreen() {
        UninstallWindow window([](const std::string&, const StatusDisplay&) {});
        QCOMPARE(window.objectName(), QStringLiteral("Form1"));
        QVERIFY(window.windowTitle().isEmpty());
        QCOMPARE(window.size(), QSize(354, 85));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(
            window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
            Qt::WindowFlags());
        QVERIFY(window.windowFlags() & Qt::WindowTitleHint);
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        // A tolerance of one pixel allows for rounding when a screen or window dimension is odd.
        QVERIFY((window.geometry().center() - centre).manhattanLength() <= 1);
    }

    void placesTheControlsWithTheFolderAndStatusOutOfSight_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("cmdDelete") << "cmdDelete" << QRect(480, 360, 4335, 495);
        QTest::newRow("txtDir") << "txtDir" << QRect(1680, 3720, 5775, 285);
        QTest::newRow("lblStatus") << "lblStatus" << QRect(1320, 2760, 5415, 375);
    }
    void placesTheControlsWithTheFolderAndStatusOutOfSight() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        UninstallWindow window([](const std::string&, const StatusDisplay&) {});
        const QWidget* control = window.findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(),
                 platform::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        // Both sides are true only for cmdDelete; for txtDir and lblStatus the left side is false,
        // so their top must be at or below the window's height, out of sight.
        QCOMPARE(control == window.findChild<QWidget*>("cmdDelete"),
                 control->geometry().top() < window.height());
    }

    void holdsTheInstallFolderAndABorderedStatusLine() {
        UninstallWindow window([](const std::string&, const StatusDisplay&) {});
        QCOMPARE(window.findChild<QLineEdit*>("txtDir")->text(),
                 QStringLiteral("C:\\Program Files\\Quelvar"));
        QCOMPARE(window.findChild<QLabel*>("lblStatus")->frameShape(), QFrame::Box);
    }

    void keepsTheFolderOutOfReachOfTheKeyboard() {
        std::vector<std::string> folders;
        UninstallWindow window(
            [&](const std::string& folder, const StatusDisplay&) { folders.push_back(folder); });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* txtDir = window.findChild<QLineEdit*>("txtDir");
        const QWidget* lblStatus = window.findChild<QLabel*>("lblStatus");

        // Keys go where the keyboard focus is, as a user's would.
        QWidget* const focused = nullptr;
        // Three Tabs forward and three back; after each one, focus must avoid the folder and
        // status, and the typed path and Backspace go to whatever holds focus.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab,
                                  Qt::Key_Backtab, Qt::Key_Backtab}) {
            QTest::keyClick(focused, key);
            QVERIFY(QApplication::focusWidget() != txtDir);
            QVERIFY(QApplication::focusWidget() != lblStatus);
            QTest::keyClicks(focused, "Z:\\tmp");
            QTest::keyClick(focused, Qt::Key_Backspace);
        }
        // Even keys sent to the field itself change nothing.
        QTest::keyClick(txtDir, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(txtDir, ".");
        QCOMPARE(txtDir->text(), QStringLiteral("C:\\Program Files\\Quelvar"));

        QTest::mouseClick(window.findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);

        // Exactly one call, carrying the field's unchanged folder, shows that none of the keys
        // above reached it.
        QCOMPARE(folders, std::vector<std::string>{"C:\\Program Files\\Quelvar"});
    }

    void showsAWhiteBevelledButtonOnBlack() {
        UninstallWindow window([](const std::string&, const StatusDisplay&) {});
        const auto* button = window.findChild<QPushButton*>("cmdDelete");
        QCOMPARE(button->text(), QStringLiteral("Uninstall Quelvar"));
        QCOMPARE(button->accessibleName(), button->text());
        QCOMPARE(button->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(button->font().pixelSize(), 13);
        QVERIFY(button->font().bold());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        const QRect face = button->geometry();
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(window.width() - 3, window.height() - 3), QColor(Qt::black));
        // Eight pixels in from the face's left edge, at mid height, clears the bevel and lands on
        // the face fill.
        QCOMPARE(shot.pixelColor(face.left() + 8, face.center().y()), QColor(Qt::white));
        // The raised edge: lit on top, in shadow at the bottom and right.
        QCOMPARE(shot.pixelColor(face.center().x(), face.top()), QColor(Qt::white));
        // Lightness below 128 means darker than mid grey: the shadowed bottom and right edges.
        QVERIFY(shot.pixelColor(face.center().x(), face.bottom()).lightness() < 128);
        QVERIFY(shot.pixelColor(face.right(), face.center().y()).lightness() < 128);
    }

    void runsTheUninstallOnTheFolderInOneClickThenCloses() {
        std::vector<std::string> folders;
        UninstallWindow window([&](const std::string& folder, const StatusDisplay&) {
            folders.push_back(folder);
            // Checked inside the callback, so the window must still be shown while the uninstall
            // runs and is hidden only after it returns.
            QVERIFY(window.isVisible());
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(window.findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);

        QCOMPARE(folders, std::vector<std::string>{"C:\\Program Files\\Quelvar"});
        QVERIFY(!window.isVisible());
    }

    void showsEachPathAtOnceWithoutLettingEventsIn() {
        Receiver receiver;
        QString shownText;
        int paintsDuringStatus = -1;
        // Both start at values that fail the final checks, so the test also fails if the callback
        // never runs.
        bool deliveredDuringRun = true;
        UninstallWindow* windowPointer = nullptr;
        UninstallWindow window([&](const std::string&, const StatusDisplay& status) {
            // windowPointer is set right after construction and used only inside the callback,
            // which runs on the click, long after it is set.
            auto* label = windowPointer->findChild<QLabel*>("lblStatus");
            PaintCounter counter(*label);
            // Posted before the status call, the event stays queued unless status processes
            // events; it must still be undelivered afterwards even though the label was painted.
            QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
            status("C:\\Program Files\\Quelvar\\Quelvar.exe");
            shownText = label->text();
            paintsDuringStatus = counter.paints;
            deliveredDuringRun = receiver.delivered;
        });
        windowPointer = &window;
        // Tall enough for the status line to be on screen and painted.
        window.setFixedSize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(window.findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);

        QCOMPARE(shownText, QStringLiteral("C:\\Program Files\\Quelvar\\Quelvar.exe"));
        QVERIFY(paintsDuringStatus >= 1);
        QVERIFY(!deliveredDuringRun);
        // Delivery now proves the event was really queued and was held back only during the
        // callback.
        QCoreApplication::processEvents();
        QVERIFY(receiver.delivered);
    }

    void showsAPathAsItIsSpelledEvenWhenItLooksLikeMarkup() {
        const std::string path = "C:\\Program Files\\Quelvar\\<b>x</b>.txt";
        QString seen;
        UninstallWindow* windowPointer = nullptr;
        UninstallWindow window([&](const std::string&, const StatusDisplay& status) {
            status(path);
            // What assistive technology reads: markup would have been taken away.
            QAccessibleInterface* label = QAccessible::queryAccessibleInterface(
                windowPointer->findChild<QLabel*>("lblStatus"));
            // The accessible name equals the raw path, so the label shows it as plain text and the
            // <b> tags are not treated as markup.
            seen = label->text(QAccessible::Name);
        });
        windowPointer = &window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(window.findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);

        QCOMPARE(seen, QString::fromStdString(path));
    }

    void removesTheInstallFolderAndTheShortcutOfThisUser_data() {
        QTest::addColumn<bool>("workingFolderGone");
        QTest::newRow("from its working folder") << false;
        QTest::newRow("after its working folder was deleted") << true;
    }
    void removesTheInstallFolderAndTheShortcutOfThisUser() {
        QFETCH(bool, workingFolderGone);
        ScratchHome home;
        // In the second row a DeletedWorkingFolder made in the scratch home is held for the rest
        // of the test; the first row runs the same steps without it.
        std::optional<platform::DeletedWorkingFolder> gone;
        if (workingFolderGone) {
            gone.emplace(home.path());
        }
        // The drive lives under XDG_DATA_HOME, which ScratchHome pointed inside the scratch
        // folder.
        const std::filesystem::path drive = home.path() / ".local/share/quelvar/drive_c";
        touch(drive / "Program Files/Quelvar/Quelvar.exe");
        touch(drive / "Program Files/Quelvar/WE1.wav");
        touch(drive / "WINDOWS/SYSTEM32/MCI32.OCX");
        touch(home.path() / "Desktop/Quelvar.lnk");
        std::vector<std::string> shown;

        uninstallFromThisMachine("C:\\Program Files\\Quelvar",
                                 [&](const std::string& path) { shown.push_back(path); });

        QVERIFY(!std::filesystem::exists(drive / "Program Files/Quelvar"));
        QVERIFY(!std::filesystem::exists(home.path() / "Desktop/Quelvar.lnk"));
        // The shared system file lies outside the install folder and must survive, while the
        // folder and this user's desktop shortcut go.
        QVERIFY(std::filesystem::exists(drive / "WINDOWS/SYSTEM32/MCI32.OCX"));
        // The last path reported is the install folder itself, shown after the files inside it.
        QCOMPARE(shown.back(), std::string("C:\\Program Files\\Quelvar"));
    }

    void closingWithoutAClickRemovesNothing() {
        int runs = 0;
        {
            // The inner scope destroys the window before the count is checked, so neither closing
            // nor destruction may run the callback.
            UninstallWindow window([&](const std::string&, const StatusDisplay&) { ++runs; });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        QCOMPARE(runs, 0);
    }
};

}  // namespace quelvar::uninstall

QTEST_MAIN(quelvar::uninstall::UninstallWindowTest)
#include "uninstall_window_test.moc"
