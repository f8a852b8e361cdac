#pragma once

#include <QWidget>
#include <string>

#include "setup/quick_setup_sequence.h"
#include "setup/quick_setup_view.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quelvar::platform {
class PictureBox;
}

namespace quelvar::setup {

// The quick setup's window Form1: one button that runs the whole
// installation, two pictures, the step line under the button and, below
// the bottom edge, the working boxes Text1, TxtSrc and TxtDest.
class QuickSetupWindow final : public QWidget, private QuickSetupView {
    Q_OBJECT

  public:
    QuickSetupWindow(SetupServices services, std::string setupFolder, QWidget* parent = nullptr);

  signals:
    // The run is over: it finished and the window disappeared, or it
    // stopped because the window was closed. The program ends here.
    void ended();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Command1_Click();

    void setCaption(const std::string& caption) override;
    void showStep(const std::string& step) override;
    void showStepLine() override;
    void setCopyPaths(const std::string& TxtSrc, const std::string& TxtDest) override;
    void setText1(const std::string& text) override;
    std::string Text1() const override;
    void takeFocus() override;
    EventsVerdict letPendingEventsRun() override;
    bool stopRequested() const override;

    QPushButton* Command1_;
    platform::PictureBox* Picture1_;
    platform::PictureBox* Picture2_;
    QLabel* Label1_;
    QLabel* Label2_;
    QLabel* Label3_;
    QLineEdit* Text1_;
    QLineEdit* TxtSrc_;
    QLineEdit* TxtDest_;
    QuickSetupSequence sequence_;
    bool running_ = false;
    bool closed_ = false;
};

}  // namespace quelvar::setup
