#pragma once

#include <string>
#include <vector>

#include "platform/audio/multimedia_control.h"

namespace quelvar::testing {

// A player that only notes what it is told: each command with the file
// name it applied to ("Open WP1.wav"). reportDone() is the end of a play.
struct FakeMultimediaControl : platform::MultimediaControl {
    std::string deviceType;
    std::string fileName;
    std::vector<std::string> commands;
    DoneListener listener;

    const std::string& DeviceType() const override { return deviceType; }
    void setDeviceType(std::string_view value) override { deviceType = value; }
    const std::string& FileName() const override { return fileName; }
    void setFileName(std::string_view value) override { fileName = value; }
    void setCommand(std::string_view command) override {
        commands.push_back(std::string(command) + " " + fileName);
    }
    void setDoneListener(DoneListener value) override { listener = std::move(value); }

    void reportDone() { listener(kNotifySuccessful); }
};

}  // namespace quelvar::testing
