#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelvar::platform {

// The system folder, where control libraries are found after the program's
// own folder.
inline constexpr std::string_view kSystemFolder = "C:\\WINDOWS\\SYSTEM32";

// What DllRegisterServer returns: 0 for success, a negative code for failure.
using RegistrationStatus = std::int32_t;

// Starting other programs and calling into control libraries.
class Programs {
  public:
    virtual ~Programs() = default;

    // Starts the program at a Windows path with its window minimized and
    // returns without waiting for it. Throws FileError naming the program
    // when it cannot be started.
    virtual void startMinimized(const std::string& path) = 0;

    // Loads a control library by its bare file name, from the program's own
    // folder or else the system folder, calls its DllRegisterServer and
    // hands back the status that it returns. Throws FileError naming the
    // library when it is in neither folder, cannot be loaded or has no such
    // entry point.
    virtual RegistrationStatus registerControl(const std::string& fileName) = 0;
};

}  // namespace quelvar::platform
