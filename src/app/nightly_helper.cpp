// quillory-nightly-helper: the program's own rules and words for the nightly script (quillory-nightly), which runs it
// from the folder it is installed in, so that the script writes none of them a second time in shell:
//
//   quillory-nightly-helper shown TEXT
//       TEXT (a name or a path) as the program shows names, on one line.
//   quillory-nightly-helper text KEY [ARG...]
//       The line KEY of the night's texts (nightly/night_texts.h), each ARG shown as a name, on one line.
//   quillory-nightly-helper usage
//       The script's usage.
//   quillory-nightly-helper status STATUS [LINES]
//       What the batch run's exit status means to the night, on one line: where the file goes ("done", "failed" or
//       "drop"), the night's status when no further file is to be taken ("0": go on), "log" or "tell" (standard error
//       as well), and the words of the file's line. LINES is the file that holds what the run wrote on standard error:
//       a run whose read found its file changed while it read it said so there, and its file must be sent again.
//   quillory-nightly-helper trust own|way FOLDER
//       Why others than the runner could change FOLDER or the way to it, in words; nothing when nobody can
//       (nightly/folder_trust.h).
//   quillory-nightly-helper folder FOLDER
//       One of the script's own folders, made where it is missing once the way to it is trusted; the why in words as
//       trust gives it, nothing when it is there and trusted.
//   quillory-nightly-helper whole PATH
//       Whether the file PATH has stood unchanged long enough for the night to take it (platform/io/settle.h: its
//       modification time the night's stand time ago or more; nothing is waited for): status 0 it has, 1 it changed
//       since, 2 no file there; on standard output the stand time in seconds, for the script's line.
//   quillory-nightly-helper move [--always] PATH FOLDER
//       Renames the entry PATH into FOLDER under the first free name of the program's moves, with --always beyond
//       them under a shorter or a unique one (nightly/filing.h), and writes the new path followed by a "/" (which
//       no name holds, so that a name ending in a line break keeps it in a shell's command substitution).
//
// Exit status: 0 done; for whole, see there; for move, 1 not moved (standard error says why) and 2 moved but not
// synced; 64 a wrong command line. Any other (the helper missing or killed) is a check that could not run, which the
// script takes as a refusal.
#include "datafiles/read_texts.h"
#include "nightly/filing.h"
#include "nightly/folder_trust.h"
#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/system_fault.h"
#include "platform/io/settle.h"
#include "platform/text/escape.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

constexpr int WrongCommandLine = 64;

bool written(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// A line of the night's words: one line whatever its parts hold.
bool writtenLine(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    return written(platform::text::escapeControls(line, bytes).toUtf8() + '\n');
}

int usage() {
    std::fputs("usage: quillory-nightly-helper shown TEXT\n"
               "       quillory-nightly-helper text KEY [ARG...]\n"
               "       quillory-nightly-helper usage\n"
               "       quillory-nightly-helper status STATUS [LINES]\n"
               "       quillory-nightly-helper trust own|way FOLDER\n"
               "       quillory-nightly-helper folder FOLDER\n"
               "       quillory-nightly-helper whole PATH\n"
               "       quillory-nightly-helper move [--always] PATH FOLDER\n",
               stderr);
    return WrongCommandLine;
}

int text(const QByteArray& key, const QList<QByteArray>& arguments) {
    QStringList args;
    for (const QByteArray& argument : arguments)
        args << nightly::shownName(argument);
    const QString line = nightly::nightText(key, args);
    if (line.isNull())
        return usage();
    return writtenLine(line) ? 0 : 1;
}

// Whether the batch run's lines (`lines`, what it wrote on standard error) say that its read found its file changed
// while it read it: one of its error lines ("quillory: error: <message>: <file>") holds such a message, as the read's
// own texts tell it. A sender's name or value comes after the message's first words, never before them.
bool saysFileChanged(const QByteArray& lines) {
    const QString head = QString::fromLatin1(platform::dialogs::kProgramLineName) + QStringLiteral(": error: ");
    for (const QByteArray& line : lines.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(head) && datafiles::texts::saysFileChanged(QStringView(text).mid(head.size())))
            return true;
    }
    return false;
}

// The bytes of the file at `path`; none, said on standard error, when it cannot be read whole.
std::optional<QByteArray> readWhole(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    for (char buffer[65536]; fd >= 0;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        bytes.append(buffer, got);
    }
    if (fd >= 0)
        ::close(fd);
    if (error == 0)
        return bytes;
    const QByteArray line =
        nightly::nightText("helper-unread", {nightly::shownName(path), platform::fs::systemFaultText(error)}).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    return std::nullopt;
}

