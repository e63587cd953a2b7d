#pragma once

// The file-system calls of a program as `strace -f -y` records them, and the order a power cut demands of them. A
// power cut keeps only the data and the folder entries that were synced, so three rules are checked on the record:
// - no rename publishes data that has not been synced since its last write;
// - no folder entry that the program made, renamed or removed is left unsynced when the program reports something
//   (a line on standard error that starts with the report prefix: a message box or a batch line) or ends (the
//   removal of a name the run made itself, a temporary file or a journal, may be left to the next sync);
// - no source (a file that was there before the run) is removed, or renamed into another folder, while any data or
//   folder entry written before is not synced: its copy and every new folder on the way to it must be on disk first.
// A sync of a whole file system (syncfs) syncs everything below the roots that lies on it. An exchange of two names
// (RENAME_EXCHANGE) changes both and publishes what each receives; the entries of a folder the run made go with it
// when it is removed. While a mark file is on disk (the first run's, whose files are written again at the next start
// as long as it stands), renames of data not yet synced are held back from the first rule: that data must be synced
// before the mark is removed. An operation of many renames that keeps a record of its steps in a folder it names so
// while it works (watchPlacing: the restore's placing folder) is checked as a power cut would leave it: the folder and
// the record in it are on disk before the first entry is renamed between it and the rest, and every folder renamed
// into is synced before the folder takes another name or goes, so that no cut leaves renames done without the record.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <utility>

namespace testsupport {

// One call of the record, with its arguments as strace printed them.
struct TracedCall {
    int line = 0; // in the record, from 1
    QByteArray name;
    QList<QByteArray> args;
    qint64 result = -1;
    QByteArray resultPath; // the path strace gives for a returned descriptor
};

// Undoes strace's escapes in a quoted string or a path annotation (\ooo, \xhh, \n, \t, \", \\ ...).
inline QByteArray unescapeTraced(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char e = text[++i];
        if (e >= '0' && e <= '7') {
            int value = 0;
            int digits = 0;
            for (; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits, ++i)
                value = value * 8 + (text[i] - '0');
            --i;
            out += char(value);
        } else if (e == 'x' && i + 2 < text.size()) {
            out += char(QByteArray(text.mid(i + 1, 2)).toInt(nullptr, 16));
            i += 2;
        } else {
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'v':
                out += '\v';
                break;
            case 'f':
                out += '\f';
                break;
            default:
                out += e;
                break;
            }
        }
    }
    return out;
}

// The path strace gives for a descriptor ("3</a/b>" -> "/a/b"); empty when it gives none.
inline QByteArray annotatedPath(const QByteArray& arg) {
    const qsizetype open = arg.indexOf('<');
    if (open < 0 || !arg.endsWith('>'))
        return {};
    return unescapeTraced(arg.mid(open + 1, arg.size() - open - 2));
}

// The text of a quoted argument, as far as strace printed it ("\"ab\"..." -> "ab").
inline QByteArray quotedString(const QByteArray& arg) {
    if (!arg.startsWith('"'))
        return {};
    qsizetype end = 1;
    while (end < arg.size() && arg[end] != '"')
        end += arg[end] == '\\' ? 2 : 1;
    return unescapeTraced(arg.mid(1, end - 1));
}

