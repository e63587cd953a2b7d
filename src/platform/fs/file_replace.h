#pragma once

#include <QByteArray>
#include <QString>

// The steps of replacing a file by a rename: the file that a name's replacement writes, a temporary file beside it
// to write the new bytes into, and a rename that never replaces what stands at its target.
namespace platform::fs {

// The file that replacing the file named `name` (system bytes) writes: a symbolic link that may be followed (in a
// folder that nobody else may write, a link of this user's or of the superuser's: mayFollowLink) stays a link, and the
// file it points to is replaced. Empty when a link at the name is any other, whoever owns it, in a folder that others
// may write (anyone there may have renamed a link of this user's to the name): nothing is written through it.
QByteArray replacedFileName(const QByteArray& name);
QString replacedFile(const QString& path);

// Renames `from` to `to` (system bytes) unless `to` exists: false with errno set otherwise, EEXIST when a file of
// that name is there. Where the file system has no such rename, a hard link and the removal of `from` do it.
bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to);
// The same for two names (no "/" in them) of the folder held open as `folderFd`.
bool renameWithoutReplacing(int folderFd, const QByteArray& from, const QByteArray& to);

// The name of a temporary file beside the file `name` (its last component, system bytes) before the six random letters
// that make it unique: ".<name>.<tag>-", the name cut so that the whole fits in a folder entry.
QByteArray tempNamePrefix(const QByteArray& name, const char* tag);

// A temporary file in the folder of `target` (a file name in the system's encoding), named
// tempNamePrefix(name, tag) + "XXXXXX", so that one rename puts it in the target's place. It is removed again unless
// kept.
class TempSibling {
public:
    TempSibling(const QByteArray& target, const char* tag);
    // A temporary file in `folder` (system bytes) named `prefix` and six random letters.
    static TempSibling inFolder(const QByteArray& folder, const QByteArray& prefix) {
        return TempSibling(folder, prefix);
    }
    ~TempSibling();
    TempSibling(const TempSibling&) = delete;
    TempSibling& operator=(const TempSibling&) = delete;

    int fd() const { return fd_; } // below 0 when it could not be created (errno tells why)
    const char* name() const { return name_.constData(); }
    const QByteArray& nameBytes() const { return name_; }
    // Writes all of the bytes; false, with errno set, when that fails.
    bool write(const char* data, qsizetype size);
    bool close();
    void keep() { kept_ = true; }

private:
    TempSibling(const QByteArray& folder, const QByteArray& prefix);
    void create(QByteArray folder, const QByteArray& prefix);
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
    bool kept_ = false;
};

} // namespace platform::fs
