// The runtime support installer that the setup starts from its media. On
// this platform the runtime that the tutor needs comes with the system's
// packages, so there is nothing to copy: the installer makes sure that
// each library is there and names on standard error each one that is not,
// ending with exit code 1. It opens no window.

#include <dlfcn.h>

#include <array>
#include <cstdio>

int main() {
    constexpr std::array<const char*, 5> kRuntime = {"libQt6Core.so.6", "libQt6Gui.so.6",
                                                     "libQt6Widgets.so.6", "libQt6Multimedia.so.6",
                                                     "libQt6Svg.so.6"};
    int missing = 0;
    for (const char* library : kRuntime) {
        void* handle = ::dlopen(library, RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) {
            std::fprintf(stderr, "The runtime library %s is missing: %s\n", library, ::dlerror());
            ++missing;
        } else {
            ::dlclose(handle);
        }
    }
    return missing == 0 ? 0 : 1;
}
