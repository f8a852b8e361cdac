#include "setup/quick_setup_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "media/pictures/pictures.h"
#include "platform/errors/fatal_error.h"
#include "platform/events/pending_events.h"
#include "platform/ui/graphical_button.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/screen_units.h"

namespace quelvar::setup {

namespace {

constexpr std::uint32_t kDarkRed = 0x00000080;
constexpr std::uint32_t kYellow = 0x0000FFFF;
constexpr std::uint32_t kHighlightedText = 0x8000000E;

// A label of the step line: yellow on the window's own background, as wide
// as its text, hidden until the run shows it.
QLabel* stepLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    platform::placeInTwips(*label, left, top, width, height);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::colourFromBgr(kYellow));
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    if (!caption.isEmpty()) {
        label->adjustSize();
    }
    label->hide();
    return label;
}

// A box that only the run writes to. It lies below the bottom edge, out of
// sight, so the keyboard must not reach it either: Tab never stops there and
// nothing typed can change the paths that the run reads back.
QLineEdit* workingBox(QWidget* parent, const char* name, const QString& text, int left, int top,
                      int width, int height) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    platform::placeInTwips(*box, left, top, width, height);
    box->setFocusPolicy(Qt::NoFocus);
    box->setReadOnly(true);
    return box;
}

}  // namespace

QuickSetupWindow::QuickSetupWindow(SetupServices services, std::string setupFolder, QWidget* parent)
    : QWidget(parent), sequence_(*this, services, std::move(setupFolder)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("   Quelvar Quick Setup"));
    setWindowIcon(pictures::setupWindowIcon());
    setFont(platform::fontInPoints(QStringLiteral("MS Sans Serif"), 8, false));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, platform::colourFromBgr(kDarkRed));
    setPalette(palette);
    setAutoFillBackground(true);
    resize(platform::twipsSize(6435, 1365));

    Command1_ =
        new platform::GraphicalButton(QStringLiteral("Run Quick Setup"), kHighlightedText, this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setAccessibleName(Command1_->text());
    platform::placeInTwips(*Command1_, 720, 360, 5055, 615);
    Command1_->setFont(platform::fontInPoints(QStringLiteral("MS Sans Serif"), 12, true));
    connect(Command1_, &QPushButton::clicked, this, &QuickSetupWindow::Command1_Click);

    Picture1_ = new platform::PictureBox(pictures::kInstall.fileName(), this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->move(platform::twipsRect(120, 410, 480, 480).topLeft());

    Picture2_ = new platform::PictureBox(pictures::kSetupFlags.fileName(), this);
    Picture2_->setObjectName(QStringLiteral("Picture2"));
    Picture2_->setBackgroundColour(platform::colourFromBgr(kDarkRed));
    Picture2_->move(platform::twipsRect(5850, 410, 480, 480).topLeft());

    Label1_ = stepLabel(this, "Label1", QString(), 2520, 1080, 45, 195);
    Label2_ = stepLabel(this, "Label2", QStringLiteral("of"), 3000, 1080, 135, 195);
    Label3_ = stepLabel(this, "Label3", QStringLiteral("149"), 3480, 1080, 270, 195);

    // Working storage, below the bottom edge of the window.
    Text1_ = workingBox(this, "Text1", QStringLiteral("Text1"), 360, 6000, 5535, 375);
    TxtSrc_ = workingBox(this, "TxtSrc", QString(), 3480, 3840, 2410, 285);
    TxtSrc_->setEnabled(false);
    TxtDest_ = workingBox(this, "TxtDest", QString(), 600, 3840, 2410, 285);
    TxtDest_->setEnabled(false);

    const QRect screenArea = screen()->geometry();
    move(screenArea.center() - rect().center());
}

void QuickSetupWindow::Command1_Click() {
    // The button stays enabled and events run between the steps, so a
    // second click arrives inside the first run; it is not a second run.
    if (running_) {
        return;
    }
    running_ = true;
    platform::runReportingErrors([this] {
        if (sequence_.run() == RunEnd::Finished) {
            hide();
        }
        emit ended();
    });
}

void QuickSetupWindow::closeEvent(QCloseEvent* event) {
    // During a run the window goes at once and the run stops where events
    // next run, which is never inside the copy of a block.
    closed_ = true;
    event->accept();
}

void QuickSetupWindow::setCaption(const std::string& caption) {
    Command1_->setText(QString::fromStdString(caption));
    Command1_->setAccessibleName(Command1_->text());
}

void QuickSetupWindow::showStep(const std::string& step) {
    Label1_->setText(QString::fromStdString(step));
    Label1_->adjustSize();
}

void QuickSetupWindow::showStepLine() {
    Label1_->show();
    Label2_->show();
    Label3_->show();
}

void QuickSetupWindow::setCopyPaths(const std::string& TxtSrc, const std::string& TxtDest) {
    TxtSrc_->setText(QString::fromStdString(TxtSrc));
    TxtDest_->setText(QString::fromStdString(TxtDest));
}

void QuickSetupWindow::setText1(const std::string& text) {
    Text1_->setText(QString::fromStdString(text));
}

std::string QuickSetupWindow::Text1() const {
    return Text1_->text().toStdString();
}

void QuickSetupWindow::takeFocus() {
    activateWindow();
}

EventsVerdict QuickSetupWindow::letPendingEventsRun() {
    platform::letPendingEventsRun();
    return closed_ ? EventsVerdict::Stop : EventsVerdict::Continue;
}

bool QuickSetupWindow::stopRequested() const {
    return closed_;
}

}  // namespace quelvar::setup
