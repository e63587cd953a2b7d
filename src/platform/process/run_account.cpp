/*
 * Writes the run's account, a line-based record for the starting program, and reads such an
 * account back. One process-wide Kept, behind one mutex, holds the descriptor, whether every line
 * went out whole, the file of the last fact and the progress so far. Until takeAccount succeeds,
 * the fact functions write nothing. writeOf puts a file line before a fact whenever its file
 * differs from the last one; writeRunLine writes run-wide lines. readAccount checks the form line,
 * then parses each line with readLine, rejecting the whole account at any line it does not know.
 */
#include "platform/process/run_account.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform::process {

namespace {

// The first line of every account; readAccount refuses bytes whose first line differs.
constexpr char Form[] = "quillory-account 1";

struct Kept {
    std::mutex mutex;
    int fd = -1;
    // Turns false at the first line not written whole and never turns back.
    bool whole = true;
    QString variable;
    bool fileSaid = false; // a file's line was written
    QString file;          // the file of the last line written
    AccountSoFar soFar;
};

Kept& kept() {
    static Kept account;
    return account;
}

const char* fateWord(SlipFate fate) {
    switch (fate) {
    case SlipFate::Printing:
        return "printing";
    case SlipFate::Printed:
        return "printed";
    case SlipFate::Refused:
        return "refused";
    case SlipFate::Cut:
        return "cut";
    case SlipFate::NotPrinted:
        return "not-printed";
    case SlipFate::MayHavePrinted:
        return "may-have-printed";
    }
    // Reached only for a value outside the enum, which is then written as a word readAccount still
    // accepts.
    return "refused";
}

const char* causeWord(UnreadCause cause) {
    switch (cause) {
    case UnreadCause::Changed:
        return "changed";
    case UnreadCause::Stopped:
        return "stopped";
    case UnreadCause::Failed:
        return "failed";
    }
    return "failed";
}

// A name or number as one line: its line breaks are the caller's to have shown; any left would split the line.
QByteArray oneLine(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // Example: "12\n34" is written as "12 34".
    bytes.replace('\n', ' ').replace('\r', ' ');
    return bytes;
}

// Writes the line whole, under the account's lock (held by the caller); a line that cannot be written whole leaves
// the account incomplete, which the end says.
void writeLine(Kept& account, const QByteArray& line) {
    const QByteArray bytes = line + '\n';
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A partial write advances done and the loop writes the rest; an interrupted write is
        // retried; a zero or failed write marks the account incomplete and drops the rest of the
        // line.
        const ssize_t wrote = ::write(account.fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            account.whole = false;
            return;
        }
        done += wrote;
    }
}

// Writes the line of a fact of `file`, after the file's line where the last fact was of another file.
void writeOf(const QString& file, const QByteArray& line) {
    Kept& account = kept();
    const std::lock_guard<std::mutex> lock(account.mutex);
    // Checked before the file state changes, so no file is remembered while no account is kept.
    if (account.fd < 0)
        return;
    // Example: counted and slip facts of a.csv, then a slip of b.csv, give the lines file a.csv,
    // counted, slip, file b.csv, slip.
    if (!account.fileSaid || account.file != file) {
        account.fileSaid = true;
        account.file = file;
        writeLine(account, "file " + oneLine(file));
    }
    writeLine(account, line);
}

void writeRunLine(const QByteArray& line) {
    Kept& account = kept();
    const std::lock_guard<std::mutex> lock(account.mutex);
    if (account.fd >= 0)
        writeLine(account, line);
}

} // namespace

AccountTaken takeAccount() {
    Kept& account = kept();
    const std::lock_guard<std::mutex> lock(account.mutex);
    const char* value = std::getenv(AccountVariable);
    // A second call finds the variable gone and returns NotAsked, leaving any account already
    // taken in place.
    if (value == nullptr)
        return AccountTaken::NotAsked;
    // Copied before unsetenv removes the variable, since getenv's pointer points into the
    // environment.
    account.variable = QString::fromLocal8Bit(value);
    ::unsetenv(AccountVariable);
    const QByteArray text(account.variable.toLatin1());
    bool ok = false;
    // Example: "5" gives descriptor 5 and "2" is refused as standard error; "+5" and "05" parse
    // but are refused below, so only plain decimal is accepted.
    const int fd = text.toInt(&ok);
    // Standard input, output and error are the run's own; a descriptor must be open for writing.
    const int flags = ok && fd > 2 ? ::fcntl(fd, F_GETFL) : -1;
    // fcntl fails on a descriptor that is not open, giving -1 and a refusal.
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || text.startsWith('+') || text.startsWith('0'))
        return AccountTaken::Refused;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    account.fd = fd;
    writeLine(account, Form);
    return AccountTaken::Taken;
}

