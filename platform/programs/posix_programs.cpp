/*
 * Implements Programs on a POSIX host. Windows paths are turned into host paths through the roots
 * callback, which is asked again on every call. Programs are checked with the file layer and
 * access() before QProcess starts them detached. Control libraries are looked up in the program
 * folder and then the system folder, opened with dlopen, and their registration entry point is
 * called once. Every failure throws FileError carrying the Windows path and a one-sentence reason.
 */
#include "platform/programs/posix_programs.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QProcess>
#include <array>
#include <memory>

#include "platform/files/file_error.h"

namespace quelvar::platform {

namespace {

constexpr const char* kRegistrationEntryPoint = "DllRegisterServer";

// dlerror() starts with the host path, which the message names already.
std::string loaderReason(const std::string& hostPath) {
    const char* text = ::dlerror();
    std::string reason = text != nullptr ? text : "the library could not be loaded";
    const std::string prefix = hostPath + ": ";
    if (reason.rfind(prefix, 0) == 0) {
        reason.erase(0, prefix.size());
    }
    return reason + ".";
}

RegistrationStatus callRegistration(const std::string& path, const std::string& hostPath) {
    ::dlerror();
    // The dlclose deleter unloads the library on every way out: after the entry point returns and
    // when either throw below fires. RTLD_NOW resolves all symbols at load, so a missing
    // dependency fails here instead of during the call.
    const std::unique_ptr<void, int (*)(void*)> library(
        ::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL), ::dlclose);
    if (!library) {
        throw FileError("Could not load the control", path, loaderReason(hostPath));
    }
    void* entry = ::dlsym(library.get(), kRegistrationEntryPoint);
    if (entry == nullptr) {
        throw FileError("Could not register the control", path,
                        std::string("it has no entry point ") + kRegistrationEntryPoint + ".");
    }
    using EntryPoint = RegistrationStatus (*)();
    // The entry point is called with no arguments, and its status is passed back unchanged; the
    // library is closed as this returns.
    return reinterpret_cast<EntryPoint>(entry)();
}

}  // namespace

PosixPrograms::PosixPrograms(FileSystem& files, std::string programFolder,
                             std::function<PathRoots()> roots)
    : files_(files), programFolder_(std::move(programFolder)), roots_(std::move(roots)) {}

// hostLocationFor maps the path against the current roots. When no root covers the path, the
// result is the empty string, not an exception.
std::string PosixPrograms::hostPath(const std::string& path) const {
    const std::optional<HostLocation> location = hostLocationFor(path, roots_());
    return location ? matchCase(*location) : std::string();
}

// The checks run in order. A failed attribute query passes on the file layer's own reason. A
// folder is refused next. Only then is the host file checked for the execute permission.
void PosixPrograms::startMinimized(const std::string& path) {
    const FileResult<Attributes> attributes = files_.attributes(path);
    if (!attributes.ok()) {
        throw FileError("Could not start", path, attributes.error());
    }
    if ((attributes.value() & kAttributeFolder) != 0) {
        throw FileError("Could not start", path, "it is a folder, not a program.");
    }
    const std::string host = hostPath(path);
    // access() tests whether this process may execute the host file, so a present file without an
    // execute bit is refused before QProcess is tried.
    if (::access(host.c_str(), X_OK) != 0) {
        throw FileError("Could not start", path, "it is not a program that this system can run.");
    }
    QProcess program;
    program.setProgram(QString::fromStdString(host));
    // Standard input comes from the null device, so the detached program reads end-of-file instead
    // of the caller's input.
    program.setStandardInputFile(QProcess::nullDevice());
    // startDetached returns false when the process could not be started, and errorString then
    // holds why.
    if (!program.startDetached()) {
        throw FileError("Could not start", path, program.errorString().toStdString() + ".");
    }
}

RegistrationStatus PosixPrograms::registerControl(const std::string& fileName) {
    // The program's own folder comes first, so a copy there wins over one in the system folder.
    const std::array<std::string, 2> folders = {programFolder_, std::string(kSystemFolder)};
    for (const std::string& folder : folders) {
        const std::string path = joinWindowsPath(folder, fileName);
        const FileResult<Attributes> attributes = files_.attributes(path);
        // A missing entry, an unreadable one, or a folder with the library's name moves the search
        // on to the next folder instead of throwing.
        if (attributes.ok() && (attributes.value() & kAttributeFolder) == 0) {
            return callRegistration(path, hostPath(path));
        }
    }
    // Reached only when neither folder holds a file of that name.
    throw FileError("Could not load the control", fileName,
                    "it is neither in the program's folder '" + programFolder_ + "' nor in '" +
                        std::string(kSystemFolder) + "'.");
}

}  // namespace quelvar::platform
