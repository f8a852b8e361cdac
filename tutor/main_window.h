#pragma once

#include <QFrame>
#include <array>
#include <functional>

#include "tutor/glyph_set.h"
#include "tutor/polish_line_composer.h"
#include "tutor/program_location.h"
#include "tutor/topic_navigation.h"
#include "tutor/tutor_state.h"

class QLineEdit;
class QPushButton;

namespace quelvar::platform {
class GraphicalButton;
class PictureBox;
class RichTextBoxWidget;
}  // namespace quelvar::platform

namespace quelvar::tutor {

// The tutor's one window: the three action buttons, the English and the
// Polish line, the two rows of topic buttons, the help picture, and beyond
// the right and bottom edges the worker boxes and the players' places.
// Every control's object name is its control name; the buttons of a row are
// "Command4(0)" .. "Command4(11)" and "Command5(0)" .. "Command5(11)".
class Form1 : public QWidget {
  public:
    explicit Form1(QWidget* parent = nullptr);

    // Start-up: the players' device type, the program folder, the 18 glyph
    // boxes loaded in box order, pending events run once, both lines
    // emptied. Throws the error of the first glyph file that cannot be
    // loaded; the boxes after it stay empty.
    void Load(const ProgramLocation& location);

    // Load, then show the window centred on its screen. A failure goes to
    // the platform's fatal error report, and the window is not shown.
    bool open(const ProgramLocation& location);

    // What speech playback wires: the say-it buttons (their clicks), the
    // help button (enabled and disabled with them), the state it shares with
    // topic navigation and the first step of Load, which gives the players
    // their device type.
    TutorState& state() { return state_; }
    platform::GraphicalButton& Command1() { return *controls_.Command1; }
    platform::GraphicalButton& Command2() { return *controls_.Command2; }
    platform::GraphicalButton& Command3() { return *controls_.Command3; }
    void setPlayersDeviceTypeStep(std::function<void()> step) {
        playersDeviceType_ = std::move(step);
    }

  private:
    struct Controls {
        QFrame* Frame4;
        platform::GraphicalButton* Command1;
        platform::GraphicalButton* Command2;
        platform::GraphicalButton* Command3;
        QFrame* Frame1;
        QLineEdit* Text1;
        platform::RichTextBoxWidget* Text2;
        QFrame* Frame2;
        QFrame* Frame3;
        std::array<platform::GraphicalButton*, kTopicCount> Command4;
        std::array<platform::GraphicalButton*, kTopicCount> Command5;
        std::array<platform::RichTextBoxWidget*, kGlyphCount> glyphBoxes;  // box order
        platform::RichTextBoxWidget* TT;
        platform::RichTextBoxWidget* Text4;
        platform::RichTextBoxWidget* Text5;
        QFrame* MM1;
        QFrame* MM2;
        platform::PictureBox* Picture1;
        QPushButton* Command6;
    };

    static Controls createControls(QWidget& form);
    static GlyphSet::Boxes glyphBoxesOf(const Controls& controls);
    void connectClicks();
    void showCentred();

    TutorState state_;
    Controls controls_;
    GlyphSet glyphs_;
    PolishLineComposer composer_;
    TopicNavigation navigation_;
    std::function<void()> playersDeviceType_;
};

}  // namespace quelvar::tutor
