#include "platform/ini/profile.h"

#include "platform/fs/file_ops.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/ini/ini_texts.h"
#include "platform/io/atomic_file.h"
#include "platform/process/stop_signals.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"

#include <QDeadlineTimer>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace platform::ini {

namespace {

enum class LineKind { Blank, Comment, Section, Entry, Other };

struct Line {
    QByteArray bytes; // as in the file, without the line end
    QByteArray end;   // "\r\n", "\n", "\r" or nothing on a last line
    LineKind kind = LineKind::Other;
    QString name;  // section name or key, blanks removed
    QString value; // entry value, blanks removed, quotes kept
};

struct Profile {
    std::vector<Line> lines;
    bool present = false;  // read from a file that stood at its name
    io::OpenedFile opened; // what the read opened: its folder, and the file where one stood there
};

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString trimTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

// The text of a line ends at its first NUL, as the profile functions read lines as C strings; the bytes after it
// stay in the file but mean nothing (a damaged line of NULs is a blank line).
QString lineText(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return text::fromCp932(nul < 0 ? bytes : bytes.left(nul));
}

void classify(Line& line) {
    const QString text = trimBlanks(lineText(line.bytes));
    line.name.clear();
    line.value.clear();
    if (text.isEmpty()) {
        line.kind = LineKind::Blank;
    } else if (text.startsWith(QLatin1Char(';'))) {
        line.kind = LineKind::Comment;
    } else if (text.startsWith(QLatin1Char('['))) {
        line.kind = LineKind::Section;
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        line.name = trimBlanks(close < 0 ? text.mid(1) : text.mid(1, close - 1));
    } else {
        line.kind = LineKind::Entry;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals < 0) {
            line.name = text;
        } else {
            line.name = trimBlanks(text.left(equals));
            line.value = trimBlanks(text.mid(equals + 1));
        }
    }
}

// A line's end as the file has it, the same three texts for every line rather than a copy each: a file of many short
// lines takes no more than its lines need.
QByteArray lineEnd(const QByteArray& bytes, qsizetype at) {
    static const QByteArray crLf = QByteArrayLiteral("\r\n");
    static const QByteArray cr = QByteArrayLiteral("\r");
    static const QByteArray lf = QByteArrayLiteral("\n");
    if (bytes.at(at) == '\n')
        return lf;
    return at + 1 < bytes.size() && bytes.at(at + 1) == '\n' ? crLf : cr;
}

