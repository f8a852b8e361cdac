/*
 * Checks Form1, the main window: each control's container and place in twips, the caption, size,
 * icon and colours, the tab order, and the look of the buttons and lines. It also covers start-up
 * from an InstalledProgram, including glyph files that fail to load, and how the help picture
 * covers controls. Each test builds its own Form1. Only tests that need the glyphs or a shown
 * window open it from a temporary installed folder. cleanup clears the fatal error handler that
 * the glyph failure test replaces.
 */
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <optional>

#include "platform/errors/fatal_error.h"
#include "platform/ui/graphical_button.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box_widget.h"
#include "platform/ui/screen_units.h"
#include "tests/gui/tutor/installed_program.h"
#include "tutor/main_window.h"

using quelvar::platform::GraphicalButton;
using quelvar::platform::PictureBox;
using quelvar::platform::RichTextBoxWidget;
using quelvar::platform::twipsRect;
using quelvar::tutor::Form1;
using quelvar::tutor::PhraseCatalogue;
using quelvar::tutor::testing::InstalledProgram;

namespace {

// The nearest named container: the window, a frame or the picture box.
QString containerOf(const QWidget& widget) {
    // Unnamed parents are skipped; a widget with no named ancestor gives an empty string.
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty()) {
            return parent->objectName();
        }
    }
    return {};
}

// Stops the run with the control's name when no such child exists, so a renamed control is
// reported by name.
template <typename Widget = QWidget>
Widget& control(Form1& form, const QString& name) {
    auto* widget = form.findChild<Widget*>(name);
    if (widget == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return *widget;
}

// Clicks the middle of a control as a user does: through the window, so the
// click goes to whatever lies on top at that point.
void clickThroughWindow(Form1& form, const QWidget& target) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      target.mapTo(&form, target.rect().center()));
}

