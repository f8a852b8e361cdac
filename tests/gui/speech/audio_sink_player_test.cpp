// The platform's player where it cannot play: the test runs without a sound
// server (see CMakeLists.txt), so every play ends at once, and it must end
// like a finished recording, later on the event loop.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "platform/audio/multimedia_control.h"
#include "platform/audio/wave_file.h"
#include "tutor/speech_playback.h"

using quelvar::platform::MultimediaControl;

class AudioSinkPlayerTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir folder_;
    QString startFolder_;
    std::unique_ptr<MultimediaControl> player_;
    std::vector<int> done_;

    // Lets the event loop run until nothing more is pending.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const std::filesystem::path root = folder_.path().toStdString();
        quelvar::platform::WaveFile tone{{22050, 1, quelvar::platform::SampleEncoding::SignedInt16},
                                         std::string(22050, '\x20')};
        quelvar::platform::writeWaveFile(root / "WE1.wav", tone);
        std::ofstream(root / "garbage.wav") << "RIFF but not really";
        std::filesystem::create_directory(root / "folder.wav");
        // The file layer maps drive C: into the user's data folder.
        qputenv("XDG_DATA_HOME", (folder_.path() + "/data").toUtf8());
        startFolder_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
    }

    void cleanupTestCase() { QDir::setCurrent(startFolder_); }

    void init() {
        done_.clear();
        player_ = quelvar::platform::createMultimediaControl();
        player_->setDeviceType("WaveAudio");
        player_->setDoneListener([this](int code) { done_.push_back(code); });
    }

    void aPlayThatCannotSoundEndsLaterWithTheNotification_data() {
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no sound device") << "WaveAudio"
                                         << "WE1.wav";
        QTest::newRow("name in another case") << "waveaudio"
                                              << "we1.WAV";
        QTest::newRow("recording not installed") << "WaveAudio"
                                                 << "WE5_5.wav";
        QTest::newRow("not a wave file") << "WaveAudio"
                                         << "garbage.wav";
        QTest::newRow("a folder") << "WaveAudio"
                                  << "folder.wav";
        QTest::newRow("no file name") << "WaveAudio"
                                      << "";
        QTest::newRow("another device type") << "CDAudio"
                                             << "WE1.wav";
    }

    void aPlayThatCannotSoundEndsLaterWithTheNotification() {
        QFETCH(QString, deviceType);
        QFETCH(QString, fileName);
        player_->setDeviceType(deviceType.toStdString());
        player_->setFileName(fileName.toStdString());
        player_->setCommand("Open");
        player_->setCommand("Play");
        QVERIFY(done_.empty());

        QTRY_COMPARE(done_.size(), std::size_t{1});
        settle();
        QCOMPARE(done_, std::vector<int>{MultimediaControl::kNotifyFailure});
    }

    void playWithoutOpenEndsToo() {
        player_->setFileName("WE1.wav");
        player_->setCommand("Play");
        QVERIFY(done_.empty());
        QTRY_COMPARE(done_.size(), std::size_t{1});
    }

    void closeCancelsTheNotificationOfThePlayBeforeIt() {
        player_->setFileName("WE1.wav");
        player_->setCommand("Open");
        player_->setCommand("Play");
        player_->setCommand("Close");
        settle();
        QVERIFY(done_.empty());
    }

    void aNewPlayReplacesTheOneBeforeIt() {
        player_->setFileName("WE1.wav");
        player_->setCommand("open");
        player_->setCommand("PLAY");
        player_->setCommand("Play");
        QTRY_COMPARE(done_.size(), std::size_t{1});
        settle();
        QCOMPARE(done_.size(), std::size_t{1});
    }

    void theListenerMayCloseAndPlayAgain() {
        int plays = 0;
        player_->setDoneListener([&](int) {
            player_->setCommand("Close");
            if (++plays < 3) {
                player_->setCommand("Open");
                player_->setCommand("Play");
            }
        });
        player_->setFileName("WE1.wav");
        player_->setCommand("Open");
        player_->setCommand("Play");
        QTRY_COMPARE(plays, 3);
        settle();
        QCOMPARE(plays, 3);
    }

    void keepsItsProperties() {
        player_->setFileName("WP12_6.wav");
        QCOMPARE(player_->DeviceType(), std::string("WaveAudio"));
        QCOMPARE(player_->FileName(), std::string("WP12_6.wav"));
    }

    void refusesACommandItDoesNotKnow() {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, player_->setCommand("Eject"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, player_->setCommand(""));
    }

    void destroyingAPlayingPlayerSendsNothing() {
        player_->setFileName("WE1.wav");
        player_->setCommand("Open");
        player_->setCommand("Play");
        player_.reset();
        settle();
        QVERIFY(done_.empty());
    }
};

// Speech playback on the real players: with no sound at all, a say-it click
// still returns the buttons and the flag to idle.
class NoSoundPlaybackTest : public QObject {
    Q_OBJECT

    struct Button : quelvar::tutor::CommandButton {
        bool enabled = true;
        std::uint32_t backColor = quelvar::tutor::kSayItWhite;
        void setEnabled(bool value) override { enabled = value; }
        void setBackColor(std::uint32_t bgr) override { backColor = bgr; }
    };

  private slots:
    void aSayItClickReturnsToIdle_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << static_cast<int>(quelvar::tutor::Language::English);
        QTest::newRow("Polish") << static_cast<int>(quelvar::tutor::Language::Polish);
    }

    void aSayItClickReturnsToIdle() {
        QFETCH(int, language);
        quelvar::tutor::TutorState state;
        state.currentPhrase = {"WE5_5.wav", "WP5_5.wav", "Are these shoes on sale?"};
        Button command1, command2, command3;
        auto mm1 = quelvar::platform::createMultimediaControl();
        auto mm2 = quelvar::platform::createMultimediaControl();
        quelvar::tutor::SpeechPlayback playback(state, {command1, command2, command3, *mm1, *mm2});

        playback.sayIt(static_cast<quelvar::tutor::Language>(language));
        Button& pressed = language == 0 ? command1 : command2;
        QCOMPARE(state.PlaybackBusy, std::int16_t{1});
        QCOMPARE(pressed.backColor, quelvar::tutor::kSayItRed);

        QTRY_COMPARE(state.PlaybackBusy, std::int16_t{0});
        QCOMPARE(pressed.backColor, quelvar::tutor::kSayItWhite);
        QVERIFY(command1.enabled && command2.enabled && command3.enabled);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    AudioSinkPlayerTest player;
    failures += QTest::qExec(&player, argc, argv);
    NoSoundPlaybackTest playback;
    failures += QTest::qExec(&playback, argc, argv);
    return failures;
}

#include "audio_sink_player_test.moc"
