/*
 * Builds the tutor window's controls in code, wires their clicks and runs start-up before the
 * window is shown. createControls makes every widget as a child of the form or of one of its
 * frames, places each in twips, and hands back the pointers in a Controls record. glyphBoxesOf
 * then regroups the glyph boxes by glyph for the GlyphSet, and the composer and the navigation are
 * built on that set in the constructor. Topic button clicks go to TopicNavigation through the
 * platform's error reporting, while the help and close buttons only show and hide the help
 * picture. open runs Load and shows the window only when Load has finished.
 */
#include "tutor/main_window.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "media/pictures/pictures.h"
#include "platform/errors/fatal_error.h"
#include "platform/events/pending_events.h"
#include "platform/ui/graphical_button.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box_widget.h"
#include "platform/ui/screen_units.h"
#include "tutor/tutor_colours.h"

namespace quelvar::tutor {

namespace {

using platform::GraphicalButton;
using platform::PictureBox;
using platform::placeInTwips;
using platform::RichTextBoxWidget;

constexpr std::uint32_t kCaptionText = 0x80000009;  // system colour 9

// Places of the topic buttons within their frame, by index: column i / 3,
// row i % 3.
constexpr std::array<int, 4> kTopicColumnLefts{240, 2760, 5280, 7800};
constexpr std::array<int, 3> kTopicRowTops{240, 840, 1440};

// Lefts of the glyph boxes T1 .. T9, and of T11 .. T99 below them.
constexpr std::array<int, 9> kGlyphBoxLefts{10680, 11040, 11400, 11760, 12120,
                                            12480, 12840, 13200, 13560};

// Works on a copy of the widget's palette, so only the one role changes and the other roles keep
// what the widget already had.
void setColour(QWidget& widget, QPalette::ColorRole role, std::uint32_t bgr) {
    QPalette palette = widget.palette();
    palette.setColor(role, platform::colourFromBgr(bgr));
    widget.setPalette(palette);
}

// A frame without a caption: an etched rectangle on the window's colour.
QFrame* captionlessFrame(QWidget& parent, const char* name, int top, int height) {
    auto* frame = new QFrame(&parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setAutoFillBackground(true);
    setColour(*frame, QPalette::Window, kCaptionText);
    placeInTwips(*frame, 120, top, 10335, height);
    return frame;
}

// Every graphical button gets the same font; only the name, the caption and the back colour differ
// between them.
GraphicalButton* graphicalButton(QWidget& parent, const QString& name, const QString& caption,
                                 std::uint32_t backColor) {
    auto* button = new GraphicalButton(caption, backColor, &parent);
    button->setObjectName(name);
    button->setFont(platform::fontInPoints(QStringLiteral("MS Sans Serif"), 8.25, true));
    return button;
}

// Action buttons all sit at top 240 within their frame, with height 735. The icon size is taken
// from the picture itself, so the icon is shown at the picture's own size.
GraphicalButton* actionButton(QWidget& frame, const char* name, const char* caption,
                              const pictures::Picture& picture, int left, int width) {
    GraphicalButton* button =
        graphicalButton(frame, QString::fromLatin1(name), QString::fromLatin1(caption), kWhite);
    button->setIcon(pictures::buttonIcon(picture));
    button->setIconSize(picture.size);
    placeInTwips(*button, left, 240, width, 735);
    return button;
}

// caption is a pointer to a Topic member, so one routine builds both rows: the English row passes
// EnglishCaption and the Polish row PolishCaption. The first call reaches
// PhraseCatalogue::instance, which builds the catalogue at that point. Button i is named row(i),
// for example Command5(3).
std::array<GraphicalButton*, kTopicCount> topicRow(QWidget& frame, const char* row,
                                                   std::string Topic::*caption) {
    std::array<GraphicalButton*, kTopicCount> buttons{};
    for (int i = 0; i < kTopicCount; ++i) {
        const Topic& topic = PhraseCatalogue::instance().topic(i);
        GraphicalButton* button =
            graphicalButton(frame, QStringLiteral("%1(%2)").arg(QLatin1String(row)).arg(i),
                            QString::fromStdString(topic.*caption), kRed);
        placeInTwips(*button, kTopicColumnLefts[static_cast<std::size_t>(i / 3)],
                     kTopicRowTops[static_cast<std::size_t>(i % 3)], 2295, 375);
        buttons[static_cast<std::size_t>(i)] = button;
    }
    return buttons;
}

RichTextBoxWidget* richTextBox(QWidget& parent, const char* name, int left, int top, int width,
                               int height) {
    auto* box = new RichTextBoxWidget(&parent);
    box->setObjectName(QString::fromLatin1(name));
    placeInTwips(*box, left, top, width, height);
    return box;
}

// Player places sit at top 11280, below the 6540-twip client height, so they start outside the
// shown area of the window.
QFrame* playerPlace(QWidget& form, const char* name, int left, int width) {
    auto* place = new QFrame(&form);
    place->setObjectName(QString::fromLatin1(name));
    place->setFrameStyle(QFrame::Panel | QFrame::Raised);
    placeInTwips(*place, left, 11280, width, 615);
    return place;
}

}  // namespace

Form1::Controls Form1::createControls(QWidget& form) {
    // c is value-initialised, so every pointer is null until its control is made. Each widget has
    // the form or one of its frames as its parent, so Qt deletes the widgets with the form, and
    // Controls only borrows the pointers.
    Controls c{};
    c.Frame4 = captionlessFrame(form, "Frame4", 0, 1140);
    c.Command1 = actionButton(*c.Frame4, "Command1", "Say it in English/Powiedz po Angielsku",
                              pictures::kUsFlag, 120, 3735);
    c.Command2 = actionButton(*c.Frame4, "Command2", "Powiedz po Polsku/Say it in Polish",
                              pictures::kPolishFlag, 3960, 3735);
    c.Command3 =
        actionButton(*c.Frame4, "Command3", "Help/Pomoc", pictures::kQuestionMark, 7800, 2415);

    c.Frame1 = captionlessFrame(form, "Frame1", 1200, 1155);
    c.Text1 = new QLineEdit(c.Frame1);
    c.Text1->setObjectName(QStringLiteral("Text1"));
    c.Text1->setFont(platform::fontInPoints(QStringLiteral("Arial"), 8.25, true));
    setColour(*c.Text1, QPalette::Text, kBlue);
    c.Text1->setAccessibleName(QStringLiteral("Text1"));
    c.Text1->setAccessibleDescription(QStringLiteral("The English sentence"));
    placeInTwips(*c.Text1, 120, 240, 10095, 285);
    c.Text2 = richTextBox(*c.Frame1, "Text2", 120, 690, 10095, 285);
    c.Text2->setEditable(true);
    c.Text2->setAccessibleName(QStringLiteral("Text2"));
    c.Text2->setAccessibleDescription(QStringLiteral("The Polish sentence"));

    c.Frame2 = captionlessFrame(form, "Frame2", 2400, 2000);
    c.Command4 = topicRow(*c.Frame2, "Command4", &Topic::EnglishCaption);
    c.Frame3 = captionlessFrame(form, "Frame3", 4440, 2000);
    c.Command5 = topicRow(*c.Frame3, "Command5", &Topic::PolishCaption);

    // The first nine boxes form a row at top 120 and the next nine a row at 480. Box 10, for
    // example, gets top 480 and left kGlyphBoxLefts[1], which is 11040.
    for (std::size_t i = 0; i < c.glyphBoxes.size(); ++i) {
        const int top = i < kGlyphBoxLefts.size() ? 120 : 480;
        c.glyphBoxes[i] = richTextBox(form, glyphFiles()[i].boxName,
                                      kGlyphBoxLefts[i % kGlyphBoxLefts.size()], top, 375, 375);
    }
    // TT lies to the right of the glyph boxes, and Text4 and Text5 lie at tops 6960 and 7320,
    // below the client height, so all three start outside the shown area.
    c.TT = richTextBox(form, "TT", 12000, 1080, 375, 375);
    c.Text4 = richTextBox(form, "Text4", 1080, 6960, 10095, 285);
    c.Text5 = richTextBox(form, "Text5", 1080, 7320, 10095, 285);
    // The keyboard moves only among the controls the user works with.
    for (RichTextBoxWidget* worker : c.glyphBoxes) {
        worker->setFocusPolicy(Qt::NoFocus);
    }
    for (RichTextBoxWidget* worker : {c.TT, c.Text4, c.Text5}) {
        worker->setFocusPolicy(Qt::NoFocus);
    }
    c.MM1 = playerPlace(form, "MM1", 240, 3735);
    c.MM2 = playerPlace(form, "MM2", 5040, 3540);

    // Made last and raised, so that it lies above every other control.
    c.Picture1 = new PictureBox(pictures::kHelp.fileName(), &form);
    c.Picture1->setObjectName(QStringLiteral("Picture1"));
    c.Picture1->setBorderStyle(PictureBox::BorderStyle::FixedSingle);
    placeInTwips(*c.Picture1, 2640, 240, 5985, 5400);
    c.Picture1->hide();
    c.Picture1->raise();
    // The close button is a child of the picture's client area, so it shows and hides together
    // with the help picture.
    c.Command6 = new QPushButton(QStringLiteral("Close"), c.Picture1->clientArea());
    c.Command6->setObjectName(QStringLiteral("Command6"));
    c.Command6->setAccessibleName(QStringLiteral("Close"));
    c.Command6->setFont(platform::fontInPoints(QStringLiteral("MS Sans Serif"), 8.25, false));
    placeInTwips(*c.Command6, 4440, 0, 1455, 255);
    return c;
}

GlyphSet::Boxes Form1::glyphBoxesOf(const Controls& controls) {
    // Boxes are indexed by glyph value, not by box order: entry i of glyphFiles() says which glyph
    // box i holds. An entry whose glyph no file names stays null.
    GlyphSet::Boxes boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[static_cast<std::size_t>(glyphFiles()[i].glyph)] = &controls.glyphBoxes[i]->box();
    }
    return boxes;
}

// Members are built in declaration order: state_, controls_, glyphs_, composer_, navigation_. Each
// initialiser here uses only members declared before it, so reordering those declarations in the
// header would hand the composer or the navigation objects that are not built yet.
Form1::Form1(QWidget* parent)
    : QWidget(parent),
      controls_(createControls(*this)),
      glyphs_(glyphBoxesOf(controls_)),
      composer_(controls_.Text4->box(), controls_.Text5->box(), controls_.TT->box(), glyphs_),
      navigation_(state_, composer_, controls_.Text4->box(), controls_.Text2->box(),
                  [this](const std::string& text) {
                      controls_.Text1->setText(QString::fromStdString(text));
                  }) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("QUELVAR                 ZAFRENKO"));
    setWindowIcon(pictures::tutorWindowIcon());
    setAutoFillBackground(true);
    setColour(*this, QPalette::Window, kCaptionText);
    // The client area; enlarging the window moves nothing.
    resize(platform::twipsSize(10560, 6540));
    connectClicks();
}