// Empty when the widget has no accessible interface.
QString accessibleName(QWidget& widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// Every control of the window with its container and its place in twips.
struct Place {
    QString name;
    QString container;
    QRect twips;  // left, top, width, height
};

// The fixed controls, then the generated topic grids and glyph boxes, in twips.
std::vector<Place> everyPlace() {
    std::vector<Place> places{
        {"Frame4", "Form1", {120, 0, 10335, 1140}},
        {"Command1", "Frame4", {120, 240, 3735, 735}},
        {"Command2", "Frame4", {3960, 240, 3735, 735}},
        {"Command3", "Frame4", {7800, 240, 2415, 735}},
        {"Frame1", "Form1", {120, 1200, 10335, 1155}},
        {"Text1", "Frame1", {120, 240, 10095, 285}},
        {"Text2", "Frame1", {120, 690, 10095, 285}},
        {"Frame2", "Form1", {120, 2400, 10335, 2000}},
        {"Frame3", "Form1", {120, 4440, 10335, 2000}},
        {"Picture1", "Form1", {2640, 240, 5985, 5400}},
        {"Command6", "Picture1", {4440, 0, 1455, 255}},
        {"TT", "Form1", {12000, 1080, 375, 375}},
        {"Text4", "Form1", {1080, 6960, 10095, 285}},
        {"Text5", "Form1", {1080, 7320, 10095, 285}},
        {"MM1", "Form1", {240, 11280, 3735, 615}},
        {"MM2", "Form1", {5040, 11280, 3540, 615}},
    };
    // The twelve topic buttons fill four columns of three. Index i goes to column i / 3 and row i
    // % 3, so Command4(4) is at left 2760, top 840. Both frames use the same places.
    const int columnLefts[] = {240, 2760, 5280, 7800};
    const int rowTops[] = {240, 840, 1440};
    for (int i = 0; i < 12; ++i) {
        const QRect place(columnLefts[i / 3], rowTops[i % 3], 2295, 375);
        places.push_back({QStringLiteral("Command4(%1)").arg(i), "Frame2", place});
        places.push_back({QStringLiteral("Command5(%1)").arg(i), "Frame3", place});
    }
    // Digit d names T<d> on the top row and T<dd> on the row below, both at the same left; d = 5
    // gives T5 and T55 at left 12120.
    const int glyphLefts[] = {10680, 11040, 11400, 11760, 12120, 12480, 12840, 13200, 13560};
    for (int d = 1; d <= 9; ++d) {
        places.push_back(
            {QStringLiteral("T%1").arg(d), "Form1", {glyphLefts[d - 1], 120, 375, 375}});
        places.push_back(
            {QStringLiteral("T%1%1").arg(d), "Form1", {glyphLefts[d - 1], 480, 375, 375}});
    }
    return places;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quelvar::platform::installFontSubstitutes(); }

    void cleanup() { quelvar::platform::setFatalErrorHandler({}); }

    void everyControlStandsAtItsPlace_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("twips");
        for (const Place& place : everyPlace()) {
            // The row tag is the control's name, which the test reads back through currentDataTag.
            QTest::newRow(qPrintable(place.name)) << place.container << place.twips;
        }
    }

    void everyControlStandsAtItsPlace() {
        QFETCH(QString, container);
        QFETCH(QRect, twips);
        Form1 form;
        const QWidget& widget = control(form, QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(containerOf(widget), container);
        // Both sides go through twipsRect, so the check holds at any twip-to-pixel scale.
        QCOMPARE(widget.geometry(),
                 twipsRect(twips.left(), twips.top(), twips.width(), twips.height()));
    }

    void windowHasItsCaptionSizeAndIcon() {
        Form1 form;
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(form.windowTitle(), QStringLiteral("QUELVAR                 ZAFRENKO"));
        QCOMPARE(form.size(), QSize(704, 436));
        const QList<QSize> iconSizes = form.windowIcon().availableSizes();
        QVERIFY(iconSizes.contains(QSize(16, 16)));
        QVERIFY(iconSizes.contains(QSize(32, 32)));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    }

    // The worker controls lie beyond the right and bottom edges; enlarging
    // the window brings them into view and moves nothing.
    void enlargingMovesNothingAndShowsTheWorkers() {
        InstalledProgram program;
        Form1 form;
        QVERIFY(form.open(program.location()));
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList workers{"T1", "T99", "TT", "Text4", "Text5", "MM1", "MM2"};
        for (const QString& name : workers) {
            // An empty visible region means no part of the control is showing inside the window at
            // its first size.
            QVERIFY2(control(form, name).visibleRegion().isEmpty(), qPrintable(name));
        }

        // The new size is taken exactly, and every place is checked again after the resize.
        form.resize(1000, 900);
        QCOMPARE(form.size(), QSize(1000, 900));
        for (const Place& place : everyPlace()) {
            const QRect& t = place.twips;
            QCOMPARE(control(form, place.name).geometry(),
                     twipsRect(t.left(), t.top(), t.width(), t.height()));
        }
        for (const QString& name : workers) {
            QVERIFY2(!control(form, name).visibleRegion().isEmpty(), qPrintable(name));
        }
    }

    // Tab visits the buttons and the two lines, never the worker boxes
    // beyond the edges.
    void tabVisitsOnlyTheControlsTheUserWorksWith() {
        InstalledProgram program;
        Form1 form;
        QVERIFY(form.open(program.location()));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        control(form, "Command1").setFocus();
        QStringList visited;
        // Stops when Tab brings the focus back to a widget already visited, that is, when the
        // cycle has closed.
        while (!visited.contains(QApplication::focusWidget()->objectName())) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList expected{"Command1", "Command2", "Command3", "Text1", "Text2"};
        for (int i = 0; i < 12; ++i) {
            expected << QStringLiteral("Command4(%1)").arg(i);
        }
        for (int i = 0; i < 12; ++i) {
            expected << QStringLiteral("Command5(%1)").arg(i);
        }
        // The order and the membership must both match, so a worker box in the cycle would fail
        // here.
        QCOMPARE(visited, expected);
    }

    void buttonsHaveTheirLook_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QSize>("pictureSize");
        const QColor white(255, 255, 255);
        const QColor red(255, 0, 0);
        QTest::newRow("Command1") << "Say it in English/Powiedz po Angielsku" << white
                                  << QSize(32, 20);
        QTest::newRow("Command2") << "Powiedz po Polsku/Say it in Polish" << white << QSize(32, 20);
        QTest::newRow("Command3") << "Help/Pomoc" << white << QSize(32, 20);
        // Topic buttons have a red face and no picture; an empty QSize stands for no icon.
        QTest::newRow("Command4(0)") << "DIRECTIONS" << red << QSize();
        QTest::newRow("Command4(11)") << "TRAVEL" << red << QSize();
        QTest::newRow("Command5(0)") << "DYREKCJE" << red << QSize();
        QTest::newRow("Command5(11)") << "PODROZ" << red << QSize();
    }

    void buttonsHaveTheirLook() {
        QFETCH(QString, caption);
        QFETCH(QColor, background);
        QFETCH(QSize, pictureSize);
        Form1 form;
        auto& button = control<GraphicalButton>(form, QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(button.text(), caption);
        QCOMPARE(accessibleName(button), caption);
        QCOMPARE(button.font().family(), QStringLiteral("MS Sans Serif"));
        QVERIFY(button.font().bold());
        QCOMPARE(button.font().pixelSize(), 11);
        // An icon is present exactly when a picture size is expected.
        QCOMPARE(button.icon().isNull(), pictureSize.isEmpty());
        if (!pictureSize.isEmpty()) {
            QCOMPARE(button.iconSize(), pictureSize);
        }
        // The face just inside the bevel, left of any caption or picture.
        const QImage shown = button.grab().toImage();
        // x = 4 lies inside the bevel and left of any caption or picture.
        QCOMPARE(shown.pixelColor(4, shown.height() / 2), background);
    }

    void closeButtonHasTheStandardLook() {
        Form1 form;
        auto& close = control<QPushButton>(form, "Command6");
        // The close button is a plain push button, not a GraphicalButton.
        QVERIFY(qobject_cast<GraphicalButton*>(&close) == nullptr);
        QCOMPARE(close.text(), QStringLiteral("Close"));
        QCOMPARE(accessibleName(close), QStringLiteral("Close"));
    }

    void phraseLinesHaveTheirLook() {
        Form1 form;
        auto& text1 = control<QLineEdit>(form, "Text1");
        QCOMPARE(text1.font().family(), QStringLiteral("Arial"));
        QVERIFY(text1.font().bold());
        QCOMPARE(text1.font().pixelSize(), 11);
        QCOMPARE(text1.palette().color(QPalette::Text), QColor(0, 0, 255));
        // Text1 stays editable; bothLinesTakeTypingUntilTheNextPhrase types into it.
        QVERIFY(!text1.isReadOnly());
        QCOMPARE(accessibleName(text1), QStringLiteral("Text1"));

        auto& text2 = control<RichTextBoxWidget>(form, "Text2");
        QCOMPARE(text2.font().family(), QStringLiteral("Arial"));
        QVERIFY(text2.font().bold());
        QCOMPARE(accessibleName(text2), QStringLiteral("Text2"));
    }

    void startUpLoadsEveryGlyphAndShowsTheWindowCentred() {
        InstalledProgram program;
        Form1 form;
        QVERIFY(form.open(program.location()));
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The state holds the program folder in its C: form, although the files lie in a temporary
        // folder.
        QCOMPARE(form.state().ProgramFolder, std::string("C:\\Program Files\\Quelvar"));
        for (const quelvar::tutor::GlyphFile& file : quelvar::tutor::glyphFiles()) {
            const auto& box = control<RichTextBoxWidget>(form, file.boxName).box();
            // Each glyph box holds exactly one character, the letter of its glyph.
            QCOMPARE(box.Text(), std::u32string(1, quelvar::tutor::letterOf(file.glyph)));
        }
        QVERIFY(control<QLineEdit>(form, "Text1").text().isEmpty());
        QVERIFY(control<RichTextBoxWidget>(form, "Text2").box().Text().empty());
        // No phrase has been chosen yet, so no recording is named and the flag is clear.
        QVERIFY(form.state().CurrentPhrase.EnglishAudio.empty());
        QCOMPARE(form.state().PlaybackBusy, 0);
        QVERIFY(!control(form, "Picture1").isVisible());
        QVERIFY(form.isVisible());
        // The whole frame, title bar included, is centred on the screen's available area.
        QCOMPARE(form.frameGeometry().center(), form.screen()->availableGeometry().center());
    }

    // The players get their device type before anything else happens.
    void playersComeFirstAtStartUp() {
        InstalledProgram program;
        Form1 form;
        std::optional<bool> untouched;
        // The hook runs at the step that gives the players their device type. It notes whether the
        // folder and the first glyph box are still untouched at that moment.
        form.setPlayersDeviceTypeStep([&] {
            untouched = form.state().ProgramFolder.empty() &&
                        control<RichTextBoxWidget>(form, "T1").box().Text().empty();
        });
        form.Load(program.location());
        // An optional left empty would mean the hook never ran, so comparing with true also proves
        // it was called.
        QCOMPARE(untouched, std::optional<bool>(true));
    }

    void aGlyphFileThatCannotBeLoadedStopsStartUp_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");  // empty: the file is missing
        QTest::addColumn<QString>("reason");
        // The rows cover the first file, a file whose letter is unused, the last file, a file that
        // is not rich text and one cut short.
        QTest::newRow("first missing") << "1.rtf" << QByteArray() << "No such file or directory";
        QTest::newRow("unused letter missing")
            << "88.rtf" << QByteArray() << "No such file or directory";
        QTest::newRow("last missing") << "99.rtf" << QByteArray() << "No such file or directory";
        QTest::newRow("not rich text") << "44.rtf" << QByteArray("l with a stroke") << "not RTF";
        QTest::newRow("cut short") << "5.rtf" << QByteArray("{\\rtf1\\ansi N") << "cut short";
    }

    void aGlyphFileThatCannotBeLoadedStopsStartUp() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        InstalledProgram program;
        // The copy is removed and, when content is given, a file with that content takes its
        // place.
        QVERIFY(QFile::remove(program.filePath(file)));
        if (!content.isEmpty()) {
            QFile replaced(program.filePath(file));
            QVERIFY(replaced.open(QIODevice::WriteOnly));
            replaced.write(content);
        }
        QStringList reports;
        // Collects each report's text instead of the usual fatal handling; cleanup removes this
        // handler.
        quelvar::platform::setFatalErrorHandler(
            [&](const QString&, const QString& text) { reports << text; });

        Form1 form;
        QVERIFY(!form.open(program.location()));

        // Exactly one report, naming the failing file's full path and the reason.
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].contains(program.filePath(file)), qPrintable(reports[0]));
        QVERIFY2(reports[0].contains(reason), qPrintable(reports[0]));
        QVERIFY(!form.isVisible());
        // Loading stopped at that box: the boxes before it hold their glyph,
        // it and the boxes after it are empty.
        bool before = true;
        for (const quelvar::tutor::GlyphFile& glyph : quelvar::tutor::glyphFiles()) {
            // Flips before the failing file's own box is checked, so that box counts as empty too.
            if (InstalledProgram::nameOf(glyph) == file) {
                before = false;
            }
            const auto& box = control<RichTextBoxWidget>(form, glyph.boxName).box();
            QCOMPARE(box.Text().empty(), !before);
        }
    }

    void helpPictureIsShownAndHidden() {
        InstalledProgram program;
        Form1 form;
        QVERIFY(form.open(program.location()));
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWidget& picture = control(form, "Picture1");
        QWidget& help = control(form, "Command3");
        QWidget& close = control(form, "Command6");

        clickThroughWindow(form, help);
        QVERIFY(picture.isVisible());
        clickThroughWindow(form, help);  // the help button's uncovered part
        QVERIFY(picture.isVisible());
        // The close button lies on the picture and hides it.
        clickThroughWindow(form, close);
        QVERIFY(!picture.isVisible());
        // Once hidden, the picture is shown again by the help button.
        clickThroughWindow(form, help);
        QVERIFY(picture.isVisible());
    }

    // The picture lies above everything it covers and nothing else: a topic
    // button in the first column still works, one under the picture gets no
    // click.
    void helpPictureCoversOnlyWhatLiesBelowIt() {
        InstalledProgram program;
        Form1 form;
        QVERIFY(form.open(program.location()));
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        clickThroughWindow(form, control(form, "Command3"));
        const auto& text1 = control<QLineEdit>(form, "Text1");

        clickThroughWindow(form, control(form, "Command4(4)"));  // MEMORY, under the picture
        // The click went to the picture, so no phrase appeared and the MEMORY cursor did not move.
        QVERIFY(text1.text().isEmpty());
        QCOMPARE(form.state().TopicCursor[4], 0);

        clickThroughWindow(form, control(form, "Command4(0)"));  // DIRECTIONS, beside it
        // The uncovered DIRECTIONS button works and shows its first phrase, and the picture stays
        // up.
        QCOMPARE(text1.text().toStdString(), PhraseCatalogue::instance().phrase(0, 0).EnglishText);
        QVERIFY(control(form, "Picture1").isVisible());
    }

    // What the user types into either line is read by nothing and replaced
    // by the next phrase.
    void bothLinesTakeTypingUntilTheNextPhrase() {
        InstalledProgram program;
        Form1 form;
        QVERIFY(form.open(program.location()));
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto& text1 = control<QLineEdit>(form, "Text1");
        auto& text2 = control<RichTextBoxWidget>(form, "Text2");
        QTest::keyClicks(&text1, "my own words");
        QTest::keyClicks(&text2, "moje slowa");
        QCOMPARE(text1.text(), QStringLiteral("my own words"));
        QCOMPARE(text2.box().Text(), std::u32string(U"moje slowa"));
        // Typing changes only the widgets; the state's phrase stays empty.
        QVERIFY(form.state().CurrentPhrase.EnglishText.empty());

        // A Polish topic button fills both lines with the topic's first phrase, replacing the
        // typed words.
        clickThroughWindow(form, control(form, "Command5(3)"));  // EMOCJE
        QCOMPARE(text1.text().toStdString(), PhraseCatalogue::instance().phrase(3, 0).EnglishText);
        QCOMPARE(text2.toPlainText(),
                 QStringLiteral("Wygl\u0105dasz zatroskany. Co ci\u0119 gn\u0119bi?"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
