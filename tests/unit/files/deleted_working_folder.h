#pragma once

#include <filesystem>

namespace quelvar::platform {

// Enters a new folder inside parent and deletes it, as when a user removes
// the folder a program was started in; goes back on destruction.
class DeletedWorkingFolder {
  public:
    explicit DeletedWorkingFolder(const std::filesystem::path& parent);
    ~DeletedWorkingFolder();

    DeletedWorkingFolder(const DeletedWorkingFolder&) = delete;
    DeletedWorkingFolder& operator=(const DeletedWorkingFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace quelvar::platform