Profile parse(const QByteArray& bytes) {
    Profile profile;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    // A CR LF is one line end, as is a lone CR or LF.
    profile.lines.reserve(size_t(bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n") + 1));
    while (start < size) {
        qsizetype i = start;
        while (i < size && bytes.at(i) != '\r' && bytes.at(i) != '\n')
            ++i;
        Line line;
        line.bytes = bytes.mid(start, i - start);
        if (i < size) {
            line.end = lineEnd(bytes, i);
            i += line.end.size();
        }
        classify(line);
        profile.lines.push_back(std::move(line));
        start = i;
    }
    return profile;
}

// Reads the file; a missing file is an empty profile. False when it exists but cannot be read; `fault` then says why
// (the read fault is noted as the last system fault too: a write that cannot read the file first says so as a read).
// Missing is what the one open of the read found (nothing at the name, no folder on its way): a link there is refused
// by that open, never looked through, so nothing is looked at again by its name.
bool load(const QString& fileName, Profile& profile, std::optional<io::ReadFault>* fault = nullptr) {
    io::OpenedFile opened;
    try {
        profile = parse(io::readFileWhole(fileName, LargestProfileBytes, 0, fs::LinkRule::Refuse, opened));
        profile.present = true;
        profile.opened = opened;
        return true;
    } catch (const vb::RuntimeError& e) {
        std::optional<io::ReadFault> found = io::readFaultOf(e);
        if (found && found->kind == io::ReadFault::Kind::Missing) {
            profile.opened = opened;
            return true;
        }
        if (!found)
            found = io::ReadFault{io::ReadFault::Kind::Unreadable, fileName, 0, -1};
        // Past the bound: no profile of the program's, refused for its size rather than said as damage.
        if (found->kind == io::ReadFault::Kind::Long)
            found = io::tooLargeFault(fileName, found->length, texts::largestProfile(LargestProfileBytes));
        fs::noteReadFault(found->kind == io::ReadFault::Kind::Unreadable ? found->error : 0, fileName);
        if (fault)
            *fault = found;
        return false;
    }
}

// One past the last line of the section that starts at header.
qsizetype sectionEnd(const Profile& profile, qsizetype header) {
    qsizetype i = header + 1;
    while (i < qsizetype(profile.lines.size()) && profile.lines[i].kind != LineKind::Section)
        ++i;
    return i;
}

Line makeLine(const QString& text) {
    Line line;
    line.bytes = text::toCp932(text);
    line.end = QByteArrayLiteral("\r\n");
    classify(line);
    return line;
}

bool hasLineBreakOrNul(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// A name the Shift-JIS file cannot hold as given ("?" for a character without a form, the twin for a JIS form)
// would never be found again, and every later write would add it once more.
bool validSection(const QString& section) {
    return !section.isEmpty() && !hasLineBreakOrNul(section) && !section.contains(QLatin1Char(']')) &&
           text::isCp932Exact(section);
}

bool validKey(const QString& key) {
    return !key.isEmpty() && !hasLineBreakOrNul(key) && !key.contains(QLatin1Char('=')) &&
           !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('[')) && text::isCp932Exact(key);
}

// Serialises writers of the profiles of one folder (between processes too) for their read-modify-write, through the
// folder's profile lock file (platform/fs/lock_file.h: only the owner and group may open it, so no other user can hold
// it). A writer that holds it a moment longer is waited for, up to WriterLockWaitMs; a stop signal of a batch run
// ends the wait at once. A lock not taken is a write refused, its cause noted (platform/fs/system_fault.h).
class WriterLock {
public:
    explicit WriterLock(const QString& fileName) {
        const QString lockPath = fs::joinPath(fs::parentFolder(fileName), fs::profileLockFileName());
        const fs::LockFile file = fs::openLockFile(fs::encodeName(lockPath));
        if (file.fd < 0) {
            fs::noteSystemFault(file.openToOthers ? fs::OthersOpenFile : file.error, lockPath);
            return;
        }
        const QDeadlineTimer deadline(WriterLockWaitMs);
        for (;;) {
            if (::flock(file.fd, LOCK_EX | LOCK_NB) == 0) {
                fd_ = file.fd;
                return;
            }
            const int error = errno;
            if (error != EWOULDBLOCK && error != EINTR) {
                fs::noteSystemFault(error, lockPath);
                break;
            }
            if (process::stopSignalled()) {
                fs::noteSystemFault(ECANCELED, lockPath);
                break;
            }
            if (deadline.hasExpired()) {
                fs::noteLockHeld(file.fd, lockPath);
                break;
            }
            ::usleep(useconds_t(std::min<qint64>(deadline.remainingTime(), PollMs)) * 1000);
        }
        ::close(file.fd);
    }
    ~WriterLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    static constexpr qint64 PollMs = 20;
    int fd_ = -1;
};

QString cutToBuffer(const QString& value, int bufferSize, int& byteCount) {
    if (bufferSize <= 0) {
        byteCount = 0;
        return QString();
    }
    QByteArray bytes = text::toCp932(value);
    if (bytes.size() > bufferSize - 1)
        bytes = text::leftBytes(bytes, bufferSize - 1);
    byteCount = int(bytes.size());
    return text::fromCp932(bytes);
}

QString unquote(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// The name as matched: the profile functions fold only ASCII letters; full-width letters and kana compare as
// they are.
QString foldedName(const QString& name) {
    QString folded = name;
    for (QChar& c : folded) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    }
    return folded;
}

// The entries of lines [first, end) as GetPrivateProfileSection returns them.
QStringList entriesOf(const std::vector<Line>& lines, qsizetype first, qsizetype end, int bufferSize) {
    QStringList entries;
    qsizetype used = 1; // the final NUL
    for (qsizetype i = first; i < end; ++i) {
        const Line& line = lines[i];
        if (line.kind != LineKind::Entry)
            continue;
        const QString entry = trimBlanks(lineText(line.bytes));
        const qsizetype length = text::toCp932(entry).size() + 1;
        if (used + length > bufferSize)
            break;
        used += length;
        entries.append(entry);
    }
    return entries;
}

QStringList sectionEntries(const Profile& profile, qsizetype header, int bufferSize) {
    return entriesOf(profile.lines, header + 1, sectionEnd(profile, header), bufferSize);
}

// A profile cut at its section headers, for a batch of writes: each write finds its section and its key through
// maps built once (a section's keys when it is first written to), and a new line goes into its own section,
// where only that section's trailing comments and blank lines move behind it. A batch so costs what it writes,
// not a pass over the whole file per write, and changes the lines exactly as the writes one by one would.
struct Section {
    std::vector<Line> lines; // the header first; the lines before the file's first header have none
    bool indexed = false;
    QHash<QString, qsizetype> keys; // the first entry line of each key, by its folded name
    qsizetype lastEntry = -1;
};

struct Sections {
    std::vector<Section> sections;    // in the file's order; the first holds the lines before any header
    QHash<QString, qsizetype> byName; // the first section of each folded name: a later one is never written
};

Sections split(Profile profile) {
    Sections s;
    s.sections.emplace_back();
    for (Line& line : profile.lines) {
        if (line.kind == LineKind::Section) {
            const QString name = foldedName(line.name);
            if (!s.byName.contains(name))
                s.byName.insert(name, qsizetype(s.sections.size()));
            s.sections.emplace_back();
        }
        s.sections.back().lines.push_back(std::move(line));
    }
    return s;
}

// The file's bytes, every line ended with CR LF as the format ends them: a lone CR or LF that the file read (a file
// cut between CR and LF, or changed by another program) and a last line without its end (a file cut short) are never
// written back, since a reader would take them otherwise than the lines they are.
QByteArray serialize(const Sections& s) {
    qsizetype size = 0;
    for (const Section& section : s.sections) {
        for (const Line& line : section.lines)
            size += line.bytes.size() + 2;
    }
    QByteArray bytes;
    bytes.reserve(size);
    for (const Section& section : s.sections) {
        for (const Line& line : section.lines) {
            bytes += line.bytes;
            bytes += "\r\n";
        }
    }
    return bytes;
}

void index(Section& section) {
    if (section.indexed)
        return;
    section.keys.clear();
    section.lastEntry = -1;
    for (qsizetype i = 1; i < qsizetype(section.lines.size()); ++i) {
        const Line& line = section.lines[i];
        if (line.kind != LineKind::Entry)
            continue;
        const QString name = foldedName(line.name);
        if (!section.keys.contains(name))
            section.keys.insert(name, i);
        section.lastEntry = i;
    }
    section.indexed = true;
}

// Where a new entry of the section goes: after its last entry, else after its last comment or its header, so
// that blank lines in front of the next section stay there.
qsizetype insertionPoint(Section& section) {
    index(section);
    if (section.lastEntry >= 0)
        return section.lastEntry + 1;
    qsizetype lastNonBlank = 0;
    for (qsizetype i = 1; i < qsizetype(section.lines.size()); ++i) {
        if (section.lines[i].kind != LineKind::Blank)
            lastNonBlank = i;
    }
    return lastNonBlank + 1;
}

void insertLine(Section& section, qsizetype at, Line line) {
    section.lines.insert(section.lines.begin() + at, std::move(line));
}

// The index of the section of that name, appended at the end of the file when missing.
qsizetype sectionOrAppend(Sections& s, const QString& sectionName) {
    const QString name = foldedName(sectionName);
    const qsizetype found = s.byName.value(name, -1);
    if (found >= 0)
        return found;
    Section section;
    section.lines.push_back(makeLine(QLatin1Char('[') + sectionName + QLatin1Char(']')));
    s.sections.push_back(std::move(section));
    s.byName.insert(name, qsizetype(s.sections.size()) - 1);
    return qsizetype(s.sections.size()) - 1;
}

// What WritePrivateProfileString does to the lines, its names already checked.
void applyString(Sections& s, const QString& sectionName, const QString& keyName, const QString& value) {
    Section& section = s.sections[size_t(sectionOrAppend(s, sectionName))];
    index(section);
    const QString key = foldedName(keyName);
    const qsizetype at = section.keys.value(key, -1);
    if (at >= 0) {
        // The key keeps its spelling and its line end; only the text of its line changes.
        Line& line = section.lines[at];
        line.bytes = text::toCp932(line.name + QLatin1Char('=') + value);
        classify(line);
        if (line.kind != LineKind::Entry || foldedName(line.name) != key)
            section.indexed = false;
        return;
    }
    const qsizetype point = insertionPoint(section);
    insertLine(section, point, makeLine(keyName + QLatin1Char('=') + value));
    // Only comments and blank lines lie behind the new line: every entry keeps its place.
    const Line& added = section.lines[point];
    if (added.kind != LineKind::Entry || foldedName(added.name) != key) {
        section.indexed = false;
        return;
    }
    section.keys.insert(key, point);
    section.lastEntry = point;
}

// What WritePrivateProfileSection does to the lines, its names already checked.
void applySection(Sections& s, const QString& sectionName, const QStringList& entries) {
    Section& section = s.sections[size_t(sectionOrAppend(s, sectionName))];
    // Drop the old entries; the new ones take the place of the first of them.
    qsizetype at = -1;
    std::vector<Line> kept;
    kept.reserve(section.lines.size());
    for (qsizetype i = 0; i < qsizetype(section.lines.size()); ++i) {
        if (i > 0 && section.lines[i].kind == LineKind::Entry) {
            if (at < 0)
                at = qsizetype(kept.size());
            continue;
        }
        kept.push_back(std::move(section.lines[i]));
    }
    section.lines = std::move(kept);
    section.indexed = false;
    if (at < 0)
        at = insertionPoint(section);
    for (const QString& entry : entries)
        insertLine(section, at++, makeLine(entry));
    section.indexed = false;
}

bool validEntries(const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString text = trimBlanks(entry);
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (hasLineBreakOrNul(entry) || text.isEmpty() || text.startsWith(QLatin1Char(';')) ||
            text.startsWith(QLatin1Char('[')) || !text::isCp932Exact(equals < 0 ? text : text.left(equals)))
            return false;
    }
    return true;
}

} // namespace

