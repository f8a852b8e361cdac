#include "tutor/speech_playback_wiring.h"

#include <QApplication>
#include <QPointer>

#include "platform/errors/fatal_error.h"
#include "platform/ui/graphical_button.h"
#include "tutor/main_window.h"

namespace quelvar::tutor {

void SpeechPlaybackWiring::Button::setEnabled(bool enabled) {
    button_.setEnabled(enabled);
}

void SpeechPlaybackWiring::Button::setBackColor(std::uint32_t bgr) {
    button_.setBackColor(bgr);
}

SpeechPlaybackWiring::SpeechPlaybackWiring(Form1& form, const PlayerFactory& createPlayer)
    : form_(form),
      command1_(form.Command1()),
      command2_(form.Command2()),
      command3_(form.Command3()),
      mm1_(createPlayer()),
      mm2_(createPlayer()),
      playback_(form.state(), {command1_, command2_, command3_, *mm1_, *mm2_}) {
    form.setPlayersDeviceTypeStep([this] {
        mm1_->setDeviceType("WaveAudio");
        mm2_->setDeviceType("WaveAudio");
    });
    const auto sayIt = [this](Language language) {
        return [this, language] {
            // Playback disables the pressed button within the click; Qt then
            // hands the focus on (to the English line, selecting it), where
            // the user never sees it go. It comes back once the click is done.
            const QPointer<QWidget> focused = QApplication::focusWidget();
            platform::runReportingErrors([&] { playback_.sayIt(language); });
            if (focused && focused->isEnabled() && QApplication::focusWidget() != focused) {
                focused->setFocus(Qt::OtherFocusReason);
            }
        };
    };
    englishClicks_ =
        QObject::connect(&form.Command1(), &QPushButton::clicked, &form, sayIt(Language::English));
    polishClicks_ =
        QObject::connect(&form.Command2(), &QPushButton::clicked, &form, sayIt(Language::Polish));
}

SpeechPlaybackWiring::~SpeechPlaybackWiring() {
    QObject::disconnect(englishClicks_);
    QObject::disconnect(polishClicks_);
    form_.setPlayersDeviceTypeStep({});
}

}  // namespace quelvar::tutor
