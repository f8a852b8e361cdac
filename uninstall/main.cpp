/*
 * Starts the uninstaller: one window whose click runs the uninstall on this machine; the program
 * ends when the window closes.
 */
#include <QApplication>

#include "platform/ui/screen_units.h"
#include "uninstall/host_uninstall.h"
#include "uninstall/uninstall_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quelvar::platform::installFontSubstitutes();
    quelvar::uninstall::UninstallWindow window(quelvar::uninstall::uninstallFromThisMachine);
    window.show();
    return application.exec();
}
