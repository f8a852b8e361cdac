// The platform's player and speech playback on a machine with no sound server
// at all (see CMakeLists.txt): a play ends at once, like a finished
// recording, on a later turn of the event loop, and a say-it click still
// returns the buttons and the flag to idle.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/multimedia_control.h"
#include "platform/audio/wave_file.h"
#include "tutor/speech_playback.h"

using quelvar::platform::MultimediaControl;

// Runs on a machine with no sound server, where no play can succeed. Each test checks that the
// done notice still arrives, on a later turn of the event loop, and that speech playback returns
// the buttons and the busy flag to idle.
class SpeechNoServerTest : public QObject {
    Q_OBJECT

    struct Button : quelvar::tutor::CommandButton {
        // Starts as an idle say-it button does, enabled and white, so each change that playback
        // makes shows up as a changed field.
        bool enabled = true;
        std::uint32_t backColor = quelvar::tutor::kSayItWhite;
        // Both overrides only store the value, so the test reads back exactly what playback set.
        void setEnabled(bool value) override { enabled = value; }
        void setBackColor(std::uint32_t bgr) override { backColor = bgr; }
    };

    QTemporaryDir folder_;
    QString startFolder_;

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const std::filesystem::path root = folder_.path().toStdString();
        // 4410 bytes of 16-bit mono samples make 2205 frames, a tenth of a second at 22050 Hz.
        quelvar::platform::WaveFile tone{{22050, 1, quelvar::platform::SampleEncoding::SignedInt16},
                                         std::string(4410, '\x20')};
        // Both recordings named by the phrase exist, so a failed play comes from the missing
        // server and not from a missing file.
        quelvar::platform::writeWaveFile(root / "WE5_5.wav", tone);
        quelvar::platform::writeWaveFile(root / "WP5_5.wav", tone);
        // The file layer maps drive C: into the user's data folder.
        qputenv("XDG_DATA_HOME", (folder_.path() + "/data").toUtf8());
        startFolder_ = QDir::currentPath();
        // Made the current folder so the relative names given to the players point at the files
        // just written; cleanupTestCase puts the old folder back.
        QDir::setCurrent(folder_.path());
    }

    void cleanupTestCase() { QDir::setCurrent(startFolder_); }

    // Even a valid recording ends with the failure code here, because nothing can play it.
    void aGoodRecordingEndsAtOnceWithTheNotification() {
        std::vector<int> done;
        const auto player = quelvar::platform::createMultimediaControl();
        player->setDoneListener([&](int code) { done.push_back(code); });
        player->setDeviceType("WaveAudio");
        player->setFileName("WE5_5.wav");
        player->setCommand("Open");
        player->setCommand("Play");
        // Empty right after Play: the notice is not sent from inside setCommand.
        QVERIFY(done.empty());

        // Five turns of the loop that never wait are enough for the deferred notice to arrive.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(done, std::vector<int>{MultimediaControl::kNotifyFailure});
    }

    void aSayItClickReturnsToIdle_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << static_cast<int>(quelvar::tutor::Language::English);
        QTest::newRow("Polish") << static_cast<int>(quelvar::tutor::Language::Polish);
    }

    void aSayItClickReturnsToIdle() {
        QFETCH(int, language);
        quelvar::tutor::TutorState state;
        state.CurrentPhrase = {"WE5_5.wav", "WP5_5.wav", "Are these shoes on sale?"};
        Button command1, command2, command3;
        auto mm1 = quelvar::platform::createMultimediaControl();
        auto mm2 = quelvar::platform::createMultimediaControl();
        quelvar::tutor::SpeechPlayback playback(state, {command1, command2, command3, *mm1, *mm2});

        playback.sayIt(static_cast<quelvar::tutor::Language>(language));
        // Value 0 is taken as English, whose button is command1; any other language is checked on
        // command2.
        Button& pressed = language == 0 ? command1 : command2;
        // Straight after sayIt, before any event is processed, the flag is set and the pressed
        // button is red.
        QCOMPARE(state.PlaybackBusy, std::int16_t{1});
        QCOMPARE(pressed.backColor, quelvar::tutor::kSayItRed);

        // Lets the event loop run until the failure notice reaches playback and clears the flag.
        QTRY_COMPARE(state.PlaybackBusy, std::int16_t{0});
        QCOMPARE(pressed.backColor, quelvar::tutor::kSayItWhite);
        QVERIFY(command1.enabled && command2.enabled && command3.enabled);
    }
};

QTEST_GUILESS_MAIN(SpeechNoServerTest)

#include "speech_no_server_test.moc"
