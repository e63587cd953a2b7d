#include "nightly/batch_outcome.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using platform::process::Account;
using platform::process::AccountedFile;
using platform::process::AccountedSlip;
using platform::process::SlipFate;
using platform::process::UnreadCause;

namespace nightly {

namespace {

// The slips a line names one by one; the rest are counted.
constexpr qsizetype NamedSlips = 10;

QString text(QByteArrayView key, const QStringList& args = {}) {
    return nightText(key, args);
}

QString slipName(qint32 slip, const QString& number) {
    return number.isEmpty() ? text("slip-unnumbered", {QString::number(slip)})
                            : text("slip-numbered", {QString::number(slip), number});
}

// The slip `slip` as the account names it (its number where the account gave one).
QString slipName(const AccountedFile& file, qint32 slip) {
    for (const AccountedSlip& known : file.slips) {
        if (known.slip == slip)
            return slipName(slip, known.number);
    }
    return slipName(slip, QString());
}

// What the night calls a cause the run gave for something it did not do; one of another program's words, as they
// stand.
QString causeWords(const QByteArray& what, int number) {
    const QString known = number >= 0 ? text("cause-" + what, {QString::number(number)}) : text("cause-" + what);
    return known.isNull() ? text("cause-other", {QString::fromLatin1(what)}) : known;
}

// Causes that say why the file's slips were not all read (said in its line), rather than something besides them.
bool explainsTheFile(const QByteArray& what) {
    for (const char* word : {"layout-missing", "layout-unread", "data-missing", "folder-unread", "folder-empty",
                             "start-ended", "failed", "stopped", "cut-short"})
        if (what == word)
            return true;
    return false;
}

bool stopped(const Account& account) {
    for (const auto& [what, number] : account.notDone) {
        if (what == "stopped" || what == "cut-short")
            return true;
    }
    return false;
}

// Every slip of every file read, counted, printed.
bool everySlipPrinted(const Account& account) {
    if (account.files.isEmpty())
        return false;
    for (const AccountedFile& file : account.files) {
        if (file.refused || file.unreadFrom > 0 || !file.records.isEmpty() || file.counted <= 0 ||
            file.slips.size() != file.counted)
            return false;
        for (const AccountedSlip& slip : file.slips) {
            if (slip.fate != SlipFate::Printed)
                return false;
        }
    }
    return true;
}

// Whether anything of the file went to the printer.
bool anythingPrinted(const Account& account) {
    for (const AccountedFile& file : account.files) {
        for (const AccountedSlip& slip : file.slips) {
            if (slip.fate == SlipFate::Printed || slip.fate == SlipFate::Printing ||
                slip.fate == SlipFate::MayHavePrinted)
                return true;
        }
    }
    return false;
}

// Whether every slip not printed may have printed after all (its print server did not answer), and one did: then
// nothing is known not to have printed.
bool onlyMayHaveLeft(const Account& account) {
    bool mayHave = false;
    for (const AccountedFile& file : account.files) {
        if (file.refused || file.unreadFrom > 0 || !file.records.isEmpty() || file.counted <= 0 ||
            file.slips.size() != file.counted)
            return false;
        for (const AccountedSlip& slip : file.slips) {
            if (slip.fate == SlipFate::MayHavePrinted)
                mayHave = true;
            else if (slip.fate != SlipFate::Printed)
                return false;
        }
    }
    return mayHave;
}

qint32 printedCount(const Account& account) {
    qint32 printed = 0;
    for (const AccountedFile& file : account.files) {
        for (const AccountedSlip& slip : file.slips)
            printed += slip.fate == SlipFate::Printed ? 1 : 0;
    }
    return printed;
}

// How the rest of a file from its slip `from` on is printed, the slips before it being done: read in the window, the
// slip shown, then the range print to the last (the range print counts the slips read, not the file's).
QString restOfFile(const AccountedFile& file, qint32 from, bool fromThatSlip) {
    if (from <= 1)
        return text("rest-all");
    if (fromThatSlip)
        return text("rest-from", {slipName(file, from)});
    return text("rest-after", {slipName(file, from - 1)});
}

// What of the file was not printed, in sentences.
QStringList notPrintedWords(const AccountedFile& file) {
    QStringList words;
    if (file.refused) {
        words << text("file-unread");
        return words;
    }
    QStringList named;
    qsizetype more = 0;
    // Slips whose print server did not answer may be on paper: named apart, with what to look at before printing them.
    QStringList mayHave;
    qsizetype mayHaveMore = 0;
    for (const AccountedSlip& slip : file.slips) {
        if (slip.fate == SlipFate::MayHavePrinted) {
            if (mayHave.size() < NamedSlips)
                mayHave << slipName(slip.slip, slip.number);
            else
                ++mayHaveMore;
            continue;
        }
        const char* key = slip.fate == SlipFate::Refused      ? "slip-refused"
                          : slip.fate == SlipFate::Cut        ? "slip-cut"
                          : slip.fate == SlipFate::NotPrinted ? "slip-not-printed"
                          : slip.fate == SlipFate::Printing   ? "slip-printing"
                                                              : nullptr;
        if (key == nullptr)
            continue;
        if (named.size() < NamedSlips)
            named << text(key, {slipName(slip.slip, slip.number)});
        else
            ++more;
    }
    if (more > 0)
        named << text("slips-more", {QString::number(more)});
    if (!named.isEmpty())
        words << text("slips-not-printed", {named.join(u"、"_s)});
    if (mayHaveMore > 0)
        mayHave << text("slips-more", {QString::number(mayHaveMore)});
    if (!mayHave.isEmpty())
        words << text("slips-may-have-printed", {mayHave.join(u"、"_s)});
    if (!file.records.isEmpty()) {
        QStringList records;
        for (const auto& [line, number] : file.records) {
            if (records.size() == NamedSlips)
                break;
            records << text(line ? "record-line" : "record-record", {QString::number(number)});
        }
        if (file.records.size() > NamedSlips)
            records << text("slips-more", {QString::number(file.records.size() - NamedSlips)});
        words << text("records-not-read", {records.join(u"、"_s)});
    }
    if (file.unreadFrom > 0) {
        const QString from = QString::number(file.unreadFrom);
        switch (file.unreadCause) {
        case UnreadCause::Changed:
            if (file.unreadOpen && file.unreadFrom > 1) {
                words << text("unread-changed-open", {from, slipName(file, file.unreadFrom - 1)});
                words << text("sent-again", {restOfFile(file, file.unreadFrom - 1, true)});
            } else {
                words << text("unread-changed", {from});
                words << text("sent-again", {restOfFile(file, file.unreadFrom, false)});
            }
            break;
        case UnreadCause::Stopped:
            words << text("unread-stopped", {from}) << restOfFile(file, file.unreadFrom, false);
            break;
        case UnreadCause::Failed:
            words << text("unread-failed", {from}) << restOfFile(file, file.unreadFrom, false);
            break;
        }
    }
    return words;
}

// Where a run that did not end by itself (a kill, a crash) left the file: the slips after the last its account names
// were not printed, and the one it was printing may be on paper in part.
QStringList leftByItsEnd(const AccountedFile& file) {
    if (file.refused || file.unreadFrom > 0 || file.counted <= 0)
        return {};
    qint32 last = 0;
    bool printing = false;
    for (const AccountedSlip& slip : file.slips) {
        if (slip.slip > last) {
            last = slip.slip;
            printing = slip.fate == SlipFate::Printing;
        }
    }
    QStringList words;
    if (last < file.counted)
        words << text("unread-ended", {QString::number(last + 1)});
    if (last < file.counted || printing)
        words << restOfFile(file, printing ? last : last + 1, printing);
    return words;
}

StatusMeaning meaningOfAccount(int status, const Account& account) {
    StatusMeaning meaning;
    QStringList besides; // causes of things besides the slips
    QStringList aboutFile;
    for (const auto& [what, number] : account.notDone)
        (explainsTheFile(what) ? aboutFile : besides) << causeWords(what, number);

    if (!account.ended) {
        // Ended by something else than itself (a kill, a crash): what its account holds is what is known.
        QStringList words{text("status-other-ended", {QString::number(status)})};
        for (const AccountedFile& file : account.files)
            words << notPrintedWords(file) << leftByItsEnd(file);
        words << text("printed-count", {QString::number(printedCount(account))});
        meaning = {Filed::Failed, 0, true, words.join(u"。"_s), {}};
        return meaning;
    }
    if (everySlipPrinted(account)) {
        meaning = {Filed::Done, 0, false, text("status-printed"), {}};
        if (status != 0 && besides.isEmpty() && aboutFile.isEmpty())
            besides << text("cause-status", {QString::number(status)});
        for (const QString& cause : std::as_const(besides) + aboutFile)
            meaning.ownLines << text("printed-but", {cause});
        meaning.needsPerson = !meaning.ownLines.isEmpty();
        return meaning;
    }
    // Stopped before anything of it went to the printer: it waits in the drop folder for a later night.
    if (stopped(account) && !anythingPrinted(account)) {
        meaning = {Filed::Drop, 0, true, text("status-stopped-unprinted"), {}};
        for (const QString& cause : std::as_const(besides))
            meaning.ownLines << cause;
        return meaning;
    }
    QStringList words{text(onlyMayHaveLeft(account) ? "status-may-not-all-printed" : "status-not-all-printed")};
    if (account.files.isEmpty())
        words << text("file-not-reached");
    for (const AccountedFile& file : account.files)
        words << notPrintedWords(file);
    if (!aboutFile.isEmpty())
        words << text("because", {aboutFile.join(u"、"_s)});
    words << text("printed-count", {QString::number(printedCount(account))});
    meaning = {Filed::Failed, 0, true, words.join(u"。"_s), {}};
    for (const QString& cause : std::as_const(besides))
        meaning.ownLines << cause;
    return meaning;
}

} // namespace

StatusMeaning batchOutcome(int status, const std::optional<Account>& account, const QString& programFolder,
                           const platform::fs::LockHolder& holder) {
    // A command line refused and another copy running print nothing, whatever an account says.
    if (status == BatchCommandLineRefused || status == BatchAnotherCopyRuns || !account)
        return statusMeaning(status, programFolder, holder);
    // An account that says otherwise than the status (a run that could not write its account whole ended with 1)
    // is not taken for more than the status says.
    if (account->ended && account->status != status)
        return statusMeaning(status, programFolder, holder);
    return meaningOfAccount(status, *account);
}

} // namespace nightly
