#pragma once

#include <cassert>
#include <utility>

#include "platform/files/win32_error.h"

namespace quelvar::platform {

// The outcome of one file operation: a value, or the Win32 code of the
// failure.
template <typename T>
class [[nodiscard]] FileResult {
  public:
    FileResult(T value) : value_(std::move(value)) {}

    static FileResult failure(Win32Error error) {
        assert(error != win32::kSuccess);
        FileResult result;
        result.error_ = error;
        return result;
    }

    bool ok() const { return error_ == win32::kSuccess; }
    Win32Error error() const { return error_; }

    const T& value() const {
        assert(ok());
        return value_;
    }
    T& value() {
        assert(ok());
        return value_;
    }

  private:
    FileResult() = default;

    T value_{};
    Win32Error error_ = win32::kSuccess;
};

struct Done {};
using FileStatus = FileResult<Done>;

}  // namespace quelvar::platform
