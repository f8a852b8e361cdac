#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace quelvar::setup {

// The setup's binary file: one open file at a time, read and written in
// whole byte arrays. Misuse and refused opens raise numbered errors 45601 to
// 45603 (platform::NumberedError) from "Win32File Object".
class Random {
  public:
    static constexpr int kErrorAlreadyOpen = 45601;
    static constexpr int kErrorOpening = 45602;
    static constexpr int kErrorNoOpenFile = 45603;
    static constexpr const char* kErrorSource = "Win32File Object";

    explicit Random(platform::FileSystem& fileSystem);
    ~Random();  // closes a file that is still open

    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    // An existing file for reading, shared with other readers and writers.
    void OpenFileRead(const std::string& sFileName);
    // A file for reading and writing, created when missing, never truncated,
    // and not shared.
    void OpenFile(const std::string& sFileName);

    // ByteCount bytes read with one call at the current position; bytes the
    // file did not have stay 0 (BytesTransferred tells how many were read).
    std::vector<std::uint8_t> ReadBytes(std::int32_t ByteCount);
    // The whole array with one call, then a flush when AutoFlush is set.
    void WriteBytes(const std::vector<std::uint8_t>& DataBytes);
    void CloseFile();

    std::int32_t FileHandle() const { return fileHandle_; }
    const std::string& FileName() const { return fileName_; }
    bool AutoFlush() const { return autoFlush_; }
    void SetAutoFlush(bool autoFlush) { autoFlush_ = autoFlush; }

    // How many bytes the last ReadBytes or WriteBytes moved; 0 when its call
    // failed.
    std::size_t BytesTransferred() const { return bytesTransferred_; }
    // The system's code when the last CloseFile's close failed, so that some
    // of what was written may be missing; 0 when it succeeded. The object is
    // closed either way.
    platform::Win32Error CloseError() const { return closeError_; }

  private:
    void open(const std::string& sFileName, bool forWriting);
    void requireOpenFile() const;

    platform::FileSystem& fileSystem_;
    std::int32_t fileHandle_ = platform::kInvalidFileHandle;
    std::string fileName_;
    bool autoFlush_ = false;
    std::size_t bytesTransferred_ = 0;
    platform::Win32Error closeError_ = platform::win32::kSuccess;
};

}  // namespace quelvar::setup
