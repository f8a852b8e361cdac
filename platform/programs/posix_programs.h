#pragma once

#include <functional>
#include <string>

#include "platform/files/file_system.h"
#include "platform/files/path_mapping.h"
#include "platform/programs/programs.h"

namespace quelvar::platform {

// Programs and control libraries on a POSIX host. A program is started
// detached, so it runs on after the caller ends. The programs started here
// open no window of their own, so there is no window to minimize; a
// program's window state cannot be handed to it on this platform. Control
// libraries are shared libraries, loaded with dlopen() and unloaded again
// after the call.
class PosixPrograms final : public Programs {
  public:
    // programFolder is the Windows path of the running program's folder.
    PosixPrograms(FileSystem& files, std::string programFolder, std::function<PathRoots()> roots);

    void startMinimized(const std::string& path) override;
    RegistrationStatus registerControl(const std::string& fileName) override;

  private:
    std::string hostPath(const std::string& path) const;

    FileSystem& files_;
    std::string programFolder_;
    std::function<PathRoots()> roots_;
};

}  // namespace quelvar::platform