// The first header of each section name, and the first line of each key within it: what the linear look-ups
// of the writers find, found in constant time.
struct ProfileSnapshot::Data {
    Profile profile;
    bool readable = false;
    std::optional<io::ReadFault> fault;
    QHash<QString, qsizetype> sections;
    QHash<qsizetype, QHash<QString, qsizetype>> keys;

    qsizetype section(const QString& name) const { return sections.value(foldedName(trimBlanks(name)), -1); }
};

ProfileSnapshot::ProfileSnapshot(const QString& fileName)
    : d_(std::make_unique<Data>()) {
    d_->readable = !fileName.isEmpty() && load(fileName, d_->profile, &d_->fault);
    index();
}

ProfileSnapshot ProfileSnapshot::fromBytes(const QByteArray& bytes) {
    ProfileSnapshot snapshot{QString()};
    snapshot.d_->profile = parse(bytes);
    snapshot.d_->readable = true;
    snapshot.index();
    return snapshot;
}

void ProfileSnapshot::index() {
    qsizetype current = -1;
    for (qsizetype i = 0; i < qsizetype(d_->profile.lines.size()); ++i) {
        const Line& line = d_->profile.lines[i];
        if (line.kind == LineKind::Section) {
            const QString name = foldedName(line.name);
            current = d_->sections.contains(name) ? -1 : i; // a later section of the same name is never read
            if (current >= 0)
                d_->sections.insert(name, i);
        } else if (line.kind == LineKind::Entry && current >= 0) {
            QHash<QString, qsizetype>& keys = d_->keys[current];
            const QString name = foldedName(line.name);
            if (!keys.contains(name))
                keys.insert(name, i);
        }
    }
}

