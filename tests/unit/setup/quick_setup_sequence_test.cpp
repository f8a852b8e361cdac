/*
 * Runs QuickSetupSequence from start to end against a scratch drive that holds a full copy of the
 * media, and checks what each run copies, registers, links, shows and waits for. SetupRig wires a
 * POSIX file system behind a fault-injecting layer, recording program and shell doubles, a fake
 * clock and RecordingView into one sequence. Each test arranges hooks or faults on those parts,
 * runs, then inspects the drive and the recorded calls. The view and the hooks push into one
 * shared journal, so the order of entries across window, programs and shell is itself checked. The
 * table-driven failure and stop tests build a fresh rig for each case.
 */
#include "setup/quick_setup_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/errors/numbered_error.h"
#include "platform/files/file_error.h"
#include "platform/files/posix_file_system.h"
#include "platform/shell/shell_link_file.h"
#include "tests/unit/files/fault_injecting_file_system.h"
#include "tests/unit/setup/setup_test_support.h"

namespace quelvar::setup {
namespace {

namespace fs = std::filesystem;
using platform::FileOperation;
using testing::installed;

constexpr const char* kMedia = "C:\\media";
constexpr const char* kDesktop = "C:\\Users\\ann\\Desktop";
// The desktop shortcut the sequence saves; tests read it back and compare it with theShortcut().
constexpr const char* kLink = "C:\\Users\\ann\\Desktop\\Quelvar.lnk";

// The window as the sequence sees it, with a journal of what it was asked.
class RecordingView final : public QuickSetupView {
  public:
    // Only a reference is kept, so the journal must outlive the view; SetupRig declares journal
    // before view, so it is built first.
    explicit RecordingView(std::vector<std::string>& journal) : journal_(journal) {}

    void setCaption(const std::string& caption) override {
        // The step recorded is whatever showStep last set, which is empty before the first step,
        // as the caption entry of every run shows.
        journal_.push_back("caption " + caption + " at step '" + currentStep() + "'");
    }
    void showStep(const std::string& step) override { steps.push_back(step); }
    void showStepLine() override { journal_.push_back("step line shown at step " + currentStep()); }
    void setCopyPaths(const std::string& source, const std::string& destination) override {
        TxtSrc = source;
        TxtDest = destination;
        // The per-copy counter restarts with each new pair of paths, so stopWhen can count event
        // runs inside one file's copy.
        eventRunsInThisCopy = 0;
    }
    void setText1(const std::string& text) override { text1 = text; }
    std::string Text1() const override { return text1; }
    void takeFocus() override { journal_.push_back("focus taken"); }
    EventsVerdict letPendingEventsRun() override {
        ++eventRuns;
        ++eventRunsInThisCopy;
        // Stop latches: once set, by stopWhen or directly by a clock hook, every later call
        // returns Stop even if stopWhen turns false.
        if (stopWhen && stopWhen()) {
            stop = true;
        }
        return stop ? EventsVerdict::Stop : EventsVerdict::Continue;
    }
    bool stopRequested() const override { return stop; }

    std::string currentStep() const { return steps.empty() ? std::string() : steps.back(); }

    std::vector<std::string> steps;
    std::string TxtSrc;
    std::string TxtDest;
    // Starts as "Text1"; a whole run expects the sequence to overwrite it with the desktop folder,
    // and Create_ShortCut saves its link into whatever folder it holds.
    std::string text1 = "Text1";
    int eventRuns = 0;
    int eventRunsInThisCopy = 0;
    std::function<bool()> stopWhen;
    bool stop = false;

  private:
    std::vector<std::string>& journal_;
};

// A scratch drive with a complete media at C:\media and a desktop, the
// platform's stand-ins, and a window that records.
struct SetupRig {
    // drive is declared first, so it exists before posix; posix reads its roots lazily through the
    // lambda. files wraps posix, so every file call the sequence makes passes through fault
    // injection.
    SetupRig() : posix([this] { return drive.roots(); }), files(posix) {
        testing::writeMedia(drive, kMedia);
        fs::create_directories(drive.host(kDesktop));
    }

    RunEnd run() { return run(view); }
    // Taking the window separately lets a second run use a fresh view while the drive, clock,
    // program and shell records carry over.
    RunEnd run(QuickSetupView& window) {
        QuickSetupSequence sequence(window, {files, programs, shell, clock}, kMedia);
        return sequence.run();
    }

