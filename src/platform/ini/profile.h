#pragma once

#include "platform/io/atomic_file.h"
#include "platform/io/read_fault.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The profile (INI file) functions with the original semantics: CP932 files with CR LF line ends; sections
// and keys matched without regard to ASCII case; blanks and tabs around keys and values ignored; one pair of
// matching quotes around a value removed on reading; lines beginning with ";" are comments; the first matching
// section and key win. Writing keeps the text of every other line byte for byte, and ends every line with CR LF (a
// lone CR or LF read, or a last line without its end, is written with CR LF): a changed key keeps its place, a new key
// goes after the last key of its section, a new section at the end of the file. The file is created when missing
// and always replaced whole (temporary file and rename), so a reader never sees half a file.
namespace platform::ini {

constexpr int DefaultBufferSize = 32767;

// The largest profile the functions read or write: far above any the program writes (a read-setting list of thousands
// of settings, the paper forms' list at its most), so a larger file is none the program wrote. It is refused from its
// size before anything of it is read, as a file the functions cannot read (a sparse file of a gigabyte would take that
// much memory, and more), and nothing is written over it.
constexpr qint64 LargestProfileBytes = 1024 * 1024;

// The longest a writer waits for another writer of the same folder's profiles (the lock of the folder's profile lock
// file) before its write fails, in milliseconds. A writer holds it for one read, rewrite and sync.
constexpr int WriterLockWaitMs = 5000;

// GetPrivateProfileString: the value of `key` in `section`, or `defaultValue` (less its trailing blanks) when the
// file, section or key is missing. At most bufferSize - 1 bytes of the value's CP932 form are returned (a cut
// never leaves half a character). The result is the number of CP932 bytes returned.
int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue, QString& returned,
                            int bufferSize, const QString& fileName);

// The value as GetPrivateProfileString returns it, or nothing when the file, section or key is missing.
std::optional<QString> readProfileString(const QString& fileName, const QString& section, const QString& key,
                                         int bufferSize = DefaultBufferSize);

// WritePrivateProfileString: sets key = value, creating the section and the file when missing. False when the
// file cannot be read or written, or when the names cannot be stored as given: an empty section or key, a line
// break or NUL anywhere, "]" in a section, "=" in a key or a key beginning with ";" or "[", a section or key
// with a character that has no Shift-JIS form of its own (each would be read back as something else). A value
// keeps what Shift-JIS can hold; a character without a form is stored as "?".
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);

// GetPrivateProfileSection: the entry lines of the section ("key=value", as written in the file, blanks at both
// ends removed), without comments and blank lines; empty when the file or section is missing. Entries that do not
// fit into bufferSize (each with its terminating NUL, and a final NUL) are left out.
QStringList GetPrivateProfileSection(const QString& section, const QString& fileName,
                                     int bufferSize = DefaultBufferSize);
bool hasProfileSection(const QString& fileName, const QString& section);

// WritePrivateProfileSection: replaces the entries of the section with `entries` (comments and blank lines of the
// section stay); creates the section (and the file) when missing, so an empty list writes an empty section.
// Names are refused as by WritePrivateProfileString (the key of an entry is its text before "=").
bool WritePrivateProfileSection(const QString& section, const QStringList& entries, const QString& fileName);

// One line of a profile as the functions above read it, for a reader that must know that each line of its file reads
// as the line that was written (a file cut short, two lines joined by a lone CR, a line of NUL bytes).
struct ProfileLine {
    enum class Kind { Blank, Comment, Section, Entry };
    QByteArray bytes; // as in the file, without its line end
    QByteArray end;   // "\r\n", "\n", "\r", or nothing on a last line
    Kind kind = Kind::Blank;
    // A section line closed with "]", an entry with its "=" (blank lines and comments are whole).
    bool whole = true;
    // A section line whose section an earlier line opened, or an entry whose key an earlier entry of its section (of
    // either line of that section) has: the number (from 1) of that earlier line, which the look-ups read instead; 0
    // for any other line.
    int earlier = 0;
};

// A profile read once, for many look-ups that answer as the functions above answer, each in time proportional to
// the look-up alone: a listing that asks for many keys reads the file once, not once per key.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const QString& fileName);
    // The same look-ups on the bytes a file would hold (a file the program carries rather than one on disk).
    static ProfileSnapshot fromBytes(const QByteArray& bytes);
    ~ProfileSnapshot();
    ProfileSnapshot(ProfileSnapshot&&) noexcept;
    ProfileSnapshot& operator=(ProfileSnapshot&&) noexcept;

    // False when the file exists but could not be read (it then reads as empty); a missing file is readable.
    bool readable() const;
    // Why it could not be read.
    std::optional<io::ReadFault> readFault() const;
    // Whether a file stood at the name and was read; whether it held nothing; whether its last line has its line end
    // (a last line without one may have been cut short).
    bool present() const;
    bool empty() const;
    bool lastLineEnded() const;
    // What the read opened, judged on its descriptors: the folder, and the file where one stood there.
    const io::OpenedFile& opened() const;
    // Every line, in the file's order.
    std::vector<ProfileLine> lines() const;
    std::optional<QString> value(const QString& section, const QString& key, int bufferSize = DefaultBufferSize) const;
    int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                QString& returned, int bufferSize = DefaultBufferSize) const;
    QStringList GetPrivateProfileSection(const QString& section, int bufferSize = DefaultBufferSize) const;
    bool hasSection(const QString& section) const;

private:
    struct Data;
    void index();
    std::unique_ptr<Data> d_;
};

// Several writes as one: the file is read once (under the lock that serialises the writers of its folder, held
// until the batch ends; a lock not had within WriterLockWaitMs, or a stop signal of a batch run while waiting, is a
// file that cannot be written, its cause noted in platform/fs/system_fault.h), each write changes the lines exactly as
// the function of the same name would, and commit() replaces the file once. The file then holds the bytes that the
// writes one by one would have left, but a reader or a crash sees either all of them or none.
class ProfileBatch {
public:
    explicit ProfileBatch(const QString& fileName);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // False, with nothing changed, for what the functions refuse, and when the file could not be read.
    bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value);
    bool WritePrivateProfileSection(const QString& section, const QStringList& entries);
    // The section as the batch holds it now.
    QStringList GetPrivateProfileSection(const QString& section, int bufferSize = DefaultBufferSize) const;
    // Replaces the file when the writes changed it; false when it could not be read or written. A batch whose read
    // found no file makes it without replacing anything (io::writeNewFileAtomically): one put at the name since stays,
    // and the commit fails (EEXIST noted), telling foundAtCommit.
    bool commit();
    // Whether the read found a file at the name.
    bool present() const;
    // Whether the commit of a batch that read no file found one put there since, and so wrote nothing.
    bool foundAtCommit() const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace platform::ini