ProfileSnapshot::~ProfileSnapshot() = default;
ProfileSnapshot::ProfileSnapshot(ProfileSnapshot&&) noexcept = default;
ProfileSnapshot& ProfileSnapshot::operator=(ProfileSnapshot&&) noexcept = default;

bool ProfileSnapshot::readable() const {
    return d_->readable;
}

std::optional<io::ReadFault> ProfileSnapshot::readFault() const {
    return d_->fault;
}

bool ProfileSnapshot::present() const {
    return d_->profile.present;
}

bool ProfileSnapshot::empty() const {
    return d_->profile.lines.empty();
}

const io::OpenedFile& ProfileSnapshot::opened() const {
    return d_->profile.opened;
}

bool ProfileSnapshot::lastLineEnded() const {
    return d_->profile.lines.empty() || !d_->profile.lines.back().end.isEmpty();
}

std::vector<ProfileLine> ProfileSnapshot::lines() const {
    std::vector<ProfileLine> out;
    out.reserve(d_->profile.lines.size());
    // The first line of each section and of each key of a section, by their names as the look-ups match them.
    QHash<QString, int> sections;
    QHash<QString, QHash<QString, int>> keys;
    QString section;
    bool inSection = false;
    for (const Line& line : d_->profile.lines) {
        const int number = int(out.size()) + 1;
        ProfileLine shown;
        if (line.kind == LineKind::Section) {
            section = foldedName(line.name);
            inSection = true;
            shown.earlier = sections.value(section, 0);
            if (shown.earlier == 0)
                sections.insert(section, number);
        } else if (line.kind == LineKind::Entry && inSection) {
            QHash<QString, int>& known = keys[section];
            const QString key = foldedName(line.name);
            shown.earlier = known.value(key, 0);
            if (shown.earlier == 0)
                known.insert(key, number);
        }
        shown.bytes = line.bytes;
        shown.end = line.end;
        const QString text = trimBlanks(lineText(line.bytes));
        switch (line.kind) {
        case LineKind::Blank:
            shown.kind = ProfileLine::Kind::Blank;
            break;
        case LineKind::Comment:
            shown.kind = ProfileLine::Kind::Comment;
            break;
        case LineKind::Section:
            shown.kind = ProfileLine::Kind::Section;
            shown.whole = text.contains(QLatin1Char(']'));
            break;
        case LineKind::Entry:
        case LineKind::Other:
            shown.kind = ProfileLine::Kind::Entry;
            shown.whole = text.contains(QLatin1Char('='));
            break;
        }
        out.push_back(std::move(shown));
    }
    return out;
}

