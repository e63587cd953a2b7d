#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <deque>
#include <vector>

// Where the slips of the data files of one read stand, by their slip numbers (伝票番号 as the data gives them), as
// the count of each file finds them. A number whose lines stand in more than one place of a file (its lines apart,
// other slips between them, or two header records of it) is one slip that the file holds in parts: no part of it
// may print, and each part is named with every place. A number that a file read before held too is two sendings
// of it, which may be meant: both print, and the second is said.
// What a read keeps here grows with its slips, so it is kept small: each number once, as its UTF-8 bytes, and each
// slip of the file being read as its number's index, its key's and its records, some fifty bytes a slip in all; in
// parts that grow without being copied whole, so that growing never needs twice the room.
namespace dataimport {

// The records of one slip: the first and the last that belong to it, and the slip key they were told by ("" where
// the slips are told by their record marks).
struct RecordSpan {
    qint64 first = 0;
    qint64 last = 0;
    QString key;
};

// Texts kept once each, known by their index from 0 in the order they came.
class TextPool {
public:
    static constexpr quint32 None = 0xffffffffu;
    // The index of `text`, added when it is new.
    quint32 add(QStringView text);
    // The index of `text`; None when it is not kept.
    quint32 find(QStringView text) const;
    // The text of an index; "" for None.
    QString text(quint32 index) const;

private:
    QByteArrayView textOf(quint32 index) const;
    // The slot of `text` in the table: its index's slot, or the empty one where it would go.
    std::size_t slotOf(QByteArrayView text, std::size_t hash) const;
    void grow();

    std::vector<char> chars_;    // every text's UTF-8 bytes, one after the other
    std::deque<quint32> starts_; // where each text begins in chars_ (it ends where the next begins)
    std::vector<quint32> table_; // open addressing by hash: index + 1, 0 for an empty slot
};

class SlipPlaces {
public:
    // The count of a new file begins.
    void beginFile(const QString& path);
    // A slip begins at record `at`; `number` as the data gives it, trimmed ("" when the slip has none), `key` the slip
    // key that told it from the slip before, as the data gives it ("" for none).
    void slipBegins(const QString& number, qint64 at, const QString& key = QString());
    // Record `at` belongs to the slip that began last.
    void recordOfSlip(qint64 at);
    // The slip of the file with `number` was read (stored, and printed where the read prints).
    void slipRead(const QString& number);
    // The slips of the file have been read: its numbers count as those of a file read before from the next file on.
    void fileRead();

    // The places of a number of the file, when it stands in more than one; empty otherwise.
    std::vector<RecordSpan> apart(const QString& number) const;
    // The first file read before the current one that holds the number ("" when none did), and whether its slip of
    // the number was read there.
    struct Earlier {
        QString file;
        bool read = false;
    };
    Earlier earlierFile(const QString& number) const;

private:
    // A slip of the file: its first record, how many records on its last one is (Long: more than a slip number's
    // index could count, kept in longSpans_), and its number's index.
    struct Slip {
        static constexpr quint32 Long = 0xffffffffu;
        qint64 first = 0;
        quint32 length = 0;
        quint32 number = TextPool::None;
        quint32 key = TextPool::None; // its key's index in keys_
    };
    // What is known of a number: its first slip in the file being counted (valid when that slip has the number), with
    // Repeated set when another slip of the file has it too, and the first file read before that held it.
    struct Number {
        static constexpr quint32 Repeated = 0x80000000u;
        quint32 firstSlip = TextPool::None;
        qint32 earlierFile = -1;  // its place in files_
        bool readHere = false;    // its slip of the file being read was read
        bool earlierRead = false; // its slip of the earlier file was read
    };
    RecordSpan spanOf(std::size_t slip) const;

    TextPool pool_;                      // the numbers, each once
    TextPool keys_;                      // the slip keys of the file being read, each once
    std::deque<Number> numbers_;         // by the number's index in pool_
    std::deque<Slip> slips_;             // the file's slips, in file order
    QHash<qsizetype, qint64> longSpans_; // the last record of a slip longer than Slip::length counts
    std::vector<QString> files_;         // the files counted, in order (the last one the file being read)
};

} // namespace dataimport
