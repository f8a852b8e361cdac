/*
 * Builds FileError messages from an action, a quoted path and a reason. The constructor that takes
 * only a code looks up the system's text first.
 */
#include "platform/files/file_error.h"

namespace quelvar::platform {

namespace {

// The action "Could not write", the path "C:\x.wav" and the reason "Disk full." give Could not
// write 'C:\x.wav': Disk full.
std::string sentence(std::string_view action, std::string_view path, std::string_view reason) {
    std::string text(action);
    text += " '";
    text += path;
    text += "': ";
    text += reason;
    return text;
}

}  // namespace

std::string messageTextOrUnknown(Win32Error code) {
    std::string text = systemMessageText(code);
    return text.empty() ? std::string("Unknown Error.") : text;
}

// Delegates with the looked-up text as the reason and keeps the code.
FileError::FileError(std::string_view action, std::string_view path, Win32Error code)
    : FileError(action, path, messageTextOrUnknown(code), code) {}

FileError::FileError(std::string_view action, std::string_view path, std::string_view reason,
                     Win32Error code)
    : std::runtime_error(sentence(action, path, reason)), path_(path), code_(code) {}

}  // namespace quelvar::platform