    std::string runFailing() {
        try {
            run();
        } catch (const std::exception& error) {
            return error.what();
        }
        // Reached only when run() returns normally; the empty result then matches no expected
        // message part.
        ADD_FAILURE() << "the run did not fail";
        return {};
    }

    std::set<std::string> namesIn(std::string_view folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(drive.host(folder))) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Every manifest entry before `count` is installed, none after it, and
    // no partial copy is left anywhere.
    void expectInstalledFirst(std::size_t count) const {
        const std::vector<ManifestEntry>& manifest = InstallManifest();
        for (std::size_t i = 0; i < manifest.size(); ++i) {
            if (i < count) {
                EXPECT_TRUE(installed(drive, manifest[i])) << manifest[i].destination;
            } else {
                EXPECT_FALSE(drive.exists(manifest[i].destination)) << manifest[i].destination;
            }
        }
        for (const char* folder : {"C:\\WINDOWS\\SYSTEM32", "C:\\Program Files\\Quelvar"}) {
            // A failed run may never have made the folder, and directory_iterator throws on a
            // missing one.
            if (!fs::is_directory(drive.host(folder))) {
                continue;
            }
            for (const std::string& name : namesIn(folder)) {
                // Copies are written under a ".partial" name first, as the disk-full case shows,
                // so such a name left here is an unfinished copy.
                EXPECT_FALSE(name.ends_with(".partial")) << name;
            }
        }
    }

