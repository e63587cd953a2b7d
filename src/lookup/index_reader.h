#pragma once

#include "lookup/index_files.h"

#include <QByteArray>
#include <QtGlobal>
#include <stdexcept>

// Record reads of one search or list call: every read goes through the table of open data files, waits for a
// record that another process holds (one budget of 11 retries for the whole call) and raises on any failure, so
// that the calling procedure ends at its boundary. Record numbers and counts taken from the files are checked
// here before anything is read with them.
namespace lookup::detail {

struct ReadFailed : std::runtime_error {
    ReadFailed()
        : std::runtime_error("index record read failed") {}
};

class IndexReader {
public:
    // Record n (n >= 1) of the file in `slot`; bytes past the end of the file read as zero.
    QByteArray readBytes(int slot, qint32 recordNo, int length);
    template <class Record>
    Record read(int slot, qint32 recordNo) {
        return Record::decode(readBytes(slot, recordNo, Record::DiskSize));
    }

    // Records the file in `slot` holds (a short last record counts); raises when no file is open there.
    qint32 recordCount(int slot) const;

    // KanriValue(0) of the sort order's management record: the number of its directory records. A count below
    // 0 or beyond the records of the directory file raises (the directory file is only looked at when the count
    // is not 0).
    qint32 directoryCount(const IndexFiles& files);

    // Whether a directory record's block lies inside the entry file. False: FirstRecNo or LastRecNo is 0, the
    // block names no entries. Raises when the bounds are negative, reversed (beyond an empty block) or past the
    // last entry record.
    bool checkBlock(const IndexFiles& files, qint32 first, qint32 last);

    int retries() const { return retries_; }

private:
    int retries_ = 0;
    qint32 entryCount_ = -1; // records of the entry file, read on first need
};

} // namespace lookup::detail
