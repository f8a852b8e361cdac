#include "setup/chunked_copier.h"

#include <cmath>

#include "platform/errors/numbered_error.h"
#include "platform/files/file_error.h"

namespace quelvar::setup {

namespace {

// The source of the length lookup's errors, after the object that gave the
// length.
constexpr const char* kFileSystemObject = "FileSystemObject";

std::string byteCount(double count) {
    return std::to_string(static_cast<std::uint64_t>(count));
}

// Why fewer bytes than asked for moved: the system's reason when the call
// failed, else the shortfall.
std::string shortfall(platform::Win32Error lastError, std::string_view what, double moved,
                      double wanted) {
    if (lastError != platform::win32::kSuccess) {
        return platform::messageTextOrUnknown(lastError);
    }
    return std::string(what) + byteCount(moved) + " of " + byteCount(wanted) + " bytes.";
}

}  // namespace

ChunkedCopier::ChunkedCopier(platform::FileSystem& fileSystem, Random& SrcFile, Random& DestFile,
                             LetPendingEventsRun letPendingEventsRun)
    : fileSystem_(fileSystem),
      SrcFile_(SrcFile),
      DestFile_(DestFile),
      letPendingEventsRun_(std::move(letPendingEventsRun)) {}

std::string ChunkedCopier::partialPath(std::string_view destination) {
    return std::string(destination) + ".partial";
}

CopyOutcome ChunkedCopier::copy(const std::string& TxtSrc, const std::string& TxtDest) {
    if (fileSystem_.findFiles(TxtDest, platform::kAttributeNormal).ok()) {
        return CopyOutcome::AlreadyPresent;
    }
    const double size = sourceSize(TxtSrc);
    const std::string partial = partialPath(TxtDest);
    SrcFile_.OpenFileRead(TxtSrc);
    bool partialIsOurs = false;
    try {
        // The open keeps what a file holds, so an earlier run's leftovers must go.
        removeStalePartial(partial);
        openPartial(partial, TxtDest);
        partialIsOurs = true;
        if (copyBlocks(TxtSrc, TxtDest, size) == CopyOutcome::Stopped) {
            closeOpenFiles();
            (void)fileSystem_.deleteFile(partial);  // a leftover is removed by the next copy
            return CopyOutcome::Stopped;
        }
        putInPlace(partial, TxtDest);
    } catch (...) {
        // Never a stray partial file, not even in the system folder, where
        // nothing would ever remove it. One that another run holds is not ours.
        closeOpenFiles();
        if (partialIsOurs) {
            (void)fileSystem_.deleteFile(partial);  // the error that got us here is the one to tell
        }
        throw;
    }
    return CopyOutcome::Copied;
}

CopyOutcome ChunkedCopier::copyBlocks(const std::string& TxtSrc, const std::string& TxtDest,
                                      double size) {
    const std::int16_t blockSize = kBlockSize;
    double position = 0;
    while (position < size) {
        const std::int32_t blockLength =
            size - position > blockSize ? blockSize
                                        : static_cast<std::int32_t>(std::lround(size - position));
        const std::vector<std::uint8_t> block = SrcFile_.ReadBytes(blockLength);
        if (SrcFile_.BytesTransferred() != static_cast<std::size_t>(blockLength)) {
            throw platform::FileError(
                "Could not read", TxtSrc,
                shortfall(fileSystem_.lastError(), "the file ended after ",
                          position + static_cast<double>(SrcFile_.BytesTransferred()), size));
        }
        position += blockLength;
        DestFile_.WriteBytes(block);
        if (DestFile_.BytesTransferred() != block.size()) {
            throw platform::FileError("Could not write", TxtDest,
                                      shortfall(fileSystem_.lastError(), "the system took ",
                                                static_cast<double>(DestFile_.BytesTransferred()),
                                                static_cast<double>(block.size())));
        }
        if (letPendingEventsRun_() == EventsVerdict::Stop) {
            return CopyOutcome::Stopped;
        }
    }
    return CopyOutcome::Copied;
}

void ChunkedCopier::putInPlace(const std::string& partial, const std::string& TxtDest) {
    // On the disk before it takes the destination's name: after a crash the
    // rename may otherwise land first, and a later run would skip a short
    // file as present. Some file systems report a write they could not
    // finish only when the file is closed.
    const platform::FileStatus flushed = fileSystem_.flush(DestFile_.FileHandle());
    if (!flushed.ok()) {
        throw platform::FileError("Could not write", TxtDest, flushed.error());
    }
    SrcFile_.CloseFile();
    DestFile_.CloseFile();
    if (DestFile_.CloseError() != platform::win32::kSuccess) {
        throw platform::FileError("Could not write", TxtDest, DestFile_.CloseError());
    }
    const platform::FileStatus renamed = fileSystem_.rename(partial, TxtDest);
    if (!renamed.ok()) {
        throw platform::FileError("Could not put the finished copy in place at", TxtDest,
                                  renamed.error());
    }
}

double ChunkedCopier::sourceSize(const std::string& source) {
    const platform::FileResult<std::uint64_t> length = fileSystem_.fileLength(source);
    if (length.ok()) {
        return static_cast<double>(length.value());
    }
    switch (length.error()) {
        case platform::win32::kFileNotFound:
            throw platform::NumberedError(53, kFileSystemObject,
                                          "File not found: '" + source + "'");
        case platform::win32::kPathNotFound:
            throw platform::NumberedError(76, kFileSystemObject,
                                          "Path not found: '" + source + "'");
        default:
            throw platform::FileError("Could not read the length of", source, length.error());
    }
}

void ChunkedCopier::closeOpenFiles() {
    for (Random* file : {&SrcFile_, &DestFile_}) {
        if (file->FileHandle() != platform::kInvalidFileHandle) {
            file->CloseFile();
        }
    }
}

void ChunkedCopier::openPartial(const std::string& partial, const std::string& TxtDest) {
    try {
        DestFile_.OpenFile(partial);
    } catch (const platform::NumberedError& error) {
        // The user asked for the destination and has never heard of the
        // partial file: the refusal names the destination, details kept.
        const std::string refused = "Error opening '" + partial + "'.";
        if (error.number() != Random::kErrorOpening || !error.description().starts_with(refused)) {
            throw;
        }
        throw platform::NumberedError(
            error.number(), error.source(),
            "Error opening '" + TxtDest + "'." + error.description().substr(refused.size()));
    }
}

void ChunkedCopier::removeStalePartial(const std::string& partial) {
    const platform::FileStatus removed = fileSystem_.deleteFile(partial);
    if (!removed.ok() && removed.error() != platform::win32::kFileNotFound &&
        removed.error() != platform::win32::kPathNotFound) {
        throw platform::FileError("Could not remove the unfinished copy", partial, removed.error());
    }
}

}  // namespace quelvar::setup
