// Starts the tutor and, as baselines, a bare Qt window of the same size and
// the same window showing one line of text, each several times in turn on a
// virtual display of its own, and prints the time from process start until
// the program's window is mapped and the program's peak memory (medians),
// one row per figure and baseline:
// figure<TAB>value<TAB>unit<TAB>baseline<TAB>ratio
//
// Usage: startup_bench [tutor program] [bare window program]
// (defaults: the build's staged Files/Quelvar.exe and bare_window)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 11;
constexpr auto kSettle = std::chrono::milliseconds(300);  // first paint after the map
constexpr int kMapTimeoutMs = 20000;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

// A virtual display that lives as long as this object.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) {
            fail("cannot make a pipe");
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // It reports every display it finds taken; only its number matters.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: the server would reset, refusing connections, each
            // time its last client leaves.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        const ssize_t count = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (count <= 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            fail("Xvfb did not start (is the package xvfb installed?)");
        }
        name_ = ":" + std::string(number, strcspn(number, "\n"));
    }
    ~VirtualDisplay() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_;
    std::string name_;
};

// Watches the display for top-level windows being mapped.
class MapWatcher {
  public:
    explicit MapWatcher(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            xcb_disconnect(connection_);
            fail("cannot connect to display " + display);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        pidAtom_ = atom->atom;
        free(atom);
        xcb_flush(connection_);
    }
    ~MapWatcher() { xcb_disconnect(connection_); }

    // Waits until a window of the process is mapped; false on timeout.
    bool waitForWindowOf(pid_t pid) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kMapTimeoutMs);
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                const xcb_window_t window =
                    mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                free(event);
                if (mapped && pidOf(window) == pid) {
                    return true;
                }
            }
            pollfd watch{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&watch, 1, 100);
        }
        return false;
    }

  private:
    pid_t pidOf(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
            pid = static_cast<pid_t>(*static_cast<std::uint32_t*>(xcb_get_property_value(reply)));
        }
        free(reply);
        return pid;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t pidAtom_;
};

std::size_t peakMemoryKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoul(line.substr(6));
        }
    }
    return 0;
}

struct Run {
    double millisecondsToWindow;
    double peakMiB;
};

// One start of a program, measured, then ended.
Run measure(const fs::path& program, const char* argument, const std::string& display,
            const fs::path& home, MapWatcher& watcher) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (chdir(program.parent_path().c_str()) != 0) {
            _exit(127);
        }
        execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool shown = watcher.waitForWindowOf(pid);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(kSettle);
    const std::size_t peak = peakMemoryKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!shown) {
        fail(program.string() + " showed no window");
    }
    return Run{elapsed, peak / 1024.0};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path tutor = argc > 1 ? argv[1] : QUELVAR_TUTOR_PROGRAM;
    const fs::path bare = argc > 2 ? argv[2] : QUELVAR_BARE_WINDOW_PROGRAM;
    try {
        char pattern[] = "/tmp/quelvar-startup-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            fail("cannot make a temporary folder");
        }
        const fs::path home = pattern;
        // A display that was still being taken by another program can fail
        // to start; a fresh one is tried then.
        std::optional<VirtualDisplay> display;
        std::optional<MapWatcher> watcher;
        for (int attempt = 1; !watcher; ++attempt) {
            try {
                display.emplace();
                watcher.emplace(display->name());
            } catch (const std::exception&) {
                display.reset();
                if (attempt == 3) {
                    throw;
                }
            }
        }

        struct Subject {
            const char* name;
            fs::path program;
            const char* argument;
            std::vector<double> times, peaks;
        };
        Subject subjects[] = {{"tutor", tutor, nullptr, {}, {}},
                              {"bare Qt window", bare, nullptr, {}, {}},
                              {"bare Qt window with a text line", bare, "text", {}, {}}};
        for (int run = -1; run < kRuns; ++run) {  // run -1 warms the file cache
            for (Subject& subject : subjects) {
                const Run measured =
                    measure(subject.program, subject.argument, display->name(), home, *watcher);
                if (run >= 0) {
                    subject.times.push_back(measured.millisecondsToWindow);
                    subject.peaks.push_back(measured.peakMiB);
                }
            }
        }
        fs::remove_all(home);

        const double time = median(subjects[0].times), peak = median(subjects[0].peaks);
        for (const Subject* baseline : {&subjects[1], &subjects[2]}) {
            const double baseTime = median(baseline->times);
            std::printf("startup: process start to window shown\t%.1f\tms\t%.1f (%s)\t%.2f\n", time,
                        baseTime, baseline->name, time / baseTime);
        }
        for (const Subject* baseline : {&subjects[1], &subjects[2]}) {
            const double basePeak = median(baseline->peaks);
            std::printf("startup: peak memory\t%.1f\tMiB\t%.1f (%s)\t%.2f\n", peak, basePeak,
                        baseline->name, peak / basePeak);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
}
