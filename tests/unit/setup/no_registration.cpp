// A library that loads but cannot register: it has only the entry point
// that undoes a registration.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer() {
    return 0;
}
