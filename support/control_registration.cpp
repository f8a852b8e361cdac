// The self-registration entry point of a control library, built once for
// each of the two controls. On this platform the controls themselves are
// compiled into the tutor, which needs no registration to use them; what
// registering leaves is a record, so that it can be seen that it happened:
//
//     <drive>/WINDOWS/Registry/<library file name>.txt
//
// A control registers only from a system folder "WINDOWS/SYSTEM32" of a
// drive, where the setup puts it; loaded from anywhere else it writes
// nothing and answers that its class could not be registered.

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::int32_t kOk = 0;
constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80004005);
constexpr std::int32_t kClassNotRegistered = static_cast<std::int32_t>(0x80040201);

std::string_view nameOf(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The file takes its name only once it is complete, so that a registration
// cut short leaves the previous record whole.
bool writeWhole(const std::string& path, const std::string& text) {
    const std::string partial = path + ".partial";
    const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return false;
    }
    const bool written =
        ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(file) == 0;
    if (!written || !closed || ::rename(partial.c_str(), path.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer() {
    Dl_info info{};
    char resolved[PATH_MAX];
    if (::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 ||
        info.dli_fname == nullptr || ::realpath(info.dli_fname, resolved) == nullptr) {
        return kFailed;
    }
    const std::string_view library = resolved;
    const std::string_view systemFolder = folderOf(library);
    const std::string_view windowsFolder = folderOf(systemFolder);
    if (!equalsIgnoringCase(nameOf(systemFolder), "SYSTEM32") ||
        !equalsIgnoringCase(nameOf(windowsFolder), "WINDOWS")) {
        return kClassNotRegistered;
    }
    const std::string registry = std::string(windowsFolder) + "/Registry";
    if (::mkdir(registry.c_str(), 0755) != 0 && errno != EEXIST) {
        return kFailed;
    }
    const std::string file(nameOf(library));
    const std::string record = "Control=" QUELVAR_CONTROL_DESCRIPTION "\nFile=" + file +
                               "\nFolder=\\" + std::string(nameOf(windowsFolder)) + "\\" +
                               std::string(nameOf(systemFolder)) + "\n";
    return writeWhole(registry + "/" + file + ".txt", record) ? kOk : kFailed;
}
