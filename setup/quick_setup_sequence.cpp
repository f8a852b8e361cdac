#include "setup/quick_setup_sequence.h"

#include "platform/events/pause_seconds.h"
#include "platform/files/file_error.h"
#include "platform/files/path_mapping.h"
#include "setup/install_layout.h"

namespace quelvar::setup {

namespace {

constexpr const char* kCopyingCaption = "Copying Files";
constexpr const char* kFinishingCaption = "Finishing";

// Among the recordings, the steps that pause a second after showing their
// number, and the one that pauses before it. Step 22 pauses too, in its own
// part of the script.
bool pausesAfterShowing(int step) {
    return step == 54 || step == 86 || step == 112;
}
constexpr int kStepPausingBeforeShowing = 137;

// Thrown where events have run and the window asked to stop; run() turns it
// into RunEnd::Stopped.
struct RunStopped {};

}  // namespace

QuickSetupSequence::QuickSetupSequence(QuickSetupView& view, SetupServices services,
                                       std::string setupFolder)
    : view_(view),
      services_(services),
      setupFolder_(std::move(setupFolder)),
      SrcFile_(services.files),
      DestFile_(services.files),
      copier_(services.files, SrcFile_, DestFile_, [this] { return view_.letPendingEventsRun(); }) {
}

RunEnd QuickSetupSequence::run() {
    nextEntry_ = 0;
    try {
        runSteps();
    } catch (const RunStopped&) {
        return RunEnd::Stopped;
    }
    return RunEnd::Finished;
}

void QuickSetupSequence::runSteps() {
    view_.setCaption(kCopyingCaption);
    const std::string support = platform::joinWindowsPath(setupFolder_, kSupportFolder);
    services_.programs.startMinimized(platform::joinWindowsPath(support, kRuntimeSupportInstaller));
    letPendingEventsRun();
    view_.takeFocus();

    // The registrations' status is not looked at: a control that loads
    // but fails to register goes unnoticed.
    showStep(1);
    view_.showStepLine();
    copyEntriesOf(1);
    letPendingEventsRun();
    services_.programs.registerControl(std::string(kRichTextBoxLibrary));

    showStep(2);
    copyEntriesOf(2);
    letPendingEventsRun();
    services_.programs.registerControl(std::string(kMultimediaLibrary));

    showStep(3);
    createInstallFolderIfMissing();
    PauseSeconds(0.1F);

    for (int step = 4; step <= 21; ++step) {
        showStep(step);
        copyEntriesOf(step);
    }

    showStep(22);
    PauseSeconds(1);
    copyEntriesOf(22);
    const std::string desktop = services_.shell.desktopFolder();
    view_.setText1(desktop);
    Create_ShortCut(std::string(kShortcutTarget), desktop, std::string(kShortcutName),
                    std::string(kInstallFolder), 0, 0);

    showStep(23);
    letPendingEventsRun();
    copyEntriesOf(23);

    for (int step = 24; step < kLastStep; ++step) {
        if (step == kStepPausingBeforeShowing) {
            PauseSeconds(1);
        }
        showStep(step);
        if (pausesAfterShowing(step)) {
            PauseSeconds(1);
        }
        copyEntriesOf(step);
    }

    showStep(kLastStep);
    view_.setCaption(kFinishingCaption);
    PauseSeconds(10);
    PauseSeconds(5);
    // Where there is no taskbar, nobody minimizes; the run ends all the same.
    services_.shell.minimizeAllWindows();
}

void QuickSetupSequence::showStep(int step) {
    view_.showStep(std::to_string(step));
}

void QuickSetupSequence::copyEntriesOf(int step) {
    const std::vector<ManifestEntry>& manifest = InstallManifest();
    for (; nextEntry_ < manifest.size() && manifest[nextEntry_].step == step; ++nextEntry_) {
        const ManifestEntry& entry = manifest[nextEntry_];
        const std::string TxtSrc = sourcePath(setupFolder_, entry);
        view_.setCopyPaths(TxtSrc, entry.destination);
        if (copier_.copy(TxtSrc, entry.destination) == CopyOutcome::Stopped) {
            throw RunStopped{};
        }
    }
}

void QuickSetupSequence::createInstallFolderIfMissing() {
    const platform::FileResult<std::vector<platform::FoundEntry>> found =
        services_.files.findFiles(kInstallFolder, platform::kAttributeFolder);
    if (found.ok()) {
        // The search returns ordinary files too; copying into a file would
        // fail later with an error about a path that seems to exist.
        if ((found.value().front().attributes & platform::kAttributeFolder) == 0) {
            throw platform::FileError("Could not create the folder", kInstallFolder,
                                      "a file already has that name.");
        }
        return;
    }
    const platform::FileStatus created = services_.files.createFolder(kInstallFolder);
    if (!created.ok()) {
        throw platform::FileError("Could not create the folder", kInstallFolder, created.error());
    }
}

void QuickSetupSequence::PauseSeconds(float Seconds) {
    if (platform::pauseSeconds(Seconds, services_.clock, [this] {
            return view_.stopRequested();
        }) == platform::PauseEnd::Stopped) {
        throw RunStopped{};
    }
}

void QuickSetupSequence::letPendingEventsRun() {
    if (view_.letPendingEventsRun() == EventsVerdict::Stop) {
        throw RunStopped{};
    }
}

void QuickSetupSequence::Create_ShortCut(const std::string& TargetPath,
                                         [[maybe_unused]] const std::string& ShortCutPath,
                                         const std::string& ShortCutname,
                                         const std::string& WorkPath, std::int16_t Window_Style,
                                         std::int16_t IconNum) {
    platform::ShellLink link;
    link.targetPath = TargetPath;
    link.workingDirectory = WorkPath;
    // Stored as given; readers take 0, which is no show command of theirs,
    // as a normal window.
    link.showCommand = static_cast<std::uint32_t>(std::int32_t{Window_Style});
    // The icon location "TargetPath,IconNum": the file and the icon's index.
    link.iconLocation = TargetPath;
    link.iconIndex = IconNum;
    const std::string path =
        platform::joinWindowsPath(view_.Text1(), ShortCutname + std::string(kShortcutExtension));
    services_.shell.saveShortcut(path, link);
}

}  // namespace quelvar::setup