namespace detail {

// Splits "a, \"b,c\", {d, e}, 3</x>" at its top-level commas.
inline QList<QByteArray> splitArguments(const QByteArray& text) {
    QList<QByteArray> args;
    QByteArray current;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const qsizetype start = i++;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            current += text.mid(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{' || c == '<')
            ++depth;
        else if (c == ')' || c == ']' || c == '}' || c == '>')
            --depth;
        if (c == ',' && depth == 0) {
            args << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        args << current.trimmed();
    return args;
}

// The index of the parenthesis that closes the one at `open`, past quoted strings.
inline qsizetype closingParenthesis(const QByteArray& text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return i;
    }
    return -1;
}

} // namespace detail

// The calls of a record written by `strace -f -y -o FILE`: a call that strace split over two lines (another thread
// ran in between) is joined again, at the place where it ended. Signals and exits are left out.
inline QList<TracedCall> parseStraceRecord(const QByteArray& record) {
    QList<TracedCall> calls;
    std::map<QByteArray, QByteArray> unfinished; // by thread
    const QList<QByteArray> lines = record.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        const QByteArray thread = line.left(space);
        QByteArray rest = line.mid(space).trimmed();
        if (rest.startsWith("+++") || rest.startsWith("---"))
            continue;
        if (rest.endsWith("<unfinished ...>")) {
            unfinished[thread] = rest.left(rest.size() - qsizetype(sizeof("<unfinished ...>") - 1)).trimmed();
            continue;
        }
        if (rest.startsWith("<...")) {
            const qsizetype resumed = rest.indexOf("resumed>");
            if (resumed < 0 || !unfinished.count(thread))
                continue;
            QByteArray tail = rest.mid(resumed + 8);
            QByteArray head = unfinished[thread];
            unfinished.erase(thread);
            // The first part ends at an argument or after a comma; the rest goes on with the next one, or closes the
            // list.
            if (tail.startsWith(')') || tail.startsWith(',') || head.endsWith('('))
                rest = head + tail;
            else
                rest = head + (head.endsWith(',') ? " " : ", ") + tail;
        }
        const qsizetype open = rest.indexOf('(');
        if (open <= 0)
            continue;
        const qsizetype close = detail::closingParenthesis(rest, open);
        if (close < 0)
            continue;
        TracedCall call;
        call.line = n + 1;
        call.name = rest.left(open);
        call.args = detail::splitArguments(rest.mid(open + 1, close - open - 1));
        const qsizetype equals = rest.indexOf(" = ", close);
        if (equals < 0)
            continue;
        QByteArray result = rest.mid(equals + 3);
        const qsizetype end = result.indexOf(' ');
        if (end >= 0)
            result.truncate(end);
        const qsizetype angle = result.indexOf('<');
        bool number = false;
        call.result = (angle >= 0 ? result.left(angle) : result).toLongLong(&number);
        if (!number)
            continue;
        if (angle >= 0)
            call.resultPath = annotatedPath(result);
        calls << call;
    }
    return calls;
}

// What stood below the roots before the run: every file and folder, by path (links are not followed).
struct TraceSnapshot {
    std::set<QByteArray> files;
    std::set<QByteArray> folders;
};

inline TraceSnapshot snapshotBelow(const QStringList& roots) {
    TraceSnapshot snapshot;
    for (const QString& root : roots) {
        snapshot.folders.insert(QFile::encodeName(root));
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? snapshot.folders : snapshot.files)
                .insert(QFile::encodeName(path));
        }
    }
    return snapshot;
}

// The file system a path lies on, by the nearest folder of it that still exists.
inline dev_t deviceOf(const QByteArray& path) {
    QByteArray p = path;
    struct stat st;
    while (!p.isEmpty() && ::stat(p.constData(), &st) != 0)
        p.truncate(qMax<qsizetype>(p.lastIndexOf('/'), 0));
    return p.isEmpty() ? dev_t(0) : st.st_dev;
}

// Checks the record against the three rules for the files below `roots` (their canonical paths); each message names
// the line of the record. `before` is what stood below the roots before the run.
class DurabilityCheck {
public:
    DurabilityCheck(const QStringList& roots, const TraceSnapshot& before, const QByteArray& reportPrefix,
                    const QByteArray& markName = ".first-run-incomplete")
        : reportPrefix_(reportPrefix)
        , markName_(markName)
        , files_(before.files)
        , folders_(before.folders)
        , sources_(before.files) {
        for (const QString& root : roots)
            roots_ << QFile::encodeName(root);
    }

    // Checks the rule of a record kept in a folder whose name begins with `prefix` (see above).
    void watchPlacing(const QByteArray& prefix) { placingPrefix_ = prefix; }

    QStringList check(const QList<TracedCall>& calls) {
        for (const TracedCall& call : calls)
            step(call);
        expectAllSynced(QStringLiteral("at the end"));
        return violations_;
    }

