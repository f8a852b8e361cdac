#pragma once

#include <exception>
#include <functional>
#include <string>

namespace quelvar::testing {

// What an action fails with, or "no failure", so that a test can compare
// the message a user would read.
inline std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no failure";
}

}  // namespace quelvar::testing
