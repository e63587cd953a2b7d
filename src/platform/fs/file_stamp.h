#pragma once

#include <QtGlobal>
#include <sys/stat.h>

namespace platform::fs {

// One state of a file: which file it is (its device and inode), its length and the time its bytes last changed
// (nanoseconds since the epoch). A reader that compares the stamp of its open with a later one learns that the file
// was written meanwhile (by another program appending to it, say), even when it reads only what was there at the open;
// a file put at its name by a rename has another.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 length = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what the system said of a file.
inline FileStamp stampOf(const struct stat& st) {
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace platform::fs
