#pragma once

#include <QByteArray>
#include <QString>

namespace platform::io {

// Replaces the whole file at `path` with `bytes`: written to a temporary file in the same folder, flushed to
// disk and renamed over the old file, so a reader sees either the old or the new contents, never a mix.
// An existing file keeps its permission bits; one that may not be written is left alone. Raises RuntimeError
// (76 missing folder, 70 no permission, 75 other failures); the temporary file never stays behind.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// The file that replacing `path` writes: a symbolic link stays a link, and the file it points to is replaced.
QString replacedFile(const QString& path);

// A temporary file in the folder of `target` (a file name in the system's encoding), named
// ".<name>.<tag>-XXXXXX", so that one rename puts it in the target's place. It is removed again unless kept.
class TempSibling {
public:
    TempSibling(const QByteArray& target, const char* tag);
    ~TempSibling();
    TempSibling(const TempSibling&) = delete;
    TempSibling& operator=(const TempSibling&) = delete;

    int fd() const { return fd_; } // below 0 when it could not be created (errno tells why)
    const char* name() const { return name_.constData(); }
    // Writes all of the bytes; false, with errno set, when that fails.
    bool write(const char* data, qsizetype size);
    bool close();
    void keep() { kept_ = true; }

private:
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
    bool kept_ = false;
};

} // namespace platform::io