void Form1::connectClicks() {
    for (int i = 0; i < kTopicCount; ++i) {
        // i is captured by value, so each button keeps its own topic index after the loop moves
        // on. The English button and the Polish button with the same index run the same step.
        const auto showNext = [this, i] {
            platform::runReportingErrors([&] { navigation_.showNextPhrase(i); });
        };
        connect(controls_.Command4[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                showNext);
        connect(controls_.Command5[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                showNext);
    }
    connect(controls_.Command3, &QPushButton::clicked, this,
            [this] { controls_.Picture1->setVisible(true); });
    connect(controls_.Command6, &QPushButton::clicked, this,
            [this] { controls_.Picture1->setVisible(false); });
}

void Form1::Load(const ProgramLocation& location) {
    // The device type step is optional; it is set through setPlayersDeviceTypeStep, and without it
    // Load goes straight on.
    if (playersDeviceType_) {
        playersDeviceType_();
    }
    state_.ProgramFolder = location.ProgramFolder();
    // The glyph set reads its files from the program folder, and each path is turned into a host
    // path through location.
    glyphs_.load(state_.ProgramFolder,
                 [&](const std::string& path) { return location.hostPathOf(path); });
    // Pending events run after the glyphs have loaded and before both lines are emptied.
    platform::letPendingEventsRun();
    controls_.Text1->setText(QString());
    controls_.Text2->box().setText(U"");
}

bool Form1::open(const ProgramLocation& location) {
    // loaded turns true only when Load returns normally; if Load throws, the assignment is skipped
    // and the window is not shown.
    bool loaded = false;
    platform::runReportingErrors([&] {
        Load(location);
        loaded = true;
    });
    if (loaded) {
        showCentred();
    }
    return loaded;
}

void Form1::showCentred() {
    // The native window knows the size of its frame, which is centred too.
    winId();
    QRect frame = frameGeometry();
    // Without a screen the window is shown where it already is. For a top-level window, move
    // places the frame, so moving the frame's top left corner keeps the whole frame centred.
    if (const QScreen* screen = this->screen()) {
        frame.moveCenter(screen->availableGeometry().center());
    }
    move(frame.topLeft());
    show();
}

}  // namespace quelvar::tutor
