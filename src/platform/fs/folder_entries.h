#pragma once

#include <QByteArray>
#include <dirent.h>
#include <vector>

// The listing of a folder held open: the one way the layers below Qt's files read the names of an open folder.
namespace platform::fs {

struct RawEntry {
    QByteArray name;    // the entry's bytes, as the folder holds them
    unsigned char type; // the kind the folder tells (DT_REG, DT_DIR, DT_LNK, ...; DT_UNKNOWN where it tells none)

    // A regular file by the folder's word, or an entry of a kind it does not tell: worth a look of its own.
    bool mayBeRegularFile() const { return type == DT_REG || type == DT_UNKNOWN; }
};

// The entries of the folder open as `folderFd` ("." and ".." left out), in the order the system gives them. The folder
// is read through a descriptor of its own, so `folderFd` is left as it was. False, with errno set, when the folder
// cannot be read (then `entries` holds what was read before the fault).
bool listOpenFolder(int folderFd, std::vector<RawEntry>& entries);

} // namespace platform::fs
