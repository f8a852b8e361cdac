#pragma once

// Speech playback: the two say-it buttons and their players.
//
// How the main window wires it (SpeechPlaybackWiring does it for Form1):
//   1. Create the players MM1 and MM2 with platform::createMultimediaControl()
//      (tests pass their own) and set DeviceType "WaveAudio" on both at
//      start-up, before any click can arrive.
//   2. Wrap Command1, Command2 and Command3 in CommandButton adapters that
//      enable the button and set its background colour (0x00BBGGRR).
//   3. Construct SpeechPlayback with the window's TutorState, the three
//      buttons and the two players, after them (it must be destroyed before
//      them). It listens to the players' done notifications itself.
//   4. Connect Command1's click to sayIt(Language::English) and Command2's to
//      sayIt(Language::Polish).
// Topic navigation needs nothing from it: it refuses its clicks while
// TutorState::PlaybackBusy is 1.

#include <cstdint>

#include "platform/audio/multimedia_control.h"
#include "tutor/phrase_catalogue.h"
#include "tutor/tutor_colours.h"
#include "tutor/tutor_state.h"

namespace quelvar::tutor {

// A say-it button is red while its recording plays and otherwise white,
// the colour the window gives it.
inline constexpr std::uint32_t kSayItRed = kRed;
inline constexpr std::uint32_t kSayItWhite = kWhite;

// What playback does to a button of the window.
class CommandButton {
  public:
    virtual ~CommandButton() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setBackColor(std::uint32_t bgr) = 0;
};

// Command1 says the current phrase in English on MM1, Command2 in Polish on
// MM2. One flag, PlaybackBusy, keeps the players from playing together; the
// pressed button is red while its recording plays.
class SpeechPlayback {
  public:
    struct Controls {
        CommandButton& command1;
        CommandButton& command2;
        CommandButton& command3;
        platform::MultimediaControl& mm1;
        platform::MultimediaControl& mm2;
    };

    SpeechPlayback(TutorState& state, Controls controls);
    ~SpeechPlayback();
    SpeechPlayback(const SpeechPlayback&) = delete;
    SpeechPlayback& operator=(const SpeechPlayback&) = delete;

    // A click of Command1 (English) or Command2 (Polish).
    void sayIt(Language language);

  private:
    struct Side {
        CommandButton& button;
        CommandButton& other;
        platform::MultimediaControl& player;
    };

    Side sideOf(Language language) const;
    void enableAll(const Side& side);
    void playingDone(Language language);

    TutorState& state_;
    Controls controls_;
};

}  // namespace quelvar::tutor
