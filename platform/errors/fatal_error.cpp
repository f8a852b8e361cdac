/*
 * Reports an error that nobody caught. It goes to the handler given to setFatalErrorHandler, or by
 * default to standard error and, when a QApplication exists, to a critical message box, after
 * which the program exits with code 1.
 */
#include "platform/errors/fatal_error.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace quelvar::platform {
namespace {

// A function-local static, so the handler exists on first use whatever the order of static
// initialisation. An empty handler selects the default.
FatalErrorHandler& installedHandler() {
    static FatalErrorHandler handler;
    return handler;
}

void showAndExit(const QString& title, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
    // A QCoreApplication without widgets cannot show a box, so only a QApplication gets one.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QMessageBox::critical(nullptr, title, text);
    }
    std::exit(1);
}

}  // namespace

void setFatalErrorHandler(FatalErrorHandler handler) {
    installedHandler() = std::move(handler);
}

void reportFatalError(const std::exception& error) {
    // Without an application object the title is empty.
    const QString title =
        QCoreApplication::instance() != nullptr ? QCoreApplication::applicationName() : QString();
    const QString text = QString::fromUtf8(error.what());
    if (installedHandler()) {
        installedHandler()(title, text);
    } else {
        showAndExit(title, text);
    }
}

}  // namespace quelvar::platform
