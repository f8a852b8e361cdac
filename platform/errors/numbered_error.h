#pragma once

#include <stdexcept>
#include <string>

namespace quelvar::platform {

// An error raised with a number, a source and a description. Nobody catches
// it: the platform's error box shows "Run-time error 'N':", a blank line and
// the description, and the program ends.
class NumberedError : public std::runtime_error {
  public:
    NumberedError(int number, std::string source, std::string description)
        : std::runtime_error("Run-time error '" + std::to_string(number) + "':\n\n" + description),
          number_(number),
          source_(std::move(source)),
          description_(std::move(description)) {}

    int number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

  private:
    int number_;
    std::string source_;
    std::string description_;
};

}  // namespace quelvar::platform