QString accountVariableValue() {
    Kept& account = kept();
    const std::lock_guard<std::mutex> lock(account.mutex);
    return account.variable;
}

void accountCounted(const QString& file, qint32 slips) {
    writeOf(file, "counted " + QByteArray::number(slips));
}

void accountSlip(const QString& file, qint32 slip, SlipFate fate, const QString& number) {
    {
        Kept& account = kept();
        const std::lock_guard<std::mutex> lock(account.mutex);
        AccountSoFar& soFar = account.soFar;
        if (fate == SlipFate::Printing) {
            soFar.file = file;
            soFar.printing = slip;
            soFar.number = number;
        } else if (soFar.file == file && soFar.printing == slip) {
            soFar.printing = 0;
        }
        if (fate == SlipFate::Printed)
            ++soFar.printed;
    }
    writeOf(file, "slip " + QByteArray::number(slip) + ' ' + fateWord(fate) + ' ' + oneLine(number));
}

void accountUnread(const QString& file, qint32 slip, UnreadCause cause, bool open) {
    writeOf(file, "unread " + QByteArray::number(slip) + ' ' + causeWord(cause) + (open ? " open" : ""));
}

void accountFileRefused(const QString& file) {
    writeOf(file, "refused");
}

void accountRecordRefused(const QString& file, bool line, qint64 number) {
    writeOf(file, QByteArray("record ") + (line ? "line " : "record ") + QByteArray::number(number));
}

void accountNotDone(QByteArrayView what, int number) {
    // Example: ("stopped", 15) gives "not-done stopped 15"; a negative number is left out.
    writeRunLine("not-done " + what.toByteArray() + (number >= 0 ? ' ' + QByteArray::number(number) : QByteArray()));
}

void accountEnd(int status) {
    writeRunLine("end " + QByteArray::number(status));
}

bool accountWhole() {
    Kept& account = kept();
    const std::lock_guard<std::mutex> lock(account.mutex);
    return account.whole;
}

AccountSoFar accountSoFar() {
    Kept& account = kept();
    const std::lock_guard<std::mutex> lock(account.mutex);
    return account.soFar;
}

