/*
 * Sets a deleted folder as the process's working folder for one scope by entering parent/gone and
 * removing it, then returns to the saved folder.
 */
#include "tests/unit/files/deleted_working_folder.h"

namespace quelvar::platform {

namespace fs = std::filesystem;

DeletedWorkingFolder::DeletedWorkingFolder(const fs::path& parent) : previous_(fs::current_path()) {
    const fs::path gone = parent / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
}

DeletedWorkingFolder::~DeletedWorkingFolder() {
    fs::current_path(previous_);
}

}  // namespace quelvar::platform