    // What the record lacks of the move of the file `source` to `target` (paths as the record resolves them): the
    // rename that put it at the target, a sync of the target's folder after it, and a sync of the source's folder
    // after the source left it. Empty when all three were seen. Call after check().
    QStringList missedMove(const QByteArray& source, const QByteArray& target) const {
        QStringList missed;
        int placed = 0;
        for (const auto& [line, from, to] : renames_) {
            if (to == target)
                placed = line;
        }
        int left = 0;
        for (const auto& [line, path] : leaves_) {
            if (path == source)
                left = line;
        }
        const auto syncedAfter = [&](const QByteArray& folder, int after) {
            for (const auto& [line, path] : syncs_) {
                if (line > after &&
                    (path == folder || (path.startsWith('@') && deviceOf(folder) == deviceOf(path.mid(1)))))
                    return true;
            }
            return false;
        };
        if (placed == 0)
            missed << QStringLiteral("no rename to %1").arg(shown(target));
        else if (!syncedAfter(folderOf(target), placed))
            missed
                << QStringLiteral("no sync of %1 after the rename at line %2").arg(shown(folderOf(target))).arg(placed);
        if (left == 0)
            missed << QStringLiteral("%1 never left its folder").arg(shown(source));
        else if (!syncedAfter(folderOf(source), left))
            missed << QStringLiteral("no sync of %1 after %2 left it at line %3")
                          .arg(shown(folderOf(source)), shown(source))
                          .arg(left);
        return missed;
    }

private:
    struct Entry {
        int line;
        bool created; // a new name; otherwise a name removed or replaced
    };

    QList<QByteArray> roots_;
    QByteArray reportPrefix_;
    QByteArray markName_;
    std::set<QByteArray> marks_;         // marks on disk
    std::map<QByteArray, int> heldBack_; // published under a mark, with unsynced data: path -> line of the rename
    std::set<QByteArray> files_;
    std::set<QByteArray> folders_;
    std::set<QByteArray> sources_;
    std::map<QByteArray, QByteArray> replaced_; // a source exchanged away, at its new name -> the name it left
    std::set<QByteArray> made_;                 // names the run made
    std::map<QByteArray, int> dirty_;           // file -> line of its last unsynced write
    std::map<QByteArray, std::map<QByteArray, Entry>> unsynced_; // folder -> changed names
    std::map<int, QByteArray> descriptors_;                      // what each descriptor was last seen open on
    QList<std::tuple<int, QByteArray, QByteArray>> renames_;     // line, from, to
    QList<std::pair<int, QByteArray>> leaves_;                   // line, a path renamed away or removed
    QList<std::pair<int, QByteArray>> syncs_;                    // line, folder or file ("@" + path: its file system)
    QStringList violations_;
    QByteArray placingPrefix_;        // watchPlacing
    QByteArray placing_;              // the record's folder while it has its name
    std::set<QByteArray> placedInto_; // the folders renamed into meanwhile

    static QByteArray folderOf(const QByteArray& path) { return path.left(qMax<qsizetype>(path.lastIndexOf('/'), 1)); }
    static QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

    static QByteArray cleaned(const QByteArray& path) {
        QList<QByteArray> parts;
        for (const QByteArray& part : path.split('/')) {
            if (part.isEmpty() || part == ".")
                continue;
            if (part == "..") {
                if (!parts.isEmpty())
                    parts.removeLast();
                continue;
            }
            parts << part;
        }
        return '/' + parts.join('/');
    }

    // The path a name stands for: "/proc/self/fd/N/..." names what descriptor N is open on, as strace last annotated
    // it; any other name stands as it is.
    QByteArray throughDescriptors(const QByteArray& name) const {
        static const QByteArray handles = "/proc/self/fd/";
        if (!name.startsWith(handles))
            return cleaned(name);
        const qsizetype slash = name.indexOf('/', handles.size());
        bool number = false;
        const int fd = name.mid(handles.size(), slash < 0 ? -1 : slash - handles.size()).toInt(&number);
        const auto open = descriptors_.find(fd);
        if (!number || open == descriptors_.end())
            return cleaned(name);
        return cleaned(open->second + (slash < 0 ? QByteArray() : name.mid(slash)));
    }

