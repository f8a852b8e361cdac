#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"
#include "setup/random.h"

namespace quelvar::setup {

// What the caller's "let pending events run" says once the events have run.
enum class EventsVerdict { Continue, Stop };
using LetPendingEventsRun = std::function<EventsVerdict()>;

enum class CopyOutcome { Copied, AlreadyPresent, Stopped };

// Copies one file, only when nothing is at the destination yet, in blocks of
// 10240 bytes through the two Random objects, letting pending events run
// after every block. The bytes go to a partial file beside the destination,
// which takes the destination's name only when complete: a copy cut short
// by an error, a stop or the end of the program never leaves a partial file
// under that name, where a later run would take it as present.
class ChunkedCopier {
  public:
    static constexpr std::int16_t kBlockSize = 10240;

    ChunkedCopier(platform::FileSystem& fileSystem, Random& SrcFile, Random& DestFile,
                  LetPendingEventsRun letPendingEventsRun);

    // Errors are not caught: a missing source raises run-time error 53 (76
    // for a missing folder) before anything is opened; Random raises its own;
    // a short read, a failed write, flush or close, or a failed rename raise
    // a FileError that names the file. A stop between blocks or an error
    // after the partial file was opened closes both files and removes it.
    CopyOutcome copy(const std::string& TxtSrc, const std::string& TxtDest);

    // The name under which the destination is written until it is complete.
    static std::string partialPath(std::string_view destination);

  private:
    double sourceSize(const std::string& source);
    // The blocks from SrcFile to DestFile; Stopped when the events ask to.
    CopyOutcome copyBlocks(const std::string& TxtSrc, const std::string& TxtDest, double size);
    // Both files closed and the finished partial file under the destination's name.
    void putInPlace(const std::string& partial, const std::string& TxtDest);
    void removeStalePartial(const std::string& partial);
    // DestFile on the partial file; a refused open (45602) names TxtDest.
    void openPartial(const std::string& partial, const std::string& TxtDest);
    void closeOpenFiles();

    platform::FileSystem& fileSystem_;
    Random& SrcFile_;
    Random& DestFile_;
    LetPendingEventsRun letPendingEventsRun_;
};

}  // namespace quelvar::setup
