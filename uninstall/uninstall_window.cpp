/*
 * Builds the uninstaller's fixed-size window and runs the uninstall from its one button. The
 * constructor lays out the button, the read-only folder box holding kInstallFolder and the status
 * label, then centres the window on the primary screen; a click hands the folder text and
 * showStatus to the injected run, then closes the window.
 */
#include "uninstall/uninstall_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <utility>

#include "platform/ui/caption_text.h"
#include "platform/ui/graphical_button.h"
#include "platform/ui/screen_units.h"

namespace quelvar::uninstall {

namespace {

constexpr std::uint32_t kMenuTextColour = 0x80000007;
constexpr std::uint32_t kCaptionTextColour = 0x80000009;

// Auto-fill makes the widget paint the palette colour itself; without it the role is set but never
// drawn.
void fillBackground(QWidget& widget, QPalette::ColorRole role, std::uint32_t colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, platform::colourFromBgr(colour));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace

// Title bar and close button only, at a size the user cannot change.
UninstallWindow::UninstallWindow(UninstallRun run, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      run_(std::move(run)),
      cmdDelete_(new platform::GraphicalButton(QStringLiteral("Uninstall Quelvar"),
                                               kCaptionTextColour, this)),
      txtDir_(new QLineEdit(this)),
      lblStatus_(new QLabel(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString());
    // The window is 1275 twips high, so lblStatus at 2760 and txtDir at 3720 both start below its
    // bottom edge.
    setFixedSize(platform::twipsSize(5310, 1275));
    fillBackground(*this, QPalette::Window, kMenuTextColour);

    cmdDelete_->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete_->setAccessibleName(cmdDelete_->text());
    platform::placeInTwips(*cmdDelete_, 480, 360, 4335, 495);
    cmdDelete_->setFont(platform::fontInPoints(QStringLiteral("MS Sans Serif"), 9.75, true));
    connect(cmdDelete_, &QPushButton::clicked, this, &UninstallWindow::cmdDelete_Click);

    // Out of sight and out of reach: the keyboard must not be able to change
    // which folder the click removes.
    txtDir_->setObjectName(QStringLiteral("txtDir"));
    txtDir_->setReadOnly(true);
    txtDir_->setFocusPolicy(Qt::NoFocus);
    platform::placeInTwips(*txtDir_, 1680, 3720, 5775, 285);

    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setFocusPolicy(Qt::NoFocus);
    // A file name is data, never markup.
    lblStatus_->setTextFormat(Qt::PlainText);
    lblStatus_->setFrameStyle(QFrame::Box | QFrame::Plain);
    platform::placeInTwips(*lblStatus_, 1320, 2760, 5415, 375);

    QRect frame(QPoint(), size());
    // Moves a window-sized rectangle's centre to the primary screen's centre and uses its top-left
    // corner as the window position.
    frame.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
    move(frame.topLeft());

    // The folder the click passes on is this text, which neither the keyboard nor the user can
    // alter.
    txtDir_->setText(QString::fromUtf8(kInstallFolder.data(), kInstallFolder.size()));

    platform::clearCaptionText(*this);
}

void UninstallWindow::cmdDelete_Click() {
    // The whole run happens inside the click and lets no other event in.
    run_(txtDir_->text().toStdString(), [this](const std::string& path) { showStatus(path); });
    // Closing the only window ends the program.
    close();
}

void UninstallWindow::showStatus(const std::string& path) {
    lblStatus_->setText(QString::fromStdString(path));
    // repaint() paints at once; since no event is handled until the run returns, a deferred update
    // would show nothing during it.
    lblStatus_->repaint();
}

}  // namespace quelvar::uninstall
