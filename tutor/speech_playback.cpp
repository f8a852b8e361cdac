/*
 * Plays the current phrase's English or Polish recording for a say-it click and restores the
 * pressed button when its player reports it is done. sayIt sets TutorState::PlaybackBusy and opens
 * and plays the recording; playingDone, reached through the player's done listener, closes the
 * player and clears the flag.
 */
#include "tutor/speech_playback.h"

namespace quelvar::tutor {

SpeechPlayback::SpeechPlayback(TutorState& state, Controls controls)
    : state_(state), controls_(controls) {
    // The listener's integer argument is ignored; only which player finished matters.
    controls_.mm1.setDoneListener([this](int) { playingDone(Language::English); });
    controls_.mm2.setDoneListener([this](int) { playingDone(Language::Polish); });
}

SpeechPlayback::~SpeechPlayback() {
    // Emptied so that no done notification can reach this object once it is gone.
    controls_.mm1.setDoneListener({});
    controls_.mm2.setDoneListener({});
}

// English pairs Command1 with MM1 and Polish pairs Command2 with MM2; "other" is always the
// remaining say-it button.
SpeechPlayback::Side SpeechPlayback::sideOf(Language language) const {
    if (language == Language::English) {
        return {controls_.command1, controls_.command2, controls_.mm1};
    }
    return {controls_.command2, controls_.command1, controls_.mm2};
}

void SpeechPlayback::enableAll(const Side& side) {
    side.button.setEnabled(true);
    side.other.setEnabled(true);
    controls_.command3.setEnabled(true);
}

void SpeechPlayback::sayIt(Language language) {
    const Side side = sideOf(language);
    side.button.setEnabled(false);
    side.other.setEnabled(false);
    controls_.command3.setEnabled(false);
    side.button.setBackColor(kSayItRed);

    // Both buttons test the English name: it is empty until a phrase is shown.
    if (state_.PlaybackBusy == 1 || state_.CurrentPhrase.EnglishAudio.empty()) {
        // A refused click turns the button white again and re-enables all three buttons, so it
        // leaves nothing changed.
        side.button.setBackColor(kSayItWhite);
        enableAll(side);
        return;
    }

    state_.PlaybackBusy = 1;
    side.player.setFileName(language == Language::English ? state_.CurrentPhrase.EnglishAudio
                                                          : state_.CurrentPhrase.PolishAudio);
    side.player.setCommand("Open");
    side.player.setCommand("Play");
    // The buttons come back while the recording plays; PlaybackBusy, not a disabled button,
    // refuses a second click until playingDone.
    enableAll(side);
}

void SpeechPlayback::playingDone(Language language) {
    const Side side = sideOf(language);
    side.player.setCommand("Close");
    state_.PlaybackBusy = 0;
    side.button.setBackColor(kSayItWhite);
}

}  // namespace quelvar::tutor
