// The player behind MultimediaControl: our own wave reader feeding a
// QAudioSink in push mode.
//
// Why not QSoundEffect or QMediaPlayer: on Qt 6.4 QSoundEffect never ends
// (and never fails) without a sound server and reports the end about 1.6 s
// late with one, and QMediaPlayer's GStreamer back end crashes when the
// plugins are missing. Pushing the samples ourselves, a small buffer
// (kBufferMilliseconds) at a time, lets the sound start as soon as the
// server takes the first buffer, and lets us see the end ourselves: the
// play is done once every sample has been written, the server has taken
// them all (its buffer is empty again) and the sink's clock has passed the
// end. A server that stops taking samples cannot hold a play forever: it is
// cut off kStallAllowanceMicroseconds after it should have ended.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/audio/multimedia_control.h"
#include "platform/audio/wave_file.h"
#include "platform/errors/fatal_error.h"
#include "platform/files/host_path_roots.h"
#include "platform/files/path_mapping.h"

Q_LOGGING_CATEGORY(lcAudio, "quelvar.audio", QtWarningMsg)

namespace quelvar::platform {
namespace {

constexpr int kBufferMilliseconds = 100;
constexpr int kFeedIntervalMilliseconds = 10;
constexpr std::int64_t kStallAllowanceMicroseconds = 3'000'000;

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

QAudioFormat audioFormatOf(const WaveFormat& wave) {
    QAudioFormat format;
    format.setSampleRate(wave.sampleRate);
    format.setChannelCount(wave.channels);
    switch (wave.encoding) {
        case SampleEncoding::UnsignedInt8:
            format.setSampleFormat(QAudioFormat::UInt8);
            break;
        case SampleEncoding::SignedInt16:
            format.setSampleFormat(QAudioFormat::Int16);
            break;
        case SampleEncoding::SignedInt32:
            format.setSampleFormat(QAudioFormat::Int32);
            break;
        case SampleEncoding::Float32:
            format.setSampleFormat(QAudioFormat::Float);
            break;
    }
    return format;
}

// Where a Windows file name lies on this host: a relative name is taken from
// the working folder, and each name is matched ignoring letter case.
std::optional<std::filesystem::path> hostPathOf(const std::string& fileName) {
    try {
        const std::optional<HostLocation> location =
            hostLocationFor(fileName, hostPathRoots(DriveUse::ReadOrRemove));
        if (!location) {
            return std::nullopt;
        }
        return matchCase(*location);
    } catch (const std::exception& failure) {
        qCDebug(lcAudio) << failure.what();
        return std::nullopt;
    }
}

// QAudioSink's destructor may let pending events run, so it is never deleted
// inside one of our commands.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

class AudioSinkPlayer final : public MultimediaControl {
  public:
    AudioSinkPlayer() {
        feedTimer_.setTimerType(Qt::PreciseTimer);
        feedTimer_.setInterval(kFeedIntervalMilliseconds);
        QObject::connect(&feedTimer_, &QTimer::timeout, [this] { feed(); });
        doneTimer_.setSingleShot(true);
        doneTimer_.setInterval(0);
        QObject::connect(&doneTimer_, &QTimer::timeout, [this] {
            if (listener_) {
                runReportingErrors([&] { listener_(doneCode_); });
            }
        });
    }

    ~AudioSinkPlayer() override { stopSound(); }

    const std::string& DeviceType() const override { return deviceType_; }
    void setDeviceType(std::string_view deviceType) override { deviceType_ = deviceType; }
    const std::string& FileName() const override { return fileName_; }
    void setFileName(std::string_view fileName) override { fileName_ = fileName; }
    void setDoneListener(DoneListener listener) override { listener_ = std::move(listener); }

    void setCommand(std::string_view command) override {
        if (equalIgnoringCase(command, "Open")) {
            open();
        } else if (equalIgnoringCase(command, "Play")) {
            play();
        } else if (equalIgnoringCase(command, "Close")) {
            close();
        } else {
            throw std::invalid_argument("The multimedia control has no command \"" +
                                        std::string(command) + "\"");
        }
    }