std::optional<QString> ProfileSnapshot::value(const QString& section, const QString& key, int bufferSize) const {
    const qsizetype header = d_->section(section);
    if (header < 0)
        return std::nullopt;
    const auto keys = d_->keys.constFind(header);
    if (keys == d_->keys.constEnd())
        return std::nullopt;
    const qsizetype at = keys->value(foldedName(trimBlanks(key)), -1);
    if (at < 0)
        return std::nullopt;
    int byteCount = 0;
    return cutToBuffer(unquote(d_->profile.lines[at].value), bufferSize, byteCount);
}

int ProfileSnapshot::GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                             QString& returned, int bufferSize) const {
    const std::optional<QString> found = value(section, key, bufferSize);
    int byteCount = 0;
    returned = cutToBuffer(found ? *found : trimTrailingBlanks(defaultValue), bufferSize, byteCount);
    return byteCount;
}

QStringList ProfileSnapshot::GetPrivateProfileSection(const QString& section, int bufferSize) const {
    const qsizetype header = d_->section(section);
    return header < 0 ? QStringList() : sectionEntries(d_->profile, header, bufferSize);
}

bool ProfileSnapshot::hasSection(const QString& section) const {
    return d_->section(section) >= 0;
}

struct ProfileBatch::Data {
    explicit Data(const QString& file)
        : fileName(file)
        , lock(file) {}
    QString fileName;
    WriterLock lock;
    Sections profile;
    bool loaded = false;
    bool present = false;
    bool foundAtCommit = false;
    QByteArray before;
};

