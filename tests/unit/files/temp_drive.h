#pragma once

#include <string>
#include <string_view>

#include "platform/files/path_mapping.h"

namespace quelvar::platform {

// A throw-away host folder with a drive C: (holding "Program Files" and
// "WINDOWS\SYSTEM32") and a working folder, removed again at the end.
class TempDrive {
  public:
    TempDrive();
    ~TempDrive();

    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    PathRoots roots() const { return roots_; }

    // The host path of a Windows path, spelled as given.
    std::string host(std::string_view windowsPath) const;

    // Writes a file, making its folders first.
    void write(std::string_view windowsPath, std::string_view content) const;
    std::string read(std::string_view windowsPath) const;
    bool exists(std::string_view windowsPath) const;

  private:
    std::string top_;
    PathRoots roots_;
};

}  // namespace quelvar::platform
