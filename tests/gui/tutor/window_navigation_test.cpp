#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "platform/ui/rich_text_box_widget.h"
#include "platform/ui/screen_units.h"
#include "tests/gui/tutor/installed_program.h"
#include "tutor/main_window.h"

using quelvar::platform::RichTextBoxWidget;
using quelvar::tutor::Form1;
using quelvar::tutor::Phrase;
using quelvar::tutor::PhraseCatalogue;
using quelvar::tutor::testing::InstalledProgram;

namespace {

constexpr int kDirections = 0;
constexpr int kMemory = 4;
constexpr int kTime = 5;
constexpr int kHealth = 6;
constexpr int kOnThePhone = 7;

const Phrase& phrase(int topic, int position) {
    return PhraseCatalogue::instance().phrase(topic, position);
}

// The tutor, started from its installed folder and shown; prepare may
// change the installed files first.
class OpenTutor {
  public:
    explicit OpenTutor(const std::function<void(const InstalledProgram&)>& prepare = {}) {
        if (prepare) {
            prepare(program);
        }
        QVERIFY(form.open(program.location()));
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    void click(const char* row, int index) {
        auto* button = form.findChild<QWidget*>(QStringLiteral("%1(%2)").arg(row).arg(index));
        QVERIFY(button != nullptr);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&form, button->rect().center()));
    }

    std::string englishLine() { return form.findChild<QLineEdit*>("Text1")->text().toStdString(); }
    RichTextBoxWidget& text2() { return *form.findChild<RichTextBoxWidget*>("Text2"); }

    // The phrase on screen is this one, in both lines and as the current phrase.
    void shows(const Phrase& expected) {
        QCOMPARE(englishLine(), expected.EnglishText);
        QCOMPARE(text2().box().Text(), quelvar::tutor::sentenceOf(expected.Line));
        QCOMPARE(text2().toPlainText(),
                 QString::fromStdU32String(quelvar::tutor::sentenceOf(expected.Line)));
        QCOMPARE(form.state().CurrentPhrase.EnglishAudio, expected.EnglishAudio);
        QCOMPARE(form.state().CurrentPhrase.PolishAudio, expected.PolishAudio);
        QCOMPARE(form.state().CurrentPhrase.EnglishText, expected.EnglishText);
    }

    InstalledProgram program;
    Form1 form;
};

// Pixels of the line's text that are not red: black, blue or grey ink, or
// a selection's highlight. Red ink blended into the white ground keeps its
// red channel full; every other colour loses it.
struct Ink {
    int red = 0;
    int other = 0;
};

Ink inkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::min({c.red(), c.green(), c.blue()}) >= 160) {
                continue;  // ground, or too faint to tell
            }
            ++(c.red() >= 230 ? ink.red : ink.other);
        }
    }
    return ink;
}

// Gives every glyph file a blue colour of its own.
void colourGlyphFilesBlue(const InstalledProgram& program) {
    for (const quelvar::tutor::GlyphFile& file : quelvar::tutor::glyphFiles()) {
        QFile glyph(program.filePath(InstalledProgram::nameOf(file)));
        QVERIFY(glyph.open(QIODevice::ReadWrite));
        QByteArray rtf = glyph.readAll();
        QVERIFY(rtf.contains("\\pard"));
        rtf.replace("\\pard", "{\\colortbl ;\\red0\\green0\\blue255;}\\pard\\cf1");
        glyph.resize(0);
        glyph.write(rtf);
    }
}

}  // namespace

class WindowNavigationTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quelvar::platform::installFontSubstitutes(); }

    void firstClickShowsTheTopicsFirstPhrase_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("topic");
        QTest::newRow("DIRECTIONS") << "Command4" << kDirections;
        QTest::newRow("DYREKCJE") << "Command5" << kDirections;
        QTest::newRow("TRAVEL") << "Command4" << 11;
        QTest::newRow("TELEFONOWANIE") << "Command5" << kOnThePhone;
    }

    void firstClickShowsTheTopicsFirstPhrase() {
        QFETCH(QString, row);
        QFETCH(int, topic);
        OpenTutor tutor;
        tutor.click(qPrintable(row), topic);
        tutor.shows(phrase(topic, 0));
        QCOMPARE(tutor.form.state().TopicCursor[static_cast<std::size_t>(topic)], 1);
    }

    // MEMORY has four phrases: the fifth click shows the first again, and
    // each click replaces the whole line, also with a shorter one.
    void cursorWrapsAfterTheLastPhrase() {
        OpenTutor tutor;
        for (int position : {0, 1, 2, 3, 0, 1}) {
            tutor.click("Command4", kMemory);
            tutor.shows(phrase(kMemory, position));
        }
    }

    void bothRowsShareOneCursor() {
        OpenTutor tutor;
        tutor.click("Command4", kDirections);
        tutor.shows(phrase(kDirections, 0));
        tutor.click("Command5", kDirections);
        tutor.shows(phrase(kDirections, 1));
        tutor.click("Command4", kDirections);
        tutor.shows(phrase(kDirections, 2));
    }

    void otherTopicsLeaveACursorAlone() {
        OpenTutor tutor;
        tutor.click("Command4", kDirections);
        tutor.click("Command4", kTime);
        tutor.click("Command5", kHealth);
        tutor.click("Command5", kTime);
        tutor.shows(phrase(kTime, 1));
        tutor.click("Command5", kDirections);
        tutor.shows(phrase(kDirections, 1));
    }

    // While a recording plays nothing changes; the next accepted click
    // shows what the refused one would have shown.
    void clicksAreRefusedWhilePlaybackIsBusy() {
        OpenTutor tutor;
        tutor.click("Command4", kDirections);
        const std::string rtf = tutor.text2().box().TextRTF();
        const quelvar::tutor::TutorState before = tutor.form.state();

        tutor.form.state().PlaybackBusy = 1;
        tutor.click("Command4", kDirections);
        tutor.click("Command5", kMemory);
        tutor.shows(phrase(kDirections, 0));
        QCOMPARE(tutor.text2().box().TextRTF(), rtf);
        QCOMPARE(tutor.form.state().TopicCursor, before.TopicCursor);

        tutor.form.state().PlaybackBusy = 0;
        tutor.click("Command5", kDirections);
        tutor.shows(phrase(kDirections, 1));
    }

    // Whatever colour the glyph files give their letters, the whole line is
    // red after a click, in the box, in what it shows and on the screen,
    // and nothing in it is selected.
    void polishLineIsWhollyRed() {
        OpenTutor tutor(colourGlyphFilesBlue);
        const QColor red(255, 0, 0);
        // HEALTH's third phrase has three glyphs in a row; ON THE PHONE's
        // first two begin with the capital glyph.
        const struct {
            const char* row;
            int topic;
        } clicks[] = {{"Command4", kHealth},
                      {"Command4", kHealth},
                      {"Command4", kHealth},
                      {"Command5", kOnThePhone},
                      {"Command4", kOnThePhone}};
        for (const auto& click : clicks) {
            tutor.click(click.row, click.topic);
            RichTextBoxWidget& text2 = tutor.text2();
            for (const quelvar::platform::RichChar& c : text2.box().characters()) {
                QCOMPARE(c.format.colour, std::optional<std::uint32_t>(0x000000FF));
            }
            QCOMPARE(text2.box().SelStart(), 0);
            QCOMPARE(text2.box().SelLength(), 0);
            QVERIFY(!text2.textCursor().hasSelection());
            for (QTextBlock::iterator it = text2.document()->begin().begin(); !it.atEnd(); ++it) {
                QCOMPARE(it.fragment().charFormat().foreground().color(), red);
            }
            const Ink ink = inkOf(text2.viewport()->grab().toImage());
            QVERIFY(ink.red > 200);
            QCOMPARE(ink.other, 0);
        }
        tutor.shows(phrase(kOnThePhone, 1));
    }
};

QTEST_MAIN(WindowNavigationTest)
#include "window_navigation_test.moc"
