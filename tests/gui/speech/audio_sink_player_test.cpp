// The platform's player against a sound server whose only sink is a null sink
// (with_null_sink.py, see CMakeLists.txt): a good recording really plays to
// its end, and a file that cannot be played ends at once, like a finished
// recording, on a later turn of the event loop.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/audio/multimedia_control.h"
#include "platform/audio/wave_file.h"

using quelvar::platform::MultimediaControl;

class AudioSinkPlayerTest : public QObject {
    Q_OBJECT

  private:
    // A tenth of a second: long enough that no play of it can end within a
    // few turns of the event loop that do not wait.
    static constexpr int kRecordingMilliseconds = 100;

    QTemporaryDir folder_;
    QString startFolder_;
    std::unique_ptr<MultimediaControl> player_;
    std::vector<int> done_;

    // Lets the event loop take a few turns, none of which waits for anything.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Plays a recording twice as long on a player of its own, started now, and
    // waits for its end: by then a play started before it has ended too,
    // unless something stopped it.
    static void waitOutOnePlay() {
        const auto witness = quelvar::platform::createMultimediaControl();
        bool ended = false;
        witness->setDoneListener([&](int) { ended = true; });
        witness->setDeviceType("WaveAudio");
        witness->setFileName("witness.wav");
        witness->setCommand("Open");
        witness->setCommand("Play");
        QTRY_VERIFY(ended);
        settle();
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const std::filesystem::path root = folder_.path().toStdString();
        const int rate = 22050;
        const auto frames = static_cast<std::size_t>(rate * kRecordingMilliseconds / 1000);
        quelvar::platform::WaveFile tone{{rate, 1, quelvar::platform::SampleEncoding::SignedInt16},
                                         std::string(2 * frames, '\x20')};
        quelvar::platform::writeWaveFile(root / "WE1.wav", tone);
        tone.samples += tone.samples;
        quelvar::platform::writeWaveFile(root / "witness.wav", tone);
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

    void aPlayEndsWithTheNotification_data() {
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("plays");
        QTest::newRow("a recording") << "WaveAudio"
                                     << "WE1.wav" << true;
        QTest::newRow("name in another case") << "waveaudio"
                                              << "we1.WAV" << true;
        QTest::newRow("no device type") << ""
                                        << "WE1.wav" << true;
        QTest::newRow("another device type") << "CDAudio"
                                             << "WE1.wav" << false;
        QTest::newRow("recording not installed") << "WaveAudio"
                                                 << "WE5_5.wav" << false;
        QTest::newRow("not a wave file") << "WaveAudio"
                                         << "garbage.wav" << false;
        QTest::newRow("a folder") << "WaveAudio"
                                  << "folder.wav" << false;
        QTest::newRow("no file name") << "WaveAudio"
                                      << "" << false;
    }

    void aPlayEndsWithTheNotification() {
        QFETCH(QString, deviceType);
        QFETCH(QString, fileName);
        QFETCH(bool, plays);
        player_->setDeviceType(deviceType.toStdString());
        player_->setFileName(fileName.toStdString());
        QElapsedTimer sincePlay;
        player_->setCommand("Open");
        sincePlay.start();
        player_->setCommand("Play");
        QVERIFY(done_.empty());

        settle();
        if (plays) {
            QVERIFY(done_.empty());
            QTRY_COMPARE(done_.size(), std::size_t{1});
            QCOMPARE_GE(sincePlay.elapsed(), kRecordingMilliseconds);
        }
        const int code =
            plays ? MultimediaControl::kNotifySuccessful : MultimediaControl::kNotifyFailure;
        QCOMPARE(done_, std::vector<int>{code});
        waitOutOnePlay();
        QCOMPARE(done_, std::vector<int>{code});
    }

    void playWithoutOpenEndsAtOnce() {
        player_->setFileName("WE1.wav");
        player_->setCommand("Play");
        QVERIFY(done_.empty());
        settle();
        QCOMPARE(done_, std::vector<int>{MultimediaControl::kNotifyFailure});
    }

    void closeCancelsTheNotificationOfThePlayBeforeIt() {
        player_->setFileName("WE1.wav");
        player_->setCommand("Open");
        player_->setCommand("Play");
        player_->setCommand("Close");
        waitOutOnePlay();
        QVERIFY(done_.empty());
    }

    void aNewPlayReplacesTheOneBeforeIt() {
        player_->setFileName("WE1.wav");
        player_->setCommand("open");
        player_->setCommand("PLAY");
        player_->setCommand("Play");
        QTRY_COMPARE(done_.size(), std::size_t{1});
        waitOutOnePlay();
        QCOMPARE(done_, std::vector<int>{MultimediaControl::kNotifySuccessful});
    }

    void theListenerMayCloseAndPlayAgain() {
        std::vector<int> codes;
        player_->setDoneListener([&](int code) {
            codes.push_back(code);
            player_->setCommand("Close");
            if (codes.size() < 3) {
                player_->setCommand("Open");
                player_->setCommand("Play");
            }
        });
        player_->setFileName("WE1.wav");
        player_->setCommand("Open");
        player_->setCommand("Play");
        QTRY_COMPARE(codes.size(), std::size_t{3});
        waitOutOnePlay();
        QCOMPARE(codes, std::vector<int>(3, MultimediaControl::kNotifySuccessful));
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
        waitOutOnePlay();
        QVERIFY(done_.empty());
    }
};

QTEST_GUILESS_MAIN(AudioSinkPlayerTest)

#include "audio_sink_player_test.moc"
