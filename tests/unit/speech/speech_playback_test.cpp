/*
 * Tests SpeechPlayback, which plays the current phrase's English recording on the first player and
 * its Polish one on the second when the matching button is pressed. The fixture passes three
 * recording buttons and two fake players. The fakes log the commands sent to them and can report
 * that a sound finished. Each test sets a phrase, presses buttons through sayIt, then checks the
 * player commands, the button colours and TutorState.PlaybackBusy, and may call reportDone to
 * finish a sound.
 */
#include "tutor/speech_playback.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/unit/speech/fake_multimedia_control.h"

namespace quelvar::tutor {
namespace {

// Records what playback does to a button so tests can read the last enabled state and colour.
struct FakeButton : CommandButton {
    bool enabled = true;
    std::uint32_t backColor = kSayItWhite;

    void setEnabled(bool value) override { enabled = value; }
    void setBackColor(std::uint32_t bgr) override { backColor = bgr; }
};

using FakePlayer = quelvar::testing::FakeMultimediaControl;

class SpeechPlaybackTest : public ::testing::Test {
  protected:
    TutorState state;
    FakeButton command1, command2, command3;
    FakePlayer mm1, mm2;
    // Held in an optional so the last test can destroy the playback while the players still exist.
    std::optional<SpeechPlayback> playback{
        std::in_place, state, SpeechPlayback::Controls{command1, command2, command3, mm1, mm2}};

    void showPhrase(const char* english, const char* polish) {
        // The first two fields are the recording names the buttons play.
        state.CurrentPhrase = {english, polish, "Excuse me, sir."};
    }

    // No test expects any button to be disabled, whatever playback is doing.
    void expectAllEnabled() {
        EXPECT_TRUE(command1.enabled);
        EXPECT_TRUE(command2.enabled);
        EXPECT_TRUE(command3.enabled);
    }
};

using Commands = std::vector<std::string>;

TEST_F(SpeechPlaybackTest, BeforeAnyPhraseNeitherButtonPlays) {
    // The phrase is still default, so neither language has a recording to play.
    for (Language language : {Language::English, Language::Polish}) {
        playback->sayIt(language);
    }
    EXPECT_TRUE(mm1.commands.empty());
    EXPECT_TRUE(mm2.commands.empty());
    EXPECT_EQ(command1.backColor, kSayItWhite);
    EXPECT_EQ(command2.backColor, kSayItWhite);
    EXPECT_EQ(state.PlaybackBusy, 0);
    expectAllEnabled();
}

TEST_F(SpeechPlaybackTest, EachButtonPlaysItsOwnRecordingOnItsOwnPlayer) {
    struct Case {
        Language language;
        FakeButton& pressed;
        FakeButton& other;
        FakePlayer& player;
        FakePlayer& idlePlayer;
        const char* file;
    };
    const Case cases[] = {
        {Language::English, command1, command2, mm1, mm2, "WE1_2.wav"},
        {Language::Polish, command2, command1, mm2, mm1, "WP1_2.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        showPhrase("WE1_2.wav", "WP1_2.wav");
        playback->sayIt(c.language);

        EXPECT_EQ(c.player.commands,
                  (Commands{"Open " + std::string(c.file), "Play " + std::string(c.file)}));
        EXPECT_TRUE(c.idlePlayer.commands.empty());
        EXPECT_EQ(state.PlaybackBusy, 1);
        EXPECT_EQ(c.pressed.backColor, kSayItRed);
        EXPECT_EQ(c.other.backColor, kSayItWhite);
        expectAllEnabled();

        // Finishing the sound closes the file, clears PlaybackBusy and turns the pressed button
        // back to white.
        c.player.reportDone();
        EXPECT_EQ(c.player.commands.back(), "Close " + std::string(c.file));
        EXPECT_EQ(state.PlaybackBusy, 0);
        EXPECT_EQ(c.pressed.backColor, kSayItWhite);
        // The log is cleared so that the next case starts from an empty player.
        c.player.commands.clear();
    }
}

TEST_F(SpeechPlaybackTest, TheOtherButtonIsRefusedWhileARecordingPlays) {
    showPhrase("WE3.wav", "WP3.wav");
    playback->sayIt(Language::English);
    // While one recording plays, pressing the other language sends nothing to its player.
    playback->sayIt(Language::Polish);

    EXPECT_TRUE(mm2.commands.empty());
    EXPECT_EQ(mm1.commands, (Commands{"Open WE3.wav", "Play WE3.wav"}));
    EXPECT_EQ(command1.backColor, kSayItRed);
    EXPECT_EQ(command2.backColor, kSayItWhite);
    EXPECT_EQ(state.PlaybackBusy, 1);
    expectAllEnabled();
}

TEST_F(SpeechPlaybackTest, ThePlayingButtonIsRefusedAndTurnsWhiteWhileTheSoundGoesOn) {
    showPhrase("WE3.wav", "WP3.wav");
    playback->sayIt(Language::Polish);
    // Pressing the playing button again sends no command, but its colour goes back to white while
    // the sound continues.
    playback->sayIt(Language::Polish);

    EXPECT_EQ(mm2.commands, (Commands{"Open WP3.wav", "Play WP3.wav"}));
    EXPECT_EQ(command2.backColor, kSayItWhite);
    EXPECT_EQ(state.PlaybackBusy, 1);
    expectAllEnabled();

    mm2.reportDone();
    // The sound still finishes normally and closes its file.
    EXPECT_EQ(mm2.commands.back(), "Close WP3.wav");
    EXPECT_EQ(state.PlaybackBusy, 0);
    EXPECT_EQ(command2.backColor, kSayItWhite);
}

TEST_F(SpeechPlaybackTest, AFinishedRecordingPlaysAgainFromTheStart) {
    showPhrase("WE12_6.wav", "WP12_6.wav");
    playback->sayIt(Language::English);
    mm1.reportDone();
    // Once a sound is done, pressing again reopens the file rather than resuming it.
    playback->sayIt(Language::English);

    EXPECT_EQ(mm1.commands, (Commands{"Open WE12_6.wav", "Play WE12_6.wav", "Close WE12_6.wav",
                                      "Open WE12_6.wav", "Play WE12_6.wav"}));
    EXPECT_EQ(command1.backColor, kSayItRed);
    EXPECT_EQ(state.PlaybackBusy, 1);
}

TEST_F(SpeechPlaybackTest, AfterOneLanguageTheOtherCanPlay) {
    showPhrase("WE5_5.wav", "WP5_5.wav");
    playback->sayIt(Language::English);
    mm1.reportDone();
    playback->sayIt(Language::Polish);

    EXPECT_EQ(mm2.commands, (Commands{"Open WP5_5.wav", "Play WP5_5.wav"}));
    EXPECT_EQ(command1.backColor, kSayItWhite);
    EXPECT_EQ(command2.backColor, kSayItRed);
}

TEST_F(SpeechPlaybackTest, ThePlayersNoLongerReportOnceItIsGone) {
    playback.reset();
    // Destroying the playback must detach it from both players so they no longer report to it.
    EXPECT_FALSE(mm1.listener);
    EXPECT_FALSE(mm2.listener);
}

}  // namespace
}  // namespace quelvar::tutor