    // The path of a name given to an *at call, or to a plain call (dirArg empty: relative to nothing known).
    QByteArray resolved(const QByteArray& dirArg, const QByteArray& nameArg) const {
        const QByteArray name = quotedString(nameArg);
        if (name.startsWith('/'))
            return throughDescriptors(name);
        const QByteArray base = annotatedPath(dirArg);
        return base.isEmpty() ? QByteArray() : cleaned(base + '/' + name);
    }

    // Notes what each descriptor of the call is open on ("5</d/day>"), for the names given through it later.
    void noteDescriptors(const TracedCall& call) {
        const auto note = [&](const QByteArray& arg) {
            const qsizetype angle = arg.indexOf('<');
            bool number = false;
            const int fd = angle > 0 ? arg.left(angle).toInt(&number) : -1;
            const QByteArray path = annotatedPath(arg);
            if (number && path.startsWith('/'))
                descriptors_[fd] = path;
        };
        for (const QByteArray& arg : call.args)
            note(arg);
        if (!call.resultPath.isEmpty())
            note(QByteArray::number(call.result) + '<' + call.resultPath + '>');
    }

    bool tracked(const QByteArray& path) const {
        if (path.isEmpty())
            return false;
        for (const QByteArray& root : roots_) {
            if (path == root || path.startsWith(root + '/'))
                return true;
        }
        return false;
    }

    void violation(const TracedCall& call, const QString& text) {
        violations_ << QStringLiteral("line %1 (%2): %3").arg(call.line).arg(QString::fromLatin1(call.name), text);
    }

    static QString shown(const QByteArray& path) { return QFile::decodeName(path); }

    // What is not on disk yet, for a message; empty when everything is.
    QStringList outstanding() const {
        QStringList items;
        for (const auto& [file, line] : dirty_)
            items << QStringLiteral("data of %1 (written at line %2)").arg(shown(file)).arg(line);
        for (const auto& [folder, names] : unsynced_) {
            for (const auto& [name, entry] : names)
                items << QStringLiteral("%1 %2 in %3 (line %4)")
                             .arg(entry.created ? QStringLiteral("new name") : QStringLiteral("changed name"),
                                  shown(name), shown(folder))
                             .arg(entry.line);
        }
        return items;
    }

    void expectAllSynced(const QString& when) {
        const QStringList items = outstanding();
        if (!items.isEmpty())
            violations_ << when + QStringLiteral(" not synced: ") + items.join(QStringLiteral("; "));
    }

    void added(const QByteArray& path, int line) {
        if (!files_.count(path) && !folders_.count(path))
            made_.insert(path);
        auto& names = unsynced_[folderOf(path)];
        const auto found = names.find(nameOf(path));
        if (found == names.end())
            names[nameOf(path)] = {line, true};
        else
            found->second.line = line; // removed before, now replaced: still a change
    }

    void removed(const QByteArray& path, int line) {
        auto& names = unsynced_[folderOf(path)];
        const auto found = names.find(nameOf(path));
        // A name made since the last sync and gone again leaves the folder as the disk has it; one the run made
        // itself and synced (a journal, a mark) is the run's own to bring back.
        if (found != names.end() && found->second.created)
            names.erase(found);
        else if (!made_.count(path))
            names[nameOf(path)] = {line, false};
        made_.erase(path);
        if (names.empty())
            unsynced_.erase(folderOf(path));
        files_.erase(path);
        folders_.erase(path);
        dirty_.erase(path);
        heldBack_.erase(path);
    }

    void markPut(const QByteArray& path) {
        if (!markName_.isEmpty() && nameOf(path) == markName_)
            marks_.insert(path);
    }

    void markRemoved(const TracedCall& call, const QByteArray& path) {
        if (!marks_.erase(path) || !marks_.empty())
            return;
        for (const auto& [file, line] : heldBack_) {
            if (dirty_.count(file))
                violation(call, QStringLiteral("removes the mark %1 while %2 (published at line %3) is not synced")
                                    .arg(shown(path), shown(file))
                                    .arg(line));
        }
        heldBack_.clear();
    }

    void sourceLeaves(const TracedCall& call, const QByteArray& path) {
        if (!sources_.count(path))
            return;
        sources_.erase(path);
        const QStringList items = outstanding();
        if (!items.isEmpty())
            violation(call, QStringLiteral("removes the source %1 while not synced: %2")
                                .arg(shown(path), items.join(QStringLiteral("; "))));
    }