int status(const QByteArray& number, const std::optional<QByteArray>& linesPath) {
    bool ok = false;
    const int value = number.toInt(&ok);
    if (!ok || value < 0 || value > 255 || number.startsWith('+'))
        return usage();
    // The lines are the script's own: lines it cannot read are a check that cannot run.
    const std::optional<QByteArray> lines = linesPath ? readWhole(*linesPath) : QByteArray();
    if (!lines)
        return 1;
    const QByteArray home = qgetenv("QUILLORY_HOME");
    // Who holds the program folder's lock, when it is another user's program.
    QString othersLock;
    if (value == nightly::BatchAnotherCopyRuns && !home.isEmpty()) {
        const platform::fs::LockHolder holder =
            platform::fs::lockHolderOf(home + '/' + platform::fs::encodeName(platform::fs::programLockFileName()));
        if (holder.known && holder.user != ::geteuid())
            othersLock = platform::fs::lockHolderText(holder);
    }
    const nightly::StatusMeaning meaning =
        nightly::statusMeaning(value, nightly::shownName(home), saysFileChanged(*lines), othersLock);
    const char* filed = meaning.filed == nightly::Filed::Done     ? "done"
                        : meaning.filed == nightly::Filed::Failed ? "failed"
                                                                  : "drop";
    return writtenLine(QString::fromLatin1(filed) + u' ' + QString::number(meaning.endsNight) +
                       (meaning.needsPerson ? QStringLiteral(" tell ") : QStringLiteral(" log ")) + meaning.words)
               ? 0
               : 1;
}

int move(const QByteArray& path, const QByteArray& folder, nightly::FilingNames names) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray from = platform::fs::folderOfName(path);
    QByteArray placed;
    const nightly::FilingResult result = nightly::fileEntry(from, path.mid(slash + 1), folder, names, placed);
    if (result == nightly::FilingResult::NotMoved) {
        const int error = errno;
        const QString why =
            error == EEXIST ? nightly::nightText("helper-no-free-name") : platform::fs::systemFaultText(error);
        const QByteArray line = nightly::nightText("helper-not-moved", {why}).toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
        return 1;
    }
    const QByteArray moved = (folder.endsWith('/') ? folder : folder + '/') + placed + '/';
    if (!written(moved))
        return 1;
    return result == nightly::FilingResult::Moved ? 0 : 2;
}

int whole(const QByteArray& path) {
    const std::optional<platform::io::FileStamp> stamp = platform::io::stampOfName(path);
    if (!stamp)
        return 2;
    if (!written(QByteArray::number(double(platform::io::NightStandTimeMs) / 1000) + '\n'))
        return 3;
    return platform::io::stoodStill(*stamp, platform::io::NightStandTimeMs) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const QByteArray command = arguments.value(0);
    if (arguments.size() == 2 && command == "shown")
        return written(nightly::shownName(arguments[1]).toUtf8() + '\n') ? 0 : 1;
    if (arguments.size() >= 2 && command == "text")
        return text(arguments[1], arguments.mid(2));
    if (arguments.size() == 1 && command == "usage")
        return written(nightly::nightUsage().toUtf8()) ? 0 : 1;
    if ((arguments.size() == 2 || arguments.size() == 3) && command == "status")
        return status(arguments[1], arguments.size() == 3 ? std::optional(arguments[2]) : std::nullopt);
    if (arguments.size() == 3 && command == "trust" && (arguments[1] == "own" || arguments[1] == "way")) {
        const QString why = nightly::whyOthersMayChange(arguments[2], arguments[1] == "own" ? nightly::TrustRule::Own
                                                                                            : nightly::TrustRule::Way);
        return written(why.isEmpty() ? QByteArray() : why.toUtf8() + '\n') ? 0 : 1;
    }
    if (arguments.size() == 2 && command == "folder") {
        const QString why = nightly::madeOwnFolder(arguments[1]);
        return written(why.isEmpty() ? QByteArray() : why.toUtf8() + '\n') ? 0 : 1;
    }
    if (arguments.size() == 2 && command == "whole")
        return whole(arguments[1]);
    if (arguments.size() == 3 && command == "move")
        return move(arguments[1], arguments[2], nightly::FilingNames::Numbered);
    if (arguments.size() == 4 && command == "move" && arguments[1] == "--always")
        return move(arguments[2], arguments[3], nightly::FilingNames::Always);
    return usage();
}
