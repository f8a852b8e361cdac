#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "uninstall/uninstaller.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quelvar::uninstall {

// Runs the whole uninstall on a folder, showing each path through status.
using UninstallRun = std::function<void(const std::string& folder, const StatusDisplay& status)>;

// Form1: one button that removes the install folder and the desktop
// shortcut, then ends the program. The folder and the status line lie
// below the window's bottom edge, out of sight.
class UninstallWindow : public QWidget {
    Q_OBJECT

  public:
    explicit UninstallWindow(UninstallRun run, QWidget* parent = nullptr);

  private:
    void cmdDelete_Click();
    void showStatus(const std::string& path);

    UninstallRun run_;
    QPushButton* cmdDelete_;
    QLineEdit* txtDir_;
    QLabel* lblStatus_;
};

}  // namespace quelvar::uninstall