    void synced(const QByteArray& path) {
        unsynced_.erase(path);
        dirty_.erase(path);
    }

    void syncedFileSystem(const QByteArray& path) {
        const dev_t device = deviceOf(path);
        for (auto it = dirty_.begin(); it != dirty_.end();)
            it = deviceOf(it->first) == device ? dirty_.erase(it) : std::next(it);
        for (auto it = unsynced_.begin(); it != unsynced_.end();)
            it = deviceOf(it->first) == device ? unsynced_.erase(it) : std::next(it);
    }

    void written(const QByteArray& path, int line) {
        if (tracked(path) && !folders_.count(path))
            dirty_[path] = line;
    }

    static bool below(const QByteArray& path, const QByteArray& folder) {
        return !folder.isEmpty() && path.startsWith(folder + '/');
    }

    // Whether anything below `folder` (or its own entry) is not on disk.
    bool unsyncedBelow(const QByteArray& folder) const {
        for (const auto& [file, line] : dirty_) {
            if (below(file, folder))
                return true;
        }
        for (const auto& [changed, names] : unsynced_) {
            if (changed == folder || below(changed, folder))
                return true;
        }
        const auto parent = unsynced_.find(folderOf(folder));
        return parent != unsynced_.end() && parent->second.count(nameOf(folder));
    }

    // A rename between the two names (`a` to `b`, or an exchange of both), as the rule of a placing folder sees it.
    void placingStep(const TracedCall& call, const QByteArray& a, const QByteArray& b) {
        if (placingPrefix_.isEmpty())
            return;
        if (nameOf(b).startsWith(placingPrefix_) && !nameOf(a).startsWith(placingPrefix_)) {
            if (unsyncedBelow(a))
                violation(call, QStringLiteral("names %1 for its steps while its record is not on disk").arg(shown(a)));
            placing_ = b;
            placedInto_.clear();
            return;
        }
        if (!placing_.isEmpty() && a == placing_) {
            placingEnds(call);
            return;
        }
        const bool inA = below(a, placing_);
        const bool inB = below(b, placing_);
        if (placing_.isEmpty() || inA == inB)
            return;
        const auto parent = unsynced_.find(folderOf(placing_));
        if (parent != unsynced_.end() && parent->second.count(nameOf(placing_)))
            violation(call, QStringLiteral("renames %1 into place while %2 is not on disk")
                                .arg(shown(inA ? b : a), shown(placing_)));
        placedInto_.insert(folderOf(inA ? b : a));
    }

    void placingEnds(const TracedCall& call) {
        for (const QByteArray& folder : placedInto_) {
            if (unsynced_.count(folder))
                violation(call, QStringLiteral("ends %1 while %2, renamed into, is not synced")
                                    .arg(shown(placing_), shown(folder)));
        }
        placing_.clear();
        placedInto_.clear();
    }

    void renamed(const TracedCall& call, const QByteArray& from, const QByteArray& to) {
        if (!tracked(from) && !tracked(to))
            return;
        placingStep(call, from, to);
        renames_.append({call.line, from, to});
        leaves_.append({call.line, from});
        const auto data = dirty_.find(from);
        const bool heldBack = data != dirty_.end() && !marks_.empty();
        if (data != dirty_.end() && !heldBack)
            violation(call, QStringLiteral("publishes %1 as %2 with data written at line %3 not synced")
                                .arg(shown(from), shown(to))
                                .arg(data->second));
        if (folderOf(from) != folderOf(to))
            sourceLeaves(call, from);
        const bool folder = folders_.count(from) > 0;
        const int line = data != dirty_.end() ? data->second : 0;
        const bool wasDirty = data != dirty_.end();
        if (folder)
            contentMoves(from, to);
        removed(from, call.line);
        added(to, call.line);
        (folder ? folders_ : files_).insert(to);
        if (wasDirty)
            dirty_[to] = line;
        if (heldBack)
            heldBack_[to] = call.line;
        markPut(to);
    }

