#include "nightly/filing.h"

#include "platform/fs/file_move.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/names.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>

namespace fs = platform::fs;

namespace nightly {

namespace {

// How many unique names are tried before the filing gives up: each is taken only by someone who guessed 64 random
// bits.
constexpr int MostUniqueNames = 64;

// The longest start of `bytes` of at most `room` bytes that ends between two characters (a byte that begins no
// UTF-8 character counts as one).
QByteArray cutWhole(const QByteArray& bytes, qsizetype room) {
    qsizetype end = 0;
    while (end < bytes.size()) {
        qsizetype length = 1;
        for (qsizetype k = 2; k <= 4 && end + k <= bytes.size(); ++k) {
            if (fs::isValidUtf8(bytes.mid(end, k)) && !fs::isValidUtf8(bytes.mid(end, 1))) {
                length = k;
                break;
            }
        }
        if (end + length > room)
            break;
        end += length;
    }
    return bytes.left(end);
}

// Where the program's moves put the number in `name`: its first two numbered names differ first in the number's
// digit, one byte after that place.
qsizetype numberPlace(const QByteArray& name) {
    const QByteArray first = fs::freeNameCandidate(name, 1);
    const QByteArray second = fs::freeNameCandidate(name, 2);
    qsizetype at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    return at - 1;
}

// `name` with `mark` where the number goes, cut before it so that it fits a folder entry.
QByteArray marked(const QByteArray& name, const QByteArray& mark) {
    const qsizetype place = numberPlace(name);
    const QByteArray ending = name.mid(place);
    const QByteArray stem = cutWhole(name.left(place), NAME_MAX - mark.size() - ending.size());
    if (!stem.isEmpty())
        return stem + mark + ending;
    return cutWhole(name, NAME_MAX - mark.size()) + mark;
}

QByteArray handleName(const fs::OpenFolder& folder) {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(folder.fd());
}

} // namespace

QByteArray filingName(const QByteArray& name, int n) {
    const QByteArray numbered = fs::freeNameCandidate(name, n);
    if (n <= 0 || numbered.size() <= NAME_MAX)
        return numbered;
    return marked(name, '.' + QByteArray::number(n));
}

QByteArray uniqueFilingName(const QByteArray& name, quint64 token) {
    return marked(name, '.' + QByteArray::number(token, 16).rightJustified(16, '0'));
}

fs::Result<FiledEntry> fileEntry(const QByteArray& from, const QByteArray& name, const QByteArray& to,
                                 FilingNames names) {
    const QString source = fs::decodeName(from + '/' + name);
    if (name.isEmpty() || name.contains('/') || name.contains('\0') || name == "." || name == "..")
        return fs::SystemFault{source, EINVAL};
    const fs::OpenFolder folder = fs::OpenFolder::open(fs::decodeName(from));
    if (!folder.isOpen())
        return fs::SystemFault{fs::decodeName(from), errno};
    const fs::OpenFolder target = fs::OpenFolder::open(fs::decodeName(to));
    if (!target.isOpen())
        return fs::SystemFault{fs::decodeName(to), errno};
    const QByteArray entry = handleName(folder) + '/' + name;
    FiledEntry filed;
    // False when the name is taken; the move ends with the system's fault on any other refusal.
    std::optional<fs::SystemFault> refused;
    const auto take = [&](const QByteArray& candidate) {
        if (fs::renameWithoutReplacing(entry, handleName(target) + '/' + candidate)) {
            filed.placed = candidate;
            return true;
        }
        if (errno != EEXIST)
            refused = fs::SystemFault{source, errno};
        return false;
    };
    bool moved = false;
    for (int n = 0; n < fs::MostFreeNames && !moved && !refused; ++n) {
        if (names == FilingNames::Numbered && fs::freeNameCandidate(name, n).size() > NAME_MAX)
            break;
        moved = take(filingName(name, n));
    }
    for (int i = 0; names == FilingNames::Always && i < MostUniqueNames && !moved && !refused; ++i)
        moved = take(uniqueFilingName(name, QRandomGenerator::system()->generate64()));
    if (refused)
        return *refused;
    if (!moved)
        return fs::SystemFault{source, EEXIST};
    // One rename changes both folders: it is done when both are on disk.
    if (!fs::syncOpenFolder(target.fd(), target.pathNow()))
        filed.unsynced = fs::SystemFault{fs::decodeName(target.pathNow()), errno};
    else if (!fs::syncOpenFolder(folder.fd(), folder.pathNow()))
        filed.unsynced = fs::SystemFault{fs::decodeName(folder.pathNow()), errno};
    return filed;
}

} // namespace nightly
