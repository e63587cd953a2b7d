#include "backup/night_since.h"

#include "backup/backup_texts.h"
#include "backup/folder_work.h"
#include "nightly/filing.h"
#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/fs/fd.h"
#include "platform/fs/file_move.h"
#include "platform/fs/names.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/system_fault.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace backup {

namespace {

namespace fs = platform::fs;

// The night's own folders in ~/quillory-nightly/ that a file taken out of the drop folder goes into.
constexpr const char* NightFolders[] = {"done", "failed", "refused"};
// Far above any log a night writes in years.
constexpr qint64 MostLogBytes = qint64(1) << 30;
// The length of the time a line of the log begins with ("2026-12-15 22:00:03").
constexpr qsizetype StampLength = 19;

int openedFolder(int folderFd, const char* name) {
    return ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The bytes of the regular file `name` of the folder (no link followed, never waiting); nothing where it is not
// there or cannot be read.
std::optional<QByteArray> fileBytes(int folderFd, const char* name) {
    const fs::FileHandle file(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const fs::Result<QByteArray> bytes = fs::readToEnd(file.get(), fs::decodeName(name), st.st_size, MostLogBytes);
    return bytes ? std::optional<QByteArray>(bytes.value()) : std::nullopt;
}

// Whether the files open as `a` and `b` hold the same `size` bytes.
bool sameBytes(int a, int b, qint64 size) {
    constexpr qsizetype Chunk = 1 << 16;
    QByteArray left(Chunk, Qt::Uninitialized);
    QByteArray right(Chunk, Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const qsizetype n = qsizetype(qMin<qint64>(Chunk, size - at));
        if (::pread(a, left.data(), size_t(n), at) != n || ::pread(b, right.data(), size_t(n), at) != n ||
            std::memcmp(left.constData(), right.constData(), size_t(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

// The names the night files `name` under: its own, and the numbered ones.
QSet<QByteArray> filedNames(const QByteArray& name) {
    QSet<QByteArray> names;
    for (int n = 0; n < fs::MostFreeNames; ++n)
        names.insert(nightly::filingName(name, n));
    return names;
}

// The lines of the night's texts that say a file of the drop folder went into one of the night's folders: the file's
// name first (%1), the place it is now third (%3).
QList<QRegularExpression> filedLinePatterns(const QString& shownName) {
    // The template's places, filled with marks that no text holds, become the pattern's parts.
    const auto mark = [](int place) { return QString(QChar(1)) + QString::number(place); };
    QList<QRegularExpression> patterns;
    for (const char* key : {"filed", "filed-unsynced", "filed-helper-failed", "filed-recovered"}) {
        QStringList places{mark(1), mark(2), mark(3)};
        if (key == QByteArrayView("filed-helper-failed"))
            places << mark(4);
        const QStringList parts = nightly::nightText(key, places).split(QChar(1));
        if (parts.size() < 2)
            continue;
        QString pattern = QStringLiteral("^.{%1} ").arg(StampLength) + QRegularExpression::escape(parts.first());
        for (const QString& part : parts.mid(1)) {
            const QChar place = part.front();
            pattern += place == u'1'   ? QRegularExpression::escape(shownName)
                       : place == u'3' ? QStringLiteral("(.+)")
                                       : QStringLiteral(".*");
            pattern += QRegularExpression::escape(part.mid(1));
        }
        patterns << QRegularExpression(pattern + u'$');
    }
    return patterns;
}

} // namespace

NightSince::NightSince(int homeFd, const QByteArray& home, const std::optional<QByteArray>& archivedLog)
    : homeFd_(homeFd)
    , home_(home)
    , log_(fileBytes(homeFd, "quillory-nightly.log")) {
    if (!log_)
        return;
    if (archivedLog && log_->startsWith(*archivedLog)) {
        logHoldsArchived_ = true;
        linesSince_ = log_->mid(archivedLog->size()).split('\n');
        return;
    }
    // A log that is not the archive's with lines added (begun anew, cut short): the lines after the archive's last.
    QByteArray last;
    if (archivedLog) {
        for (const QByteArray& line : archivedLog->split('\n')) {
            if (line.size() > StampLength && line.left(StampLength) > last)
                last = line.left(StampLength);
        }
    }
    for (const QByteArray& line : log_->split('\n')) {
        if (line.size() > StampLength && line.left(StampLength) > last)
            linesSince_ << line;
    }
}

std::optional<NightSince::Taken> NightSince::taken(const QByteArray& name, int fd, qint64 size) const {
    if (std::optional<Taken> found = byContent(name, fd, size))
        return found;
    return byLog(name);
}

std::optional<NightSince::Taken> NightSince::byContent(const QByteArray& name, int fd, qint64 size) const {
    const fs::FileHandle night(openedFolder(homeFd_, "quillory-nightly"));
    if (night.get() < 0)
        return std::nullopt;
    // The folders a taken file may be in: the night's own, and each run's folder in printing (a file a run left).
    std::vector<std::pair<std::unique_ptr<fs::FileHandle>, QByteArray>> folders;
    for (const char* folder : NightFolders)
        folders.emplace_back(std::make_unique<fs::FileHandle>(openedFolder(night.get(), folder)),
                             QByteArray("quillory-nightly/") + folder);
    const fs::FileHandle printing(openedFolder(night.get(), "printing"));
    std::vector<QByteArray> runs;
    if (printing.get() >= 0 && sortedEntries(printing.get(), runs)) {
        for (const QByteArray& run : runs)
            folders.emplace_back(std::make_unique<fs::FileHandle>(openedFolder(printing.get(), run.constData())),
                                 "quillory-nightly/printing/" + run);
    }
    std::optional<QSet<QByteArray>> names;
    for (const auto& [folder, path] : folders) {
        std::vector<QByteArray> entries;
        if (folder->get() < 0 || !sortedEntries(folder->get(), entries))
            continue;
        for (const QByteArray& entry : entries) {
            struct stat st;
            if (::fstatat(folder->get(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
                st.st_size != size)
                continue;
            if (entry != name) {
                if (!names)
                    names = filedNames(name);
                if (!names->contains(entry))
                    continue;
            }
            const fs::FileHandle copy(
                ::openat(folder->get(), entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (copy.get() >= 0 && sameBytes(fd, copy.get(), size))
                return Taken{home_ + '/' + path + '/' + entry, QByteArray()};
        }
    }
    return std::nullopt;
}

std::optional<NightSince::Taken> NightSince::byLog(const QByteArray& name) const {
    const QList<QRegularExpression> patterns = filedLinePatterns(nightly::shownName(name));
    for (const QByteArray& line : linesSince_) {
        const QString text = QString::fromUtf8(line);
        for (const QRegularExpression& pattern : patterns) {
            const QRegularExpressionMatch match = pattern.match(text);
            if (!match.hasMatch())
                continue;
            // Only a place in one of the night's own folders of this home: the line is the night's word, and what
            // the restore does with it stays in those folders.
            const QString place = match.captured(1);
            for (const char* folder : NightFolders) {
                const QString shownFolder = nightly::shownName(home_ + "/quillory-nightly/" + folder) + u'/';
                if (place.startsWith(shownFolder) && !place.mid(shownFolder.size()).contains(u'/'))
                    return Taken{fs::encodeName(place), QByteArray(folder)};
            }
        }
    }
    return std::nullopt;
}

namespace {

using texts::shown;

// The folder `name` of the folder `fd` in the new folder, made (the user's alone) where it is missing; -1 with errno.
int madeFolder(int fd, const char* name, QList<ino_t>& made) {
    if (::mkdirat(fd, name, 0700) != 0 && errno != EEXIST)
        return -1;
    const int folder = openedFolder(fd, name);
    struct stat st;
    if (folder >= 0 && ::fstat(folder, &st) == 0 && !made.contains(st.st_ino))
        made << st.st_ino;
    return folder;
}

// The first of the names the night files `name` under (from the `from`-th) that stands neither in the new folder's
// folder nor in the home's: empty where every one is taken.
QByteArray freeName(int staged, int home, const QByteArray& name, int from) {
    for (int n = from; n < fs::MostFreeNames; ++n) {
        const QByteArray candidate = nightly::filingName(name, n);
        struct stat st;
        if (::fstatat(staged, candidate.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
            (home < 0 || (::fstatat(home, candidate.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)))
            return candidate;
    }
    return QByteArray();
}

fs::SystemFault notPlaced(const QByteArray& path, int error) {
    return fs::SystemFault{fs::decodeName(path), error};
}

} // namespace

fs::Result<void> keepTheNight(int homeFd, const QByteArray& home, int stagingFd, QStringList& notes,
                              QList<ino_t>& made) {
    const char* log = "quillory-nightly.log";
    const NightSince night(homeFd, home, fileBytes(stagingFd, log));
    const fs::FileHandle drop(openedFolder(stagingFd, "drop"));
    std::vector<QByteArray> names;
    if (drop.get() >= 0 && !sortedEntries(drop.get(), names))
        return notPlaced(home + "/drop", errno);
    for (const QByteArray& name : names) {
        const QByteArray path = home + "/drop/" + name;
        const fs::FileHandle file(
            ::openat(drop.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st;
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const std::optional<NightSince::Taken> taken = night.taken(name, file.get(), st.st_size);
        if (!taken)
            continue;
        if (taken->folder.isEmpty()) {
            if (::unlinkat(drop.get(), name.constData(), 0) != 0)
                return notPlaced(path, errno);
            notes << texts::dropTaken(shown(path), shown(taken->place));
            continue;
        }
        // Where the night said it went, as the night would name it there.
        const fs::FileHandle nightFolder(madeFolder(stagingFd, "quillory-nightly", made));
        const fs::FileHandle folder(
            nightFolder.get() < 0 ? -1 : madeFolder(nightFolder.get(), taken->folder.constData(), made));
        const fs::FileHandle homeNight(openedFolder(homeFd, "quillory-nightly"));
        const fs::FileHandle homeFolder(homeNight.get() < 0 ? -1
                                                            : openedFolder(homeNight.get(), taken->folder.constData()));
        const QByteArray put = folder.get() < 0 ? QByteArray() : freeName(folder.get(), homeFolder.get(), name, 0);
        const QByteArray putPath = home + "/quillory-nightly/" + taken->folder + '/' + put;
        if (put.isEmpty() ||
            ::renameat2(drop.get(), name.constData(), folder.get(), put.constData(), RENAME_NOREPLACE) != 0)
            return notPlaced(putPath, put.isEmpty() ? EEXIST : errno);
        notes << texts::dropTakenByLog(shown(path), shown(taken->place), shown(putPath));
    }
    // The log: the lines of the nights since stay; the archive's go beside them where the home's lacks them.
    struct stat st;
    if (!night.logThere() || ::fstatat(stagingFd, log, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (night.logHoldsArchived()) {
        if (::unlinkat(stagingFd, log, 0) != 0)
            return notPlaced(home + '/' + log, errno);
        return {};
    }
    const QByteArray beside = freeName(stagingFd, homeFd, log, 1);
    if (beside.isEmpty() || ::renameat2(stagingFd, log, stagingFd, beside.constData(), RENAME_NOREPLACE) != 0)
        return notPlaced(home + '/' + log, beside.isEmpty() ? EEXIST : errno);
    notes << texts::logBeside(shown(home + '/' + log), shown(home + '/' + beside));
    return {};
}

} // namespace backup