    platform::TempDrive drive;
    platform::PosixFileSystem posix;
    platform::FaultInjectingFileSystem files;
    testing::RecordingPrograms programs;
    testing::TestShell shell{drive.roots(), kDesktop};
    testing::FakeClock clock;
    std::vector<std::string> journal;
    RecordingView view{journal};
};

// The index of the first manifest entry of a step: how many entries come
// before it.
std::size_t entriesBefore(int step) {
    const std::vector<ManifestEntry>& manifest = InstallManifest();
    std::size_t i = 0;
    // Stops at the first entry whose step is not below the given one, so it counts entries
    // correctly only while the manifest is ordered by step; with steps 1, 1, 2, 3,
    // entriesBefore(2) is 2.
    while (i < manifest.size() && manifest[i].step < step) {
        ++i;
    }
    return i;
}

// The desktop shortcut a whole run must save: the program as both target and icon, its folder as
// working directory.
platform::ShellLink theShortcut() {
    platform::ShellLink link;
    link.targetPath = "C:\\Program Files\\Quelvar\\Quelvar.EXE";
    link.workingDirectory = "C:\\Program Files\\Quelvar";
    link.iconLocation = "C:\\Program Files\\Quelvar\\Quelvar.EXE";
    link.iconIndex = 0;
    link.showCommand = 0;
    return link;
}

std::vector<std::string> allSteps() {
    std::vector<std::string> steps;
    // A full run shows the steps "1" through "149", each exactly once and in order.
    for (int step = 1; step <= 149; ++step) {
        steps.push_back(std::to_string(step));
    }
    return steps;
}

double totalWaited(const testing::FakeClock& clock, std::size_t from = 0) {
    double total = 0;
    // Sums the waits from index from onward; the second-run test passes the count taken before
    // that run to isolate its waits.
    for (std::size_t i = from; i < clock.waits().size(); ++i) {
        total += clock.waits()[i];
    }
    return total;
}

TEST(QuickSetupSequenceTest, AWholeRunInstallsEveryFileOfTheManifestByteForByte) {
    SetupRig rig;

    EXPECT_EQ(rig.run(), RunEnd::Finished);

    rig.expectInstalledFirst(InstallManifest().size());
    // 145 files in the program folder plus the five system files below make up the manifest.
    EXPECT_EQ(rig.namesIn("C:\\Program Files\\Quelvar").size(), 145u);
    EXPECT_EQ(rig.namesIn("C:\\WINDOWS\\SYSTEM32"),
              (std::set<std::string>{"MCI32.DEP", "MCI32.OCX", "MCI32.oca", "RICHTX32.DEP",
                                     "RICHTX32.OCX"}));
    // The view keeps the last pair of copy paths, so these name the final file copied.
    EXPECT_EQ(rig.view.TxtSrc, "C:\\media\\Files\\WP12_6.wav");
    EXPECT_EQ(rig.view.TxtDest, "C:\\Program Files\\Quelvar\\WP12_6.wav");
}

TEST(QuickSetupSequenceTest, ShowsEveryStepInOrderAndPausesWithTheStepLineAsItShould) {
    SetupRig rig;
    std::vector<std::pair<float, std::string>> pauses;
    rig.clock.onWait = [&] {
        // The wait is narrowed to float so 0.1 from the clock compares equal to 0.1F below.
        pauses.emplace_back(static_cast<float>(rig.clock.waits().back()), rig.view.currentStep());
    };

    rig.run();

    EXPECT_EQ(rig.view.steps, allSteps());
    // During the pause of step 137 the line still shows 136.
    EXPECT_EQ(pauses, (std::vector<std::pair<float, std::string>>{{0.1F, "3"},
                                                                  {1.0F, "22"},
                                                                  {1.0F, "54"},
                                                                  {1.0F, "86"},
                                                                  {1.0F, "112"},
                                                                  {1.0F, "136"},
                                                                  {10.0F, "149"},
                                                                  {5.0F, "149"}}));
    // 0.1 + five 1.0 pauses + 10.0 + 5.0 = 20.1 seconds.
    EXPECT_NEAR(totalWaited(rig.clock), 20.1, 1e-6);
}

TEST(QuickSetupSequenceTest, StartsTheInstallerFirstAndRegistersAndLinksEachPartOnceItIsCopied) {
    SetupRig rig;
    rig.programs.onStart = [&](const std::string& path) {
        rig.journal.push_back("start " + path + " at step '" + rig.view.currentStep() + "'");
    };
    rig.programs.onRegister = [&](const std::string& name) {
        // The hooks snapshot folder contents at call time, so the journal proves each control is
        // registered only after its files are on disk and the shortcut is saved once 19 program
        // files exist.
        std::string present;
        for (const std::string& file : rig.namesIn("C:\\WINDOWS\\SYSTEM32")) {
            present += " " + file;
        }
        rig.journal.push_back("register " + name + " at step " + rig.view.currentStep() +
                              " beside" + present);
    };
    rig.shell.onSave = [&](const std::string& path) {
        rig.journal.push_back("save " + path + " at step " + rig.view.currentStep() + " beside " +
                              std::to_string(rig.namesIn("C:\\Program Files\\Quelvar").size()) +
                              " files");
    };

    rig.run();

    EXPECT_EQ(rig.journal,
              (std::vector<std::string>{
                  "caption Copying Files at step ''",
                  "start C:\\media\\Support\\QvRuntime.exe at step ''",
                  "focus taken",
                  "step line shown at step 1",
                  "register RICHTX32.OCX at step 1 beside RICHTX32.DEP RICHTX32.OCX",
                  "register MCI32.OCX at step 2 beside MCI32.DEP MCI32.OCX MCI32.oca "
                  "RICHTX32.DEP RICHTX32.OCX",
                  "save C:\\Users\\ann\\Desktop\\Quelvar.lnk at step 22 beside 19 files",
                  "caption Finishing at step '149'",
              }));
    EXPECT_EQ(rig.view.text1, kDesktop);
    EXPECT_EQ(platform::loadShellLink(kLink, rig.drive.roots()), theShortcut());
    // A finished run minimizes all windows exactly once; stopped runs never do.
    EXPECT_EQ(rig.shell.minimizeAllCalls, 1);
}

TEST(QuickSetupSequenceTest, ASecondRunCopiesNothingButRegistersAndSavesTheShortcutAgain) {
    SetupRig rig;
    ASSERT_EQ(rig.run(), RunEnd::Finished);
    // Spoiling the link shows that the second run rewrites it rather than skipping it.
    rig.drive.write(kLink, "no longer a link");
    const int opensBefore = rig.files.calls(FileOperation::OpenForRead) +
                            rig.files.calls(FileOperation::OpenForReadWrite);
    const std::size_t waitsBefore = rig.clock.waits().size();

    std::vector<std::string> journal;
    RecordingView again(journal);
    EXPECT_EQ(rig.run(again), RunEnd::Finished);

    // No file is opened for reading or writing in the second run, so every destination was judged
    // complete without a copy.
    EXPECT_EQ(rig.files.calls(FileOperation::OpenForRead) +
                  rig.files.calls(FileOperation::OpenForReadWrite),
              opensBefore);
    // The count covers both runs, so the second run created no folder.
    EXPECT_EQ(rig.files.calls(FileOperation::CreateFolder), 1);
    EXPECT_EQ(rig.programs.registered,
              (std::vector<std::string>{"RICHTX32.OCX", "MCI32.OCX", "RICHTX32.OCX", "MCI32.OCX"}));
    EXPECT_EQ(platform::loadShellLink(kLink, rig.drive.roots()), theShortcut());
    EXPECT_EQ(again.steps, allSteps());
    EXPECT_NEAR(totalWaited(rig.clock, waitsBefore), 20.1, 1e-6);
    rig.expectInstalledFirst(InstallManifest().size());
}

TEST(QuickSetupSequenceTest, LeavesDestinationsThatHoldSomethingElseAsTheyAre) {
    SetupRig rig;
    const char* olderProgram = "C:\\Program Files\\Quelvar\\Quelvar.exe";
    const char* olderControl = "C:\\WINDOWS\\SYSTEM32\\MCI32.OCX";
    rig.drive.write(olderProgram, "an older tutor");
    rig.drive.write(olderControl, "an older control");

    EXPECT_EQ(rig.run(), RunEnd::Finished);

    EXPECT_EQ(rig.drive.read(olderProgram), "an older tutor");
    EXPECT_EQ(rig.drive.read(olderControl), "an older control");
    for (const ManifestEntry& entry : InstallManifest()) {
        // A destination that already holds other content is neither overwritten nor counted as
        // installed.
        if (entry.destination != olderProgram && entry.destination != olderControl) {
            EXPECT_TRUE(installed(rig.drive, entry)) << entry.destination;
        }
    }
}

TEST(QuickSetupSequenceTest, AFailureEndsTheRunWhereItHappensAndKeepsWhatWasDone) {
    const struct {
        const char* what;
        std::function<void(SetupRig&)> arrange;
        std::vector<std::string> messageParts;
        // installedEntries is how many leading manifest entries must be complete after the
        // failure.
        std::string lastStep;  // "" when none was shown
        std::size_t installedEntries;
    } cases[] = {
        {"the runtime support installer cannot be started",
         [](SetupRig& rig) {
             rig.programs.onStart = [](const std::string& path) {
                 // Thrown from the start hook, so the failure comes before any step is shown.
                 throw platform::FileError("Could not start", path, platform::win32::kFileNotFound);
             };
         },
         {"Could not start 'C:\\media\\Support\\QvRuntime.exe': The system cannot find the file "
          "specified."},
         "",
         0},
        {"a source is missing from the media",
         [](SetupRig& rig) { fs::remove(rig.drive.host("C:\\media\\Files\\WE8.wav")); },
         {"Run-time error '53':\n\nFile not found: 'C:\\media\\Files\\WE8.wav'"},
         "57",
         entriesBefore(57)},
        {"a recording cannot be written",
         [](SetupRig& rig) {
             // The fault is injected on the ".partial" name, yet the message must name the final
             // destination.
             rig.files.failOn(FileOperation::Write, "C:\\Program Files\\Quelvar\\WE8.wav.partial",
                              platform::win32::kDiskFull);
         },
         {"Could not write 'C:\\Program Files\\Quelvar\\WE8.wav': There is not enough space "
          "on the disk."},
         "57",
         entriesBefore(57)},
        {"a destination cannot be created",
         [](SetupRig& rig) { fs::remove_all(rig.drive.host("C:\\WINDOWS\\SYSTEM32")); },
         {"Run-time error '45602':", "Error opening 'C:\\WINDOWS\\SYSTEM32\\RICHTX32.DEP'.",
          "The system cannot find the path specified."},
         "1",
         0},
        {"a control cannot be loaded",
         [](SetupRig& rig) {
             rig.programs.onRegister = [](const std::string& name) {
                 if (name == "MCI32.OCX") {
                     throw platform::FileError("Could not load the control",
                                               "C:\\WINDOWS\\SYSTEM32\\MCI32.OCX",
                                               "invalid ELF header.");
                 }
             };
         },
         {"Could not load the control 'C:\\WINDOWS\\SYSTEM32\\MCI32.OCX': invalid ELF header."},
         "2",
         5},
        {"the install folder cannot be created",
         [](SetupRig& rig) { fs::remove_all(rig.drive.host("C:\\Program Files")); },
         {"Could not create the folder 'C:\\Program Files\\Quelvar': The system cannot find the "
          "path specified."},
         "3",
         5},
        {"a file has the install folder's name",
         [](SetupRig& rig) { rig.drive.write("C:\\Program Files\\Quelvar", "not a folder"); },
         {"Could not create the folder 'C:\\Program Files\\Quelvar': a file already has that "
          "name."},
         "3",
         5},
        {"the shortcut cannot be saved",
         [](SetupRig& rig) { fs::remove_all(rig.drive.host(kDesktop)); },
         {"Could not save the shortcut 'C:\\Users\\ann\\Desktop\\Quelvar.lnk': The system cannot "
          "find the path specified."},
         "22",
         entriesBefore(23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRig rig;
        // Each case runs on its own rig, so faults and hooks never carry over.
        c.arrange(rig);

        const std::string message = rig.runFailing();

        for (const std::string& part : c.messageParts) {
            EXPECT_NE(message.find(part), std::string::npos) << message;
        }
        EXPECT_EQ(rig.view.currentStep(), c.lastStep);
        // The caption comes first in every journal, even when the very first action fails.
        EXPECT_EQ(rig.journal.front(), "caption Copying Files at step ''");
        rig.expectInstalledFirst(c.installedEntries);
    }
}

TEST(QuickSetupSequenceTest, AStopEndsTheRunWhereEventsRunAndNeverInsideABlock) {
    const struct {
        const char* what;
        std::function<void(SetupRig&)> arrange;
        std::string lastStep;
        std::size_t installedEntries;
    } cases[] = {
        {"once the installer has started",
         [](SetupRig& rig) { rig.view.stopWhen = [&rig] { return rig.view.eventRuns == 1; }; }, "",
         0},
        {"after the second block of the program file",
         [](SetupRig& rig) {
             rig.view.stopWhen = [&rig] {
                 // Quelvar.exe is five 10240-byte blocks plus 17 bytes, so stopping after its
                 // second event run breaks off a copy midway; expectInstalledFirst then checks
                 // that neither the file nor a partial copy is left.
                 return rig.view.TxtDest.ends_with("Quelvar.exe") &&
                        rig.view.eventRunsInThisCopy == 2;
             };
         },
         "22", entriesBefore(22)},
        {"during the pause of step 54",
         [](SetupRig& rig) {
             // The hook runs after each wait is recorded, so setting stop here makes the next
             // event check end the run during step 54.
             rig.clock.onWait = [&rig] { rig.view.stop = rig.view.currentStep() == "54"; };
         },
         "54", entriesBefore(54)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRig rig;
        c.arrange(rig);

        EXPECT_EQ(rig.run(), RunEnd::Stopped);

        EXPECT_EQ(rig.view.currentStep(), c.lastStep);
        // The stopped file and everything after it are absent, and no ".partial" file remains.
        rig.expectInstalledFirst(c.installedEntries);
        EXPECT_EQ(rig.shell.minimizeAllCalls, 0);
    }
}

TEST(QuickSetupSequenceTest, CreateShortCutNamesTheLinkAfterShortCutnameInTheFolderOfText1) {
    SetupRig rig;
    rig.view.text1 = kDesktop;
    QuickSetupSequence sequence(rig.view, {rig.files, rig.programs, rig.shell, rig.clock}, kMedia);

    // The saved link shows the fourth argument as working directory, the fifth as show command and
    // the sixth as icon index, with the target also used as icon location; the second argument is
    // not among the fields checked.
    sequence.Create_ShortCut("C:\\Tools\\Clock.exe", "C:\\Elsewhere", "Desk clock", "C:\\Tools", 1,
                             3);

    // The link is named after the third argument plus ".lnk" and lands in the folder held by
    // Text1.
    EXPECT_EQ(rig.namesIn(kDesktop), std::set<std::string>{"Desk clock.lnk"});
    platform::ShellLink expected;
    expected.targetPath = "C:\\Tools\\Clock.exe";
    expected.workingDirectory = "C:\\Tools";
    expected.iconLocation = "C:\\Tools\\Clock.exe";
    expected.iconIndex = 3;
    expected.showCommand = 1;
    EXPECT_EQ(platform::loadShellLink("C:\\Users\\ann\\Desktop\\Desk clock.lnk", rig.drive.roots()),
              expected);
}

}  // namespace
}  // namespace quelvar::setup
