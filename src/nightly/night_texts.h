#pragma once

#include "platform/fs/lock_file.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// What the night says: every line of the nightly script's log and of what it mails, its usage, the words of the
// helper and the meaning of the batch run's exit statuses, in the program's language, in one table. The script asks
// for each line by its key (quillory-nightly-helper text), so that it holds no words of its own but those that say
// the helper does not run.
namespace nightly {

// The text of `key` with its places %1, %2, ... (up to %99) filled by `args` in order, or a null string when the key
// is unknown or the number of args is not the number of its places. The args are put in as they are: a caller shows
// names first (shownName).
QString nightText(QByteArrayView key, const QStringList& args = {});

// The usage of quillory-nightly, lines ended by "\n".
QString nightUsage();

// The batch run's exit statuses that mean something of their own to the night (program/program.h, against which the
// helper holds them when it is built).
inline constexpr int BatchPrinted = 0;
inline constexpr int BatchNotAllPrinted = 1;
inline constexpr int BatchCommandLineRefused = 2;
inline constexpr int BatchAnotherCopyRuns = 3;

// Where the script files a file whose batch run ended with a status.
enum class Filed {
    Done,   // printed in whole
    Failed, // not printed in whole, or the run ended otherwise
    Drop,   // back into the drop folder: the run printed nothing and a later one may
};

// What a batch run's exit status means to the night.
struct StatusMeaning {
    Filed filed = Filed::Failed;
    int endsNight = 0;       // the night's own status when no further file is to be taken (every further run would end
                             // alike), else 0
    bool needsPerson = true; // said on standard error as well as in the log
    QString words;           // what the file's line says of it ("印刷しました")
    QList<QString> ownLines; // what else the run did not do, each said in a line of its own after the file's
};

// What the status alone says, where the run kept no account of what it did (batch_outcome.h reads one).
// `programFolder` names the program folder as it is to be shown, for the status of another copy running on it;
// `holder` is who holds its lock (platform/fs/lock_file.h), so that a colleague's lock, or one whose holder is not
// known, is not taken for a window of the night's own user left open.
StatusMeaning statusMeaning(int status, const QString& programFolder,
                            const platform::fs::LockHolder& holder = platform::fs::LockHolder());

} // namespace nightly
