// quillory-nightly-helper: the program's own rules and words for the nightly script (quillory-nightly), which runs it
// from the folder it is installed in, so that the script writes none of them a second time in shell:
//
//   quillory-nightly-helper shown TEXT
//       TEXT (a name or a path) as the program shows names, on one line.
//   quillory-nightly-helper text KEY [ARG...]
//       The line KEY of the night's texts (nightly/night_texts.h), each ARG shown as a name, on one line.
//   quillory-nightly-helper usage
//       The script's usage.
//   quillory-nightly-helper status STATUS
//       What the batch run's exit status means to the night, on one line: where the file goes ("done", "failed" or
//       "drop"), the night's status when no further file is to be taken ("0": go on), "log" or "tell" (standard error
//       as well), and the words of the file's line.
//   quillory-nightly-helper trust own|way FOLDER
//       Why others than the runner could change FOLDER or the way to it, in words; nothing when nobody can
//       (nightly/folder_trust.h).
//   quillory-nightly-helper folder FOLDER
//       One of the script's own folders, made where it is missing once the way to it is trusted; the why in words as
//       trust gives it, nothing when it is there and trusted.
//   quillory-nightly-helper whole PATH
//       Whether the file PATH is whole or another program is still writing it (platform/io/settle.h: its size and
//       time unchanged for the settle time since its last change, which it waits out once), as the batch run and
//       the window's read judge it: status 0 whole, 1 still being written, 2 no file there; on standard output the
//       settle time in seconds, for the script's line.
//   quillory-nightly-helper move [--always] PATH FOLDER
//       Renames the entry PATH into FOLDER under the first free name of the program's moves, with --always beyond
//       them under a shorter or a unique one (nightly/filing.h), and writes the new path followed by a "/" (which
//       no name holds, so that a name ending in a line break keeps it in a shell's command substitution).
//
// Exit status: 0 done; for whole, see there; for move, 1 not moved (standard error says why) and 2 moved but not
// synced; 64 a wrong command line. Any other (the helper missing or killed) is a check that could not run, which the
// script takes as a refusal.
#include "nightly/filing.h"
#include "nightly/folder_trust.h"
#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/system_fault.h"
#include "platform/io/settle.h"
#include "platform/text/escape.h"
#include "program/program.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

static_assert(nightly::BatchPrinted == program::ExitOk && nightly::BatchNotAllPrinted == program::ExitFailure &&
              nightly::BatchCommandLineRefused == program::ExitUsage &&
              nightly::BatchAnotherCopyRuns == program::ExitAnotherCopy);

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
               "       quillory-nightly-helper status STATUS\n"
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

int status(const QByteArray& number) {
    bool ok = false;
    const int value = number.toInt(&ok);
    if (!ok || value < 0 || value > 255 || number.startsWith('+'))
        return usage();
    const QByteArray home = qgetenv("QUILLORY_HOME");
    // Who holds the program folder's lock, when it is another user's program.
    QString othersLock;
    if (value == nightly::BatchAnotherCopyRuns && !home.isEmpty()) {
        const platform::fs::LockHolder holder =
            platform::fs::lockHolderOf(home + '/' + platform::fs::encodeName(platform::fs::programLockFileName()));
        if (holder.known && holder.user != ::geteuid())
            othersLock = platform::fs::lockHolderText(holder);
    }
    const nightly::StatusMeaning meaning = nightly::statusMeaning(value, nightly::shownName(home), othersLock);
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
    const platform::io::Settled settled =
        platform::io::settle(*stamp, [&path] { return platform::io::stampOfName(path); });
    if (!written(QByteArray::number(double(platform::io::SettleTimeMs) / 1000) + '\n'))
        return 3;
    return settled == platform::io::Settled::Whole ? 0 : 1;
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
    if (arguments.size() == 2 && command == "status")
        return status(arguments[1]);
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
