#pragma once

#include <QMetaObject>
#include <functional>
#include <memory>

#include "platform/audio/multimedia_control.h"
#include "tutor/speech_playback.h"

namespace quelvar::platform {
class GraphicalButton;
}

namespace quelvar::tutor {

class Form1;

// Speech playback wired into the tutor's window: the players MM1 and MM2,
// the clicks of Command1 and Command2, and the device type the window's
// start-up gives the players. Make it after the window and before its Load;
// it must go before the window does.
class SpeechPlaybackWiring {
  public:
    using PlayerFactory = std::function<std::unique_ptr<platform::MultimediaControl>()>;

    explicit SpeechPlaybackWiring(
        Form1& form, const PlayerFactory& createPlayer = platform::createMultimediaControl);
    ~SpeechPlaybackWiring();
    SpeechPlaybackWiring(const SpeechPlaybackWiring&) = delete;
    SpeechPlaybackWiring& operator=(const SpeechPlaybackWiring&) = delete;

    platform::MultimediaControl& MM1() { return *mm1_; }
    platform::MultimediaControl& MM2() { return *mm2_; }

  private:
    // A graphical button as playback sees it.
    class Button : public CommandButton {
      public:
        explicit Button(platform::GraphicalButton& button) : button_(button) {}
        void setEnabled(bool enabled) override;
        void setBackColor(std::uint32_t bgr) override;

      private:
        platform::GraphicalButton& button_;
    };

    Form1& form_;
    Button command1_;
    Button command2_;
    Button command3_;
    std::unique_ptr<platform::MultimediaControl> mm1_;
    std::unique_ptr<platform::MultimediaControl> mm2_;
    SpeechPlayback playback_;
    QMetaObject::Connection englishClicks_;
    QMetaObject::Connection polishClicks_;
};

}  // namespace quelvar::tutor
