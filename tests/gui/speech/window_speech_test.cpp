// Speech playback in the real window, with players that only note what
// they are told: the buttons, the flag and the topic rows around a play.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/ui/graphical_button.h"
#include "platform/ui/screen_units.h"
#include "tests/gui/tutor/installed_program.h"
#include "tests/unit/speech/fake_multimedia_control.h"
#include "tutor/main_window.h"
#include "tutor/speech_playback_wiring.h"

using quelvar::platform::GraphicalButton;
using quelvar::testing::FakeMultimediaControl;
using quelvar::tutor::Form1;
using quelvar::tutor::kSayItRed;
using quelvar::tutor::kSayItWhite;
using quelvar::tutor::PhraseCatalogue;
using quelvar::tutor::SpeechPlaybackWiring;
using quelvar::tutor::testing::InstalledProgram;
using Commands = std::vector<std::string>;

namespace {

// Topic indices, used both in the Command4(index) button names and as indices into TopicCursor.
constexpr int kDirections = 0;
constexpr int kMemory = 4;

// The tutor started from its installed folder, its players noted.
class SpeakingTutor {
  public:
    // Waits until the window is exposed and active, so that clicks sent through the window handle
    // reach the widgets and focus checks hold.
    SpeakingTutor() {
        QVERIFY(form.open(program.location()));
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    GraphicalButton& button(const QString& name) {
        auto* found = form.findChild<GraphicalButton*>(name);
        Q_ASSERT(found != nullptr);
        return *found;
    }

    // The click goes to the window at the button's centre, mapped into form coordinates, so
    // whatever widget lies on top at that point receives it.
    void click(const QString& name) {
        QWidget& target = button(name);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          target.mapTo(&form, target.rect().center()));
    }
    void clickTopic(int index) { click(QStringLiteral("Command4(%1)").arg(index)); }

    QString englishLine() { return form.findChild<QLineEdit*>("Text1")->text(); }

    // The colour the button shows, away from its picture and caption.
    QColor shownColour(const QString& name) {
        GraphicalButton& target = button(name);
        // Reads x = 8 on the middle row, just inside the bevel and left of the picture and
        // caption, so the pixel shows the face colour.
        return target.grab().toImage().pixelColor(8, target.height() / 2);
    }

    // Idle means all three buttons are enabled and both say-it buttons are white.
    void expectIdleButtons() {
        for (const char* name : {"Command1", "Command2", "Command3"}) {
            QVERIFY2(button(name).isEnabled(), name);
        }
        QCOMPARE(button("Command1").backColor(), kSayItWhite);
        QCOMPARE(button("Command2").backColor(), kSayItWhite);
    }

    InstalledProgram program;
    Form1 form;
    FakeMultimediaControl* mm1 = nullptr;
    FakeMultimediaControl* mm2 = nullptr;
    // Declared after mm1 and mm2, so both are still null when the wiring asks for its players. The
    // first player made is noted as mm1 and any later one as mm2. The wiring owns each returned
    // player; these pointers only observe them.
    SpeechPlaybackWiring speech{form, [this] {
                                    auto player = std::make_unique<FakeMultimediaControl>();
                                    (mm1 == nullptr ? mm1 : mm2) = player.get();
                                    return player;
                                }};
};

}  // namespace

class WindowSpeechTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quelvar::platform::installFontSubstitutes(); }

    void startUpGivesBothPlayersTheWaveDevice() {
        SpeakingTutor tutor;
        // The wiring's first player is the first one the factory made.
        QCOMPARE(&tutor.speech.MM1(), tutor.mm1);
        QCOMPARE(tutor.mm1->deviceType, std::string("WaveAudio"));
        QCOMPARE(tutor.mm2->deviceType, std::string("WaveAudio"));
    }

    void beforeAnyPhraseTheSayItButtonsPlayNothing() {
        SpeakingTutor tutor;
        tutor.click("Command1");
        tutor.click("Command2");
        // With no phrase shown, neither player is given any command and the flag stays clear.
        QVERIFY(tutor.mm1->commands.empty());
        QVERIFY(tutor.mm2->commands.empty());
        QCOMPARE(tutor.form.state().PlaybackBusy, std::int16_t{0});
        tutor.expectIdleButtons();
    }

    void sayItInPolishPlaysThePhraseWithTheButtonRed() {
        SpeakingTutor tutor;
        tutor.clickTopic(kDirections);
        // The topic click shows a phrase; the Polish button then opens and plays its Polish
        // recording, on the second player only.
        tutor.click("Command2");

        QCOMPARE(tutor.mm2->commands, (Commands{"Open WP1.wav", "Play WP1.wav"}));
        QVERIFY(tutor.mm1->commands.empty());
        QCOMPARE(tutor.form.state().PlaybackBusy, std::int16_t{1});
        // Checks the colour actually painted, not only the stored back colour.
        QCOMPARE(tutor.shownColour("Command2"), QColor(255, 0, 0));
        QCOMPARE(tutor.shownColour("Command1"), QColor(255, 255, 255));
        QVERIFY(tutor.button("Command1").isEnabled() && tutor.button("Command3").isEnabled());

        // Simulates the end of the recording; playback answers by closing the same file, clearing
        // the flag and turning the button white.
        tutor.mm2->reportDone();
        QCOMPARE(tutor.mm2->commands.back(), std::string("Close WP1.wav"));
        QCOMPARE(tutor.form.state().PlaybackBusy, std::int16_t{0});
        QCOMPARE(tutor.shownColour("Command2"), QColor(255, 255, 255));
        tutor.expectIdleButtons();
    }

    void whilePlayingTopicsAndSayItClicksAreRefused() {
        SpeakingTutor tutor;
        tutor.clickTopic(kDirections);
        tutor.click("Command1");
        // Remembered so that the refused topic clicks below can be shown to leave the line as it
        // was.
        const QString shown = tutor.englishLine();

        tutor.clickTopic(kMemory);
        tutor.clickTopic(kDirections);
        tutor.click("Command2");
        QCOMPARE(tutor.englishLine(), shown);
        // The first click advanced the DIRECTIONS cursor to 1; the refused clicks moved neither
        // cursor.
        QCOMPARE(tutor.form.state().TopicCursor[kDirections], std::int16_t{1});
        QCOMPARE(tutor.form.state().TopicCursor[kMemory], std::int16_t{0});
        QVERIFY(tutor.mm2->commands.empty());
        // The playing button stays red and the refused Polish button stays white.
        QCOMPARE(tutor.button("Command1").backColor(), kSayItRed);
        QCOMPARE(tutor.button("Command2").backColor(), kSayItWhite);

        // The help picture works as usual.
        tutor.click("Command3");
        QVERIFY(tutor.form.findChild<QWidget*>("Picture1")->isVisible());

        // Once the play has ended, topic clicks work again and show the next phrase, at index 1.
        tutor.mm1->reportDone();
        tutor.clickTopic(kDirections);
        QCOMPARE(tutor.englishLine().toStdString(),
                 PhraseCatalogue::instance().phrase(kDirections, 1).EnglishText);
    }

    void aClickOnThePlayingButtonTurnsItWhileTheSoundGoesOn() {
        SpeakingTutor tutor;
        tutor.clickTopic(kDirections);
        tutor.click("Command2");
        tutor.click("Command2");

        // The second click sends no command; the sound goes on and only the colour changes.
        QCOMPARE(tutor.mm2->commands, (Commands{"Open WP1.wav", "Play WP1.wav"}));
        QCOMPARE(tutor.shownColour("Command2"), QColor(255, 255, 255));
        // The flag stays set until the player reports the end.
        QCOMPARE(tutor.form.state().PlaybackBusy, std::int16_t{1});

        tutor.mm2->reportDone();
        QCOMPARE(tutor.mm2->commands.back(), std::string("Close WP1.wav"));
        QCOMPARE(tutor.form.state().PlaybackBusy, std::int16_t{0});
    }

    void aFinishedRecordingPlaysAgain() {
        SpeakingTutor tutor;
        tutor.clickTopic(kMemory);
        tutor.click("Command1");
        tutor.mm1->reportDone();
        tutor.click("Command1");
        const std::string name = PhraseCatalogue::instance().phrase(kMemory, 0).EnglishAudio;
        // After the end, the same recording is closed and then opened and played afresh on the
        // same player.
        QCOMPARE(tutor.mm1->commands, (Commands{"Open " + name, "Play " + name, "Close " + name,
                                                "Open " + name, "Play " + name}));
        QCOMPARE(tutor.button("Command1").backColor(), kSayItRed);
    }

    // The buttons are disabled and enabled again within the click; the
    // keyboard focus must not wander off meanwhile (into the English line,
    // selecting it).
    void theFocusStaysOnThePressedButton() {
        SpeakingTutor tutor;
        tutor.clickTopic(kDirections);
        tutor.click("Command2");
        // The focus stays on the clicked button even though the buttons were disabled during the
        // click.
        QCOMPARE(QApplication::focusWidget(), &tutor.button("Command2"));
        // A selection in Text1 would show that the focus had passed through the English line.
        QVERIFY(!tutor.form.findChild<QLineEdit*>("Text1")->hasSelectedText());
    }
};

// Needs a full application, because real widgets are shown and clicked.
QTEST_MAIN(WindowSpeechTest)
#include "window_speech_test.moc"
