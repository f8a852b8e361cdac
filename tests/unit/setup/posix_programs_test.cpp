/*
 * Tests PosixPrograms, which registers controls by loading their library and calling its
 * registration entry point, and starts programs without waiting for them. Everything runs on a
 * TempDrive that maps Windows paths onto host folders. A control is looked for first in the
 * program folder C:\media, then in C:\WINDOWS\SYSTEM32, and registering it leaves a text record
 * under C:\WINDOWS\Registry. The fixture builds the file system and PosixPrograms on the drive's
 * roots, and place copies a host library to a Windows path on that drive.
 */
#include "platform/programs/posix_programs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/files/posix_file_system.h"
#include "tests/unit/failure_of.h"
#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

using quelvar::testing::failureOf;

namespace fs = std::filesystem;

constexpr const char* kProgramFolder = "C:\\media";
// The status expected when a loaded control registers nothing.
constexpr RegistrationStatus kClassNotRegistered = static_cast<RegistrationStatus>(0x80040201);

// Reads the whole file as bytes. A file that does not exist yet gives an empty string, which the
// polling loop below depends on.
std::string readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PosixProgramsTest : public ::testing::Test {
  public:
    // drive is declared first, so it exists before either lambda that returns its roots can be
    // called.
    PosixProgramsTest()
        : files([this] { return drive.roots(); }),
          programs(files, kProgramFolder, [this] { return drive.roots(); }) {
        fs::create_directories(drive.host(kProgramFolder));
    }

    void place(const char* library, std::string_view windowsPath) {
        // overwrite_existing lets a later case put another library at the same path.
        fs::copy_file(library, drive.host(windowsPath), fs::copy_options::overwrite_existing);
    }

    TempDrive drive;
    PosixFileSystem files;
    PosixPrograms programs;
};

TEST_F(PosixProgramsTest, RegistersAControlInTheSystemFolderWhichLeavesItsRecord) {
    const struct {
        const char* library;
        const char* fileOnDisk;
        const char* askedFor;
        const char* record;
    } cases[] = {
        {QUELVAR_RICH_TEXT_BOX_CONTROL, "RICHTX32.OCX", "RICHTX32.OCX",
         "Control=Rich text box control\nFile=RICHTX32.OCX\nFolder=\\WINDOWS\\SYSTEM32\n"},
        {QUELVAR_MULTIMEDIA_CONTROL, "mci32.ocx", "MCI32.OCX",
         "Control=Multimedia control\nFile=mci32.ocx\nFolder=\\WINDOWS\\SYSTEM32\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileOnDisk);
        place(c.library, std::string("C:\\WINDOWS\\SYSTEM32\\") + c.fileOnDisk);

        // Registering twice must succeed both times and still leave one record per control.
        EXPECT_EQ(programs.registerControl(c.askedFor), 0);
        EXPECT_EQ(programs.registerControl(c.askedFor), 0);

        // The record keeps the file name as it is on disk, mci32.ocx, even though the control was
        // asked for in capitals.
        EXPECT_EQ(drive.read(std::string("C:\\WINDOWS\\Registry\\") + c.fileOnDisk + ".txt"),
                  c.record);
    }
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(drive.host("C:\\WINDOWS\\Registry"))) {
        EXPECT_EQ(entry.path().extension(), ".txt");
        ++entries;
    }
    // The two cases leave exactly two records, so a repeated registration added no file.
    EXPECT_EQ(entries, 2);
}

TEST_F(PosixProgramsTest, LooksInTheProgramFolderBeforeTheSystemFolder) {
    place(QUELVAR_RICH_TEXT_BOX_CONTROL, "C:\\WINDOWS\\SYSTEM32\\RICHTX32.OCX");
    place(QUELVAR_RICH_TEXT_BOX_CONTROL, "C:\\media\\RICHTX32.OCX");

    // The copy beside the program is the one loaded, and it registers
    // nothing from there.
    EXPECT_EQ(programs.registerControl("RICHTX32.OCX"), kClassNotRegistered);
    // The registry folder is never created, so the copy in the system folder was not registered
    // either.
    EXPECT_FALSE(drive.exists("C:\\WINDOWS\\Registry"));
}

