#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quelvar::platform {

// The multimedia control that plays wave files, driven through its
// properties the way the tutor drives it:
//
//   DeviceType  "WaveAudio" (or empty): the device that plays wave files.
//   FileName    the file as a Windows path, mapped by the platform's file
//               layer: a relative one is taken from the process's working
//               folder, and each name is matched ignoring letter case.
//   Command     "Open"  reads the file and readies the device for it;
//               "Play"  starts playing from the start and returns at once;
//               "Close" stops playing and releases the device.
//
// The done notification comes when a play has finished, always later on the
// event loop, never inside the command that started it. A file that cannot
// be opened or played, or a machine without a sound device, is not reported
// any other way: its play ends at once with the notification, as a finished
// recording ends. Close, Open and a new Play cancel the notification of the
// play before them. Commands are matched ignoring letter case; any other
// command is a programming error (std::invalid_argument).
class MultimediaControl {
  public:
    // Notification codes, as the control reports them; the tutor ignores them.
    static constexpr int kNotifySuccessful = 1;
    static constexpr int kNotifyFailure = 8;

    using DoneListener = std::function<void(int notifyCode)>;

    MultimediaControl() = default;
    MultimediaControl(const MultimediaControl&) = delete;
    MultimediaControl& operator=(const MultimediaControl&) = delete;
    virtual ~MultimediaControl() = default;

    virtual const std::string& DeviceType() const = 0;
    virtual void setDeviceType(std::string_view deviceType) = 0;
    virtual const std::string& FileName() const = 0;
    virtual void setFileName(std::string_view fileName) = 0;
    virtual void setCommand(std::string_view command) = 0;

    // An empty listener stops the notifications.
    virtual void setDoneListener(DoneListener listener) = 0;
};

// The player of this platform (Qt Multimedia). Needs the application object;
// lives on the thread that creates it.
std::unique_ptr<MultimediaControl> createMultimediaControl();

}  // namespace quelvar::platform