namespace {

// A count or number of the account: decimal digits only.
std::optional<qint64> numberOf(const QByteArray& word) {
    // At most 18 digits keeps the value below 10^18, so toLongLong cannot overflow.
    if (word.isEmpty() || word.size() > 18)
        return std::nullopt;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return word.toLongLong();
}

std::optional<SlipFate> fateOf(const QByteArray& word) {
    for (const SlipFate fate : {SlipFate::Printing, SlipFate::Printed, SlipFate::Refused, SlipFate::Cut,
                                SlipFate::NotPrinted, SlipFate::MayHavePrinted}) {
        if (word == fateWord(fate))
            return fate;
    }
    return std::nullopt;
}

std::optional<UnreadCause> causeOf(const QByteArray& word) {
    for (const UnreadCause cause : {UnreadCause::Changed, UnreadCause::Stopped, UnreadCause::Failed}) {
        if (word == causeWord(cause))
            return cause;
    }
    return std::nullopt;
}

// The line's words: the first `words` split at single blanks, the rest of the line (possibly empty) as the last.
QList<QByteArray> wordsOf(const QByteArray& line, int words) {
    // Example: ("slip 3 printed A B", 3) gives slip, 3, printed and "A B"; ("refused", 1) gives
    // only refused, so the size tells how many words there were.
    QList<QByteArray> out;
    qsizetype at = 0;
    while (out.size() < words) {
        const qsizetype blank = line.indexOf(' ', at);
        if (blank < 0) {
            out << line.mid(at);
            return out;
        }
        out << line.mid(at, blank - at);
        at = blank + 1;
    }
    out << line.mid(at);
    return out;
}

bool readLine(const QByteArray& line, Account& account) {
    const QList<QByteArray> head = wordsOf(line, 1);
    // wordsOf always returns at least one part, so head[0] exists even for an empty line, which no
    // key matches.
    const QByteArray& key = head[0];
    if (key == "file") {
        if (head.size() < 2)
            return false;
        AccountedFile file;
        file.path = QString::fromUtf8(head[1]);
        account.files << file;
        return true;
    }
    if (key == "end") {
        const std::optional<qint64> status = head.size() == 2 ? numberOf(head[1]) : std::nullopt;
        if (!status || *status > 255)
            return false;
        account.ended = true;
        account.status = int(*status);
        return true;
    }
    if (key == "not-done") {
        const QList<QByteArray> words = wordsOf(line, 2);
        // A trailing blank leaves an empty third part, which numberOf refuses, so "not-done failed
        // " is refused.
        if (words.size() < 2 || words[1].isEmpty())
            return false;
        int number = -1;
        if (words.size() == 3) {
            const std::optional<qint64> n = numberOf(words[2]);
            if (!n || *n > 255)
                return false;
            number = int(*n);
        }
        account.notDone.append({words[1], number});
        return true;
    }
    // The rest are facts of the file named last.
    if (account.files.isEmpty())
        return false;
    AccountedFile& file = account.files.last();
    if (key == "counted") {
        const std::optional<qint64> n = head.size() == 2 ? numberOf(head[1]) : std::nullopt;
        if (!n || *n > INT_MAX)
            return false;
        file.counted = qint32(*n);
        return true;
    }
    if (key == "refused" && head.size() == 1) {
        file.refused = true;
        return true;
    }
    if (key == "record") {
        const QList<QByteArray> words = wordsOf(line, 2);
        const std::optional<qint64> n = words.size() == 3 ? numberOf(words[2]) : std::nullopt;
        if (!n || (words[1] != "line" && words[1] != "record"))
            return false;
        file.records.append({words[1] == "line", *n});
        return true;
    }
    if (key == "slip") {
        const QList<QByteArray> words = wordsOf(line, 3);
        const std::optional<qint64> slip = words.size() == 4 ? numberOf(words[1]) : std::nullopt;
        const std::optional<SlipFate> fate = words.size() == 4 ? fateOf(words[2]) : std::nullopt;
        if (!slip || *slip < 1 || *slip > INT_MAX || !fate)
            return false;
        // A slip seen again keeps its place and takes the latest fate and number, so printing then
        // printed leaves one entry.
        for (AccountedSlip& known : file.slips) {
            if (known.slip == qint32(*slip)) {
                known.fate = *fate;
                known.number = QString::fromUtf8(words[3]);
                return true;
            }
        }
        file.slips.append({qint32(*slip), *fate, QString::fromUtf8(words[3])});
        return true;
    }
    if (key == "unread") {
        // Split at every blank, as this line has no free text: three words, or four with "open"
        // last.
        const QList<QByteArray> words = line.split(' ');
        const std::optional<qint64> slip = words.size() >= 3 ? numberOf(words[1]) : std::nullopt;
        const std::optional<UnreadCause> cause = words.size() >= 3 ? causeOf(words[2]) : std::nullopt;
        if (!slip || *slip < 1 || *slip > INT_MAX || !cause || words.size() > 4 ||
            (words.size() == 4 && words[3] != "open"))
            return false;
        file.unreadFrom = qint32(*slip);
        file.unreadCause = *cause;
        file.unreadOpen = words.size() == 4;
        return true;
    }
    return false;
}

} // namespace

std::optional<Account> readAccount(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    // The part after the last line end: a line the run's end cut short, or nothing.
    lines.removeLast();
    // Example: "quillory-account 1\nfile a\n" splits into three parts, and the empty last one is
    // dropped; bytes without any line end leave no line and are refused.
    if (lines.isEmpty() || lines.first() != Form)
        return std::nullopt;
    Account account;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Any line after the end line, or any line readLine refuses, rejects the whole account.
        if (account.ended || !readLine(lines[i], account))
            return std::nullopt;
    }
    return account;
}

} // namespace platform::process
