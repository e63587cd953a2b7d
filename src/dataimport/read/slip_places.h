#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <vector>

// Where the slips of the data files of one read stand, by their slip numbers (伝票番号 as the data gives them), as
// the count of each file finds them. A number whose lines stand in more than one place of a file (its lines apart,
// other slips between them, or two header records of it) is one slip that the file holds in parts: no part of it
// may print, and each part is named with every place. A number that a file read before held too is two sendings
// of it, which may be meant: both print, and the second is said.
namespace dataimport {

// The records of one slip: the first and the last that belong to it.
struct RecordSpan {
    qint64 first = 0;
    qint64 last = 0;
};

class SlipPlaces {
public:
    // The count of a new file begins.
    void beginFile(const QString& path);
    // A slip begins at record `at`; `number` as the data gives it, trimmed ("" when the slip has none).
    void slipBegins(const QString& number, qint64 at);
    // Record `at` belongs to the slip that began last.
    void recordOfSlip(qint64 at) {
        if (!slips_.empty())
            slips_.back().span.last = at;
    }
    // The slips of the file have been read: its numbers count as those of a file read before from the next file on.
    void fileRead();

    // The places of a number of the file, when it stands in more than one; empty otherwise.
    std::vector<RecordSpan> apart(const QString& number) const;
    // The first file read before the current one that holds the number; "" when none did.
    QString earlierFile(const QString& number) const;

private:
    struct Slip {
        QString number;
        RecordSpan span;
    };

    QString path_;
    std::vector<Slip> slips_;        // the file's slips, in file order
    QHash<QString, qint32> firstOf_; // number -> its first slip in slips_
    QSet<QString> repeated_;         // the numbers of more than one slip of the file
    // The files read before: their numbers and the first file of each. The last file read joins them only when
    // another is counted, so that a read of one file spends nothing on them.
    QHash<QString, QString> read_;
    QString lastReadPath_;
    std::vector<Slip> lastRead_;
};

} // namespace dataimport