    // A folder renamed takes what stands below it, and what of that is not on disk yet, to its new path.
    void contentMoves(const QByteArray& from, const QByteArray& to) {
        const auto moved = [&](const QByteArray& path) { return to + path.mid(from.size()); };
        for (std::set<QByteArray>* set : {&files_, &folders_, &made_, &sources_}) {
            std::set<QByteArray> kept;
            for (const QByteArray& path : *set)
                kept.insert(below(path, from) ? moved(path) : path);
            *set = kept;
        }
        std::map<QByteArray, int> dirty;
        for (const auto& [path, line] : dirty_)
            dirty[below(path, from) ? moved(path) : path] = line;
        dirty_ = dirty;
        std::map<QByteArray, std::map<QByteArray, Entry>> unsynced;
        for (const auto& [folder, names] : unsynced_)
            unsynced[folder == from || below(folder, from) ? moved(folder) : folder] = names;
        unsynced_ = unsynced;
    }

    // An exchange of two names (renameat2 with RENAME_EXCHANGE): each name now stands for what the other did, and both
    // folders changed. What goes to a name is published there: its data must be on disk, as for a rename. A source
    // exchanged away has been replaced, as a rename over it replaces it: from its new name it may go once what replaced
    // it is on disk (replacedLeaves).
    void exchanged(const TracedCall& call, const QByteArray& a, const QByteArray& b) {
        if (!tracked(a) && !tracked(b))
            return;
        placingStep(call, a, b);
        renames_.append({call.line, a, b});
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            const auto data = dirty_.find(from);
            if (data != dirty_.end() && marks_.empty())
                violation(call, QStringLiteral("publishes %1 as %2 with data written at line %3 not synced")
                                    .arg(shown(from), shown(to))
                                    .arg(data->second));
        }
        const auto swapIn = [&](auto& set) {
            const bool hasA = set.count(a) > 0;
            const bool hasB = set.count(b) > 0;
            set.erase(a);
            set.erase(b);
            if (hasA)
                set.insert(b);
            if (hasB)
                set.insert(a);
        };
        swapIn(files_);
        swapIn(folders_);
        swapIn(made_);
        const bool aWasSource = sources_.erase(a) > 0;
        const bool bWasSource = sources_.erase(b) > 0;
        if (bWasSource)
            replaced_[a] = b;
        if (aWasSource)
            replaced_[b] = a;
        const auto dirtyA = dirty_.find(a) != dirty_.end() ? std::optional<int>(dirty_[a]) : std::nullopt;
        const auto dirtyB = dirty_.find(b) != dirty_.end() ? std::optional<int>(dirty_[b]) : std::nullopt;
        dirty_.erase(a);
        dirty_.erase(b);
        if (dirtyA)
            dirty_[b] = *dirtyA;
        if (dirtyB)
            dirty_[a] = *dirtyB;
        for (const QByteArray& path : {a, b}) {
            auto& names = unsynced_[folderOf(path)];
            if (names.find(nameOf(path)) == names.end())
                names[nameOf(path)] = {call.line, false};
        }
    }

    // A file that an exchange replaced, removed from the name it went to: the name and the data that replaced it must
    // be on disk first, or a power cut may leave neither.
    void replacedLeaves(const TracedCall& call, const QByteArray& path) {
        const auto found = replaced_.find(path);
        if (found == replaced_.end())
            return;
        const QByteArray by = found->second;
        replaced_.erase(found);
        const auto names = unsynced_.find(folderOf(by));
        if ((names != unsynced_.end() && names->second.count(nameOf(by))) || dirty_.count(by))
            violation(
                call,
                QStringLiteral("removes %1, which %2 replaced, while %2 is not synced").arg(shown(path), shown(by)));
    }

    // A folder the run made, removed: what changed in it is gone with it, the run's own to bring back as the folder
    // itself is.
    void madeFolderRemoved(const QByteArray& path) {
        if (!made_.count(path) || !folders_.count(path))
            return;
        for (auto it = unsynced_.begin(); it != unsynced_.end();)
            it = it->first == path || it->first.startsWith(path + '/') ? unsynced_.erase(it) : std::next(it);
    }

    void step(const TracedCall& call) {
        const QByteArray& name = call.name;
        const auto& a = call.args;
        const bool ok = call.result >= 0;
        noteDescriptors(call);
        if ((name == "write" || name == "writev") && a.size() >= 2 &&
            (a[0].startsWith("1<") || a[0].startsWith("2<"))) {
            if (!reportPrefix_.isEmpty() && quotedString(a[1]).startsWith(reportPrefix_))
                expectAllSynced(QStringLiteral("line %1: reported \"%2\" while")
                                    .arg(call.line)
                                    .arg(QString::fromUtf8(quotedString(a[1]))));
            return;
        }
        if (!ok)
            return;
        if (name == "openat" && a.size() >= 3) {
            const QByteArray path = call.resultPath.isEmpty() ? resolved(a[0], a[1]) : call.resultPath;
            if (!tracked(path))
                return;
            const bool creates = a[2].contains("O_CREAT") && !files_.count(path) && !folders_.count(path);
            if (creates) {
                added(path, call.line);
                files_.insert(path);
                markPut(path);
            }
            if (a[2].contains("O_TRUNC") && !creates && (a[2].contains("O_WRONLY") || a[2].contains("O_RDWR")))
                written(path, call.line);
        } else if (name == "mkdir" && a.size() >= 1) {
            const QByteArray path = throughDescriptors(quotedString(a[0]));
            if (tracked(path)) {
                added(path, call.line);
                folders_.insert(path);
            }
        } else if (name == "mkdirat" && a.size() >= 2) {
            const QByteArray path = resolved(a[0], a[1]);
            if (tracked(path)) {
                added(path, call.line);
                folders_.insert(path);
            }
        } else if (name == "rename" && a.size() >= 2) {
            renamed(call, throughDescriptors(quotedString(a[0])), throughDescriptors(quotedString(a[1])));
        } else if (name == "renameat2" && a.size() >= 5 && a[4].contains("RENAME_EXCHANGE")) {
            exchanged(call, resolved(a[0], a[1]), resolved(a[2], a[3]));
        } else if ((name == "renameat" || name == "renameat2") && a.size() >= 4) {
            renamed(call, resolved(a[0], a[1]), resolved(a[2], a[3]));
        } else if ((name == "link" && a.size() >= 2) || (name == "linkat" && a.size() >= 4)) {
            const QByteArray to = name == "link" ? throughDescriptors(quotedString(a[1])) : resolved(a[2], a[3]);
            if (tracked(to)) {
                added(to, call.line);
                files_.insert(to);
            }
        } else if (name == "unlink" || name == "rmdir" || name == "unlinkat") {
            const QByteArray path = name == "unlinkat" && a.size() >= 2 ? resolved(a[0], a[1])
                                                                        : throughDescriptors(quotedString(a.value(0)));
            if (!tracked(path))
                return;
            leaves_.append({call.line, path});
            if (!placing_.isEmpty() && path == placing_)
                placingEnds(call);
            sourceLeaves(call, path);
            replacedLeaves(call, path);
            markRemoved(call, path);
            madeFolderRemoved(path);
            removed(path, call.line);
        } else if ((name == "fsync" || name == "fdatasync") && !a.isEmpty()) {
            syncs_.append({call.line, annotatedPath(a[0])});
            synced(annotatedPath(a[0]));
        } else if (name == "syncfs" && !a.isEmpty()) {
            syncs_.append({call.line, '@' + annotatedPath(a[0])});
            syncedFileSystem(annotatedPath(a[0]));
        } else if ((name == "write" || name == "pwrite64" || name == "writev" || name == "pwritev" ||
                    name == "pwritev2" || name == "ftruncate" || name == "fallocate") &&
                   !a.isEmpty()) {
            if (name != "write" || call.result > 0)
                written(annotatedPath(a[0]), call.line);
        } else if (name == "copy_file_range" && a.size() >= 3) {
            if (call.result > 0)
                written(annotatedPath(a[2]), call.line);
        }
    }
};

// The calls the rules look at, for `strace -e trace=`.
inline QString tracedCalls() {
    return QStringLiteral("openat,mkdir,mkdirat,rename,renameat,renameat2,link,linkat,unlink,unlinkat,rmdir,fsync,"
                          "fdatasync,syncfs,write,writev,pwrite64,pwritev,pwritev2,ftruncate,fallocate,"
                          "copy_file_range");
}

} // namespace testsupport
