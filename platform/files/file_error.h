#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/files/win32_error.h"

namespace quelvar::platform {

// A platform failure that ends the program: one sentence that names the file
// and the reason, such as "Could not write 'C:\x.wav': There is not enough
// space on the disk.".
class FileError : public std::runtime_error {
  public:
    // The reason is the system's text for the code ("Unknown Error." when it
    // has none).
    FileError(std::string_view action, std::string_view path, Win32Error code);
    FileError(std::string_view action, std::string_view path, std::string_view reason,
              Win32Error code = win32::kSuccess);

    const std::string& path() const { return path_; }
    Win32Error code() const { return code_; }

  private:
    std::string path_;
    Win32Error code_;
};

// The system's text for a code, or "Unknown Error." when it has none.
std::string messageTextOrUnknown(Win32Error code);

}  // namespace quelvar::platform
