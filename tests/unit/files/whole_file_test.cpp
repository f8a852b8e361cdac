/*
 * Checks readWholeFile on a scratch drive. A small regular file comes back whole. A missing path,
 * a folder, a named pipe and a file over the 1024-byte bound each give their own failure text and
 * no bytes.
 */
#include "platform/files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

TEST(WholeFile, ReadsARegularFileWithinItsBoundAndRefusesAnythingElse) {
    TempDrive drive;
    drive.write("C:\\small.bin", "12345");
    // 2048 bytes is twice the 1024 bound used below, so this file must be refused for its size.
    drive.write("C:\\large.bin", std::string(2048, 'x'));
    std::filesystem::create_directory(drive.host("C:\\folder"));
    // A reader that opened a pipe the usual way would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(drive.host("C:\\pipe").c_str(), 0600), 0);

    const WholeFile small = readWholeFile(drive.host("C:\\small.bin"), 1024);
    EXPECT_TRUE(small.ok());
    EXPECT_EQ(small.bytes, "12345");

    struct Case {
        const char* path;
        const char* failure;
    };
    const Case cases[] = {
        {"C:\\missing.bin", "No such file or directory"},
        {"C:\\folder", "it is a folder"},
        {"C:\\pipe", "it is not a file"},
        {"C:\\large.bin", "the file is larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        const WholeFile file = readWholeFile(drive.host(c.path), 1024);
        EXPECT_EQ(file.failure, c.failure) << c.path;
        // A failed read must also leave bytes empty, not hold part of the file.
        EXPECT_TRUE(file.bytes.empty()) << c.path;
    }
}

}  // namespace
}  // namespace quelvar::platform
