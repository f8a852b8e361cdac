"""Where the setup puts things for a user of this platform, and how to look
at a folder's files so that any later change to them shows.

Drive C: is the folder drive_c under the user's data folder; the desktop is
the folder Desktop in the home folder.
"""

import os
import shutil

from desktop_session import media_dir

# What the setup puts in the system folder, in sorted order: the two control
# libraries and their companion files.
CONTROL_FILES = ["MCI32.DEP", "MCI32.OCX", "MCI32.oca", "RICHTX32.DEP", "RICHTX32.OCX"]


def drive_c(home):
    return os.path.join(home, ".local", "share", "quelvar", "drive_c")


def install_folder(home):
    """C:\\Program Files\\Quelvar on this host."""
    return os.path.join(drive_c(home), "Program Files", "Quelvar")


def system_folder(home):
    """C:\\WINDOWS\\SYSTEM32 on this host, where the control files go."""
    return os.path.join(drive_c(home), "WINDOWS", "SYSTEM32")


def desktop_shortcut(home):
    return os.path.join(home, "Desktop", "Quelvar.lnk")


def copy_media(destination):
    """The staged media (the two programs, Files and Support), copied to a
    folder where nothing of the build is; returns that folder."""
    shutil.copytree(media_dir(), destination, symlinks=True)
    return destination


def tree(folder, stamps=False):
    """Every entry below a folder, links unfollowed: a folder or link maps to
    None, a file to its content, or with stamps to (content, modification
    time, inode, mode), which also tells a file written again with the same
    content or replaced by a copy."""
    entries = {}
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(root, name)
            if os.path.islink(path) or os.path.isdir(path):
                entries[os.path.relpath(path, folder)] = None
                continue
            with open(path, "rb") as content:
                data = content.read()
            if stamps:
                status = os.lstat(path)
                data = (data, status.st_mtime_ns, status.st_ino, status.st_mode)
            entries[os.path.relpath(path, folder)] = data
    return entries