TEST_F(PosixProgramsTest, AControlThatCannotBeLoadedOrRegisteredFailsNamingTheLibrary) {
    const struct {
        const char* what;
        std::function<void(PosixProgramsTest&)> arrange;
        std::string messageStart;
    } cases[] = {
        {"in neither folder", [](PosixProgramsTest&) {},
         "Could not load the control 'RICHTX32.OCX': it is neither in the program's folder "
         "'C:\\media' nor in 'C:\\WINDOWS\\SYSTEM32'."},
        {"not a library",
         [](PosixProgramsTest& test) {
             // 200 x bytes are not a library, so loading fails with the loader's own reason.
             test.drive.write("C:\\WINDOWS\\SYSTEM32\\RICHTX32.OCX", std::string(200, 'x'));
         },
         "Could not load the control 'C:\\WINDOWS\\SYSTEM32\\RICHTX32.OCX': invalid ELF header."},
        {"without the entry point",
         [](PosixProgramsTest& test) {
             // This library has only DllUnregisterServer, so it loads but cannot register.
             test.place(QUELVAR_NO_REGISTRATION_LIBRARY, "C:\\WINDOWS\\SYSTEM32\\RICHTX32.OCX");
         },
         "Could not register the control 'C:\\WINDOWS\\SYSTEM32\\RICHTX32.OCX': it has no entry "
         "point DllRegisterServer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);

        // Each case leaves its file behind, and the next case overwrites it at the same path.
        EXPECT_EQ(failureOf([&] { programs.registerControl("RICHTX32.OCX"); }), c.messageStart);
    }
}

TEST_F(PosixProgramsTest, StartsAProgramWithoutWaitingForIt) {
    // The program waits for a line on a pipe before it leaves its mark, so
    // the start can only have returned while it was still running.
    const fs::path pipe = drive.host("C:\\go");
    const fs::path mark = drive.host("C:\\started");
    // mkfifo makes a named pipe, and the script's read blocks until something is written to it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    drive.write("C:\\media\\Support\\QvRuntime.exe", "#!/bin/sh\nread line < '" + pipe.string() +
                                                         "'\necho \"$line\" > '" + mark.string() +
                                                         "'\n");
    // The execute bit is added so the script can run. The not-runnable case below leaves it off.
    fs::permissions(drive.host("C:\\media\\Support\\QvRuntime.exe"), fs::perms::owner_exec,
                    fs::perm_options::add);

    // A path in other letter case must still find the program.
    programs.startMinimized("C:\\MEDIA\\support\\qvruntime.EXE");

    EXPECT_FALSE(fs::exists(mark));
    {
        // Opening the pipe for writing blocks until the script opens it for reading. The braces
        // close it, so the script's read gets its whole line.
        std::ofstream go(pipe);
        go << "running\n";
    }
    // The script runs on its own, so the mark is polled for up to ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (readHostFile(mark) != "running\n" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(readHostFile(mark), "running\n");
}

TEST_F(PosixProgramsTest, AProgramThatCannotBeStartedFailsNamingIt) {
    const struct {
        const char* what;
        std::function<void(PosixProgramsTest&)> arrange;
        std::string reason;
    } cases[] = {
        {"missing", [](PosixProgramsTest&) {}, "The system cannot find the file specified."},
        {"in a missing folder",
         [](PosixProgramsTest& test) { fs::remove_all(test.drive.host(kProgramFolder)); },
         "The system cannot find the path specified."},
        {"not runnable",
         [](PosixProgramsTest& test) {
             // This script has no execute bit, so it cannot be started.
             test.drive.write("C:\\media\\Support\\QvRuntime.exe", "#!/bin/sh\n");
         },
         "it is not a program that this system can run."},
        {"a folder",
         [](PosixProgramsTest& test) {
             fs::create_directories(test.drive.host("C:\\media\\Support\\QvRuntime.exe"));
         },
         "it is a folder, not a program."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with only an empty Support folder, so an earlier case's file or folder
        // does not carry over.
        fs::remove_all(drive.host(kProgramFolder));
        fs::create_directories(drive.host("C:\\media\\Support"));
        c.arrange(*this);

        EXPECT_EQ(failureOf([&] { programs.startMinimized("C:\\media\\Support\\QvRuntime.exe"); }),
                  "Could not start 'C:\\media\\Support\\QvRuntime.exe': " + c.reason);
    }
}

}  // namespace
}  // namespace quelvar::platform