  private:
    void open() {
        close();
        if (!deviceType_.empty() && !equalIgnoringCase(deviceType_, "WaveAudio")) {
            qCDebug(lcAudio) << "No wave device for the device type" << deviceType_.c_str();
            return;
        }
        const std::optional<std::filesystem::path> path = hostPathOf(fileName_);
        if (!path) {
            qCDebug(lcAudio) << "No host path for" << fileName_.c_str();
            return;
        }
        try {
            wave_ = readWaveFile(*path);
        } catch (const WaveFileError& failure) {
            qCDebug(lcAudio) << failure.what();
        }
    }

    void play() {
        stopSound();
        doneTimer_.stop();
        if (!wave_) {
            finish(kNotifyFailure);
            return;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            qCDebug(lcAudio) << "No sound device";
            finish(kNotifyFailure);
            return;
        }
        const WaveFormat& format = wave_->format;
        sink_.reset(new QAudioSink(device, audioFormatOf(format)));
        const int frames = format.sampleRate * kBufferMilliseconds / 1000;
        sink_->setBufferSize(static_cast<qsizetype>(frames) * format.bytesPerFrame());
        output_ = sink_->start();
        if (output_ == nullptr || sink_->error() != QAudio::NoError) {
            qCDebug(lcAudio) << "The sound device did not start:" << sink_->error();
            stopSound();
            finish(kNotifyFailure);
            return;
        }
        written_ = 0;
        sinceStart_.start();
        feed();
        feedTimer_.start();
    }

    void close() {
        stopSound();
        doneTimer_.stop();
        wave_.reset();
    }

    void stopSound() {
        feedTimer_.stop();
        if (sink_) {
            sink_->stop();
            sink_.reset();
        }
        output_ = nullptr;
    }

    void feed() {
        if (sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
            qCDebug(lcAudio) << "The sound device failed:" << sink_->error();
            feedTimer_.stop();
            finish(kNotifyFailure);
            return;
        }
        const std::string& samples = wave_->samples;
        const auto total = static_cast<qsizetype>(samples.size());
        if (written_ < total) {
            const qsizetype frameBytes = wave_->format.bytesPerFrame();
            qsizetype chunk = std::min(sink_->bytesFree(), total - written_);
            chunk -= chunk % frameBytes;
            if (chunk > 0) {
                const qint64 accepted = output_->write(samples.data() + written_, chunk);
                written_ += std::max<qint64>(accepted, 0);
            }
        }
        if (written_ >= total && sink_->bytesFree() >= sink_->bufferSize() &&
            sink_->processedUSecs() >= wave_->durationMicroseconds()) {
            feedTimer_.stop();
            finish(kNotifySuccessful);
        } else if (sinceStart_.nsecsElapsed() / 1000 >
                   wave_->durationMicroseconds() + kStallAllowanceMicroseconds) {
            qCDebug(lcAudio) << "The sound device stopped taking samples";
            feedTimer_.stop();
            finish(kNotifyFailure);
        }
    }

    // The notification always goes through the event loop.
    void finish(int notifyCode) {
        doneCode_ = notifyCode;
        doneTimer_.start();
    }

    std::string deviceType_;
    std::string fileName_;
    DoneListener listener_;
    std::optional<WaveFile> wave_;
    std::unique_ptr<QAudioSink, DeleteLater> sink_;
    QIODevice* output_ = nullptr;
    qsizetype written_ = 0;
    QElapsedTimer sinceStart_;
    QTimer feedTimer_;
    QTimer doneTimer_;
    int doneCode_ = kNotifySuccessful;
};

}  // namespace

std::unique_ptr<MultimediaControl> createMultimediaControl() {
    return std::make_unique<AudioSinkPlayer>();
}

}  // namespace quelvar::platform