ProfileBatch::ProfileBatch(const QString& fileName)
    : d_(std::make_unique<Data>(fileName)) {
    Profile profile;
    d_->loaded = !fileName.isEmpty() && d_->lock.held() && load(fileName, profile);
    d_->present = profile.present;
    d_->profile = split(std::move(profile));
    d_->before = serialize(d_->profile);
}

bool ProfileBatch::present() const {
    return d_->present;
}

bool ProfileBatch::foundAtCommit() const {
    return d_->foundAtCommit;
}

ProfileBatch::~ProfileBatch() = default;

bool ProfileBatch::WritePrivateProfileString(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (!d_->loaded || !validSection(sectionName) || !validKey(keyName) || hasLineBreakOrNul(value))
        return false;
    applyString(d_->profile, sectionName, keyName, value);
    return true;
}

bool ProfileBatch::WritePrivateProfileSection(const QString& section, const QStringList& entries) {
    const QString sectionName = trimBlanks(section);
    if (!d_->loaded || !validSection(sectionName) || !validEntries(entries))
        return false;
    applySection(d_->profile, sectionName, entries);
    return true;
}

QStringList ProfileBatch::GetPrivateProfileSection(const QString& section, int bufferSize) const {
    const qsizetype found = d_->profile.byName.value(foldedName(trimBlanks(section)), -1);
    if (found < 0)
        return QStringList();
    const std::vector<Line>& lines = d_->profile.sections[size_t(found)].lines;
    return entriesOf(lines, 1, qsizetype(lines.size()), bufferSize);
}

bool ProfileBatch::commit() {
    if (!d_->loaded)
        return false;
    const QByteArray after = serialize(d_->profile);
    // Nothing changed: the file stays as it is (not even its inode changes).
    if (after == d_->before && d_->present)
        return true;
    // A file that no read would take back is not written: the old one stays.
    if (after.size() > LargestProfileBytes) {
        fs::noteSystemFault(EFBIG, d_->fileName);
        return false;
    }
    if (!d_->present) {
        // The read found no file: none is replaced. One put at the name since (by a hand other than the writers this
        // lock serialises) holds what this batch never read, and stays.
        const fs::Result<io::NewFile> made = io::writeNewFileAtomically(d_->fileName, after);
        if (!made)
            return false;
        if (made.value() == io::NewFile::AlreadyThere) {
            d_->foundAtCommit = true;
            fs::noteSystemFault(EEXIST, d_->fileName);
            return false;
        }
        d_->present = true;
        d_->before = after;
        return true;
    }
    try {
        io::writeFileAtomically(d_->fileName, after);
    } catch (const std::exception&) {
        return false;
    }
    d_->before = after;
    return true;
}

std::optional<QString> readProfileString(const QString& fileName, const QString& section, const QString& key,
                                         int bufferSize) {
    return ProfileSnapshot(fileName).value(section, key, bufferSize);
}

int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue, QString& returned,
                            int bufferSize, const QString& fileName) {
    return ProfileSnapshot(fileName).GetPrivateProfileString(section, key, defaultValue, returned, bufferSize);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName) {
    if (fileName.isEmpty() || !validSection(trimBlanks(section)) || !validKey(trimBlanks(key)) ||
        hasLineBreakOrNul(value))
        return false;
    ProfileBatch batch(fileName);
    return batch.WritePrivateProfileString(section, key, value) && batch.commit();
}

QStringList GetPrivateProfileSection(const QString& section, const QString& fileName, int bufferSize) {
    return ProfileSnapshot(fileName).GetPrivateProfileSection(section, bufferSize);
}

bool hasProfileSection(const QString& fileName, const QString& section) {
    return ProfileSnapshot(fileName).hasSection(section);
}

bool WritePrivateProfileSection(const QString& section, const QStringList& entries, const QString& fileName) {
    if (fileName.isEmpty() || !validSection(trimBlanks(section)) || !validEntries(entries))
        return false;
    ProfileBatch batch(fileName);
    return batch.WritePrivateProfileSection(section, entries) && batch.commit();
}

} // namespace platform::ini
