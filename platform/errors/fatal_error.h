#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace quelvar::platform {

// What happens to an error nobody caught: by default one critical message box
// titled with the program's title, the same text on standard error, and the
// program ends with exit code 1. Tests replace it to see the text instead.
using FatalErrorHandler = std::function<void(const QString& title, const QString& text)>;

void setFatalErrorHandler(FatalErrorHandler handler);  // an empty handler restores the default
void reportFatalError(const std::exception& error);

// Runs an event handler; an error escaping it is reported as fatal. Qt's event
// loop must not be unwound by an exception, so every handler of ours that can
// fail goes through this.
template <typename Handler>
void runReportingErrors(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        reportFatalError(error);
    }
}

}  // namespace quelvar::platform
