// Plays recordings through speech playback and the platform's players, one
// after the other, and prints when each say-it click happened and when its
// button turned white again, on the monotonic clock that speech_bench.py
// also stamps the sound at the sink with:
//
//   <seconds> click <name>
//   <seconds> white <name>
//
//   speech_bench_player [--plays N] [--gap-ms MS] NAME...
// The names are looked up in the working folder; the plays go round them.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/audio/multimedia_control.h"
#include "tutor/speech_playback.h"

using namespace quelvar;

namespace {

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct ReportingButton : tutor::CommandButton {
    std::string playing;
    void setEnabled(bool) override {}
    void setBackColor(std::uint32_t bgr) override {
        if (bgr == tutor::kSayItWhite && !playing.empty()) {
            std::printf("%.6f white %s\n", now(), playing.c_str());
            std::fflush(stdout);
            playing.clear();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int plays = 1;
    int gapMs = 300;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--plays" && i + 1 < argc) {
            plays = std::stoi(argv[++i]);
        } else if (argument == "--gap-ms" && i + 1 < argc) {
            gapMs = std::stoi(argv[++i]);
        } else {
            names.push_back(argument);
        }
    }
    if (names.empty()) {
        std::fprintf(stderr, "usage: speech_bench_player [--plays N] [--gap-ms MS] NAME...\n");
        return 2;
    }

    tutor::TutorState state;
    ReportingButton command1, command2, command3;
    auto mm1 = platform::createMultimediaControl();
    auto mm2 = platform::createMultimediaControl();
    mm1->setDeviceType("WaveAudio");
    mm2->setDeviceType("WaveAudio");
    tutor::SpeechPlayback playback(state, {command1, command2, command3, *mm1, *mm2});

    // Each click comes gapMs after the button before it turned white.
    int played = 0;
    double idleSince = now();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (state.PlaybackBusy == 1) {
            idleSince = now();
            return;
        }
        if (now() - idleSince < gapMs / 1000.0) {
            return;
        }
        if (played == plays) {
            app.quit();
            return;
        }
        const std::string& name = names[static_cast<std::size_t>(played++) % names.size()];
        const bool english = name.rfind("WP", 0) != 0;
        state.CurrentPhrase = {english ? name : "WE1.wav", english ? "WP1.wav" : name, ""};
        ReportingButton& button = english ? command1 : command2;
        button.playing = name;
        std::printf("%.6f click %s\n", now(), name.c_str());
        std::fflush(stdout);
        playback.sayIt(english ? tutor::Language::English : tutor::Language::Polish);
    });
    poll.start();
    return app.exec();
}
