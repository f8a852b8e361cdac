/*
 * Wraps one platform file handle at a time for the setup's copies. OpenFileRead and OpenFile both
 * go through open, which refuses a second open while a handle is held. ReadBytes, WriteBytes and
 * CloseFile first require an open file. Refused opens and misuse throw NumberedError; failed reads
 * and writes do not throw and leave 0 in bytesTransferred_ instead.
 */
#include "setup/random.h"

#include <stdexcept>

#include "platform/errors/numbered_error.h"
#include "platform/files/file_error.h"

namespace quelvar::setup {

namespace {

// CR LF, "Error ", the code, CR LF and the system's text for it; nothing when
// the last call succeeded.
std::string details(platform::Win32Error lastError) {
    // On success the message gets no suffix, so it ends with its own sentence.
    if (lastError == platform::win32::kSuccess) {
        return {};
    }
    return "\r\nError " + std::to_string(lastError) + "\r\n" +
           platform::messageTextOrUnknown(lastError);
}

[[noreturn]] void raise(int number, std::string description) {
    throw platform::NumberedError(number, Random::kErrorSource, std::move(description));
}

}  // namespace

Random::Random(platform::FileSystem& fileSystem) : fileSystem_(fileSystem) {}

Random::~Random() {
    if (fileHandle_ != platform::kInvalidFileHandle) {
        (void)fileSystem_.close(fileHandle_);
    }
}

void Random::OpenFileRead(const std::string& sFileName) {
    open(sFileName, false);
}

void Random::OpenFile(const std::string& sFileName) {
    open(sFileName, true);
}

void Random::open(const std::string& sFileName, bool forWriting) {
    if (fileHandle_ != platform::kInvalidFileHandle) {
        raise(kErrorAlreadyOpen,
              "The file '" + fileName_ + "' is already open." + details(fileSystem_.lastError()));
    }
    const platform::FileResult<platform::FileHandle> handle =
        forWriting ? fileSystem_.openForReadWrite(sFileName) : fileSystem_.openForRead(sFileName);
    // A failed open leaves fileHandle_ and fileName_ as they were, so the object stays closed and
    // can try again.
    if (!handle.ok()) {
        raise(kErrorOpening,
              "Error opening '" + sFileName + "'." + details(fileSystem_.lastError()));
    }
    fileHandle_ = handle.value();
    fileName_ = sFileName;
}

std::vector<std::uint8_t> Random::ReadBytes(std::int32_t ByteCount) {
    requireOpenFile();
    // Checked before the cast below, since a negative count turned into size_t would ask for an
    // enormous vector.
    if (ByteCount < 0) {
        throw std::invalid_argument("ReadBytes: a byte count cannot be negative");
    }
    // The vector starts zero-filled, so a short read leaves its tail 0; a count of 0 gives an
    // empty vector.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(ByteCount));
    const platform::FileResult<std::size_t> read = fileSystem_.read(fileHandle_, bytes);
    bytesTransferred_ = read.ok() ? read.value() : 0;
    return bytes;
}

void Random::WriteBytes(const std::vector<std::uint8_t>& DataBytes) {
    requireOpenFile();
    const platform::FileResult<std::size_t> written = fileSystem_.write(fileHandle_, DataBytes);
    bytesTransferred_ = written.ok() ? written.value() : 0;
    if (autoFlush_) {
        (void)fileSystem_.flush(fileHandle_);
    }
}

void Random::CloseFile() {
    requireOpenFile();
    // The close error is kept, not thrown, and the reset below runs either way, so the object
    // always ends closed.
    closeError_ = fileSystem_.close(fileHandle_).error();
    fileName_.clear();
    // The next file starts without flushing unless AutoFlush is set again.
    autoFlush_ = false;
    fileHandle_ = platform::kInvalidFileHandle;
}

void Random::requireOpenFile() const {
    if (fileHandle_ == platform::kInvalidFileHandle) {
        raise(kErrorNoOpenFile, "There is no open file.");
    }
}

}  // namespace quelvar::setup
