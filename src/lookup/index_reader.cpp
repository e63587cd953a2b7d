#include "lookup/index_reader.h"

#include "common/file_access.h"
#include "common/kanri.h"
#include "common/state.h"
#include "platform/io/files.h"
#include "platform/vb/runtime_error.h"

#include <limits>

namespace lookup::detail {

namespace vb = platform::vb;

QByteArray IndexReader::readBytes(int slot, qint32 recordNo, int length) {
    // Record 0 would be read from the file's current position: it names no record.
    if (recordNo < 1)
        vb::raise(vb::ErrBadRecordNumber);
    QByteArray bytes;
    if (!common::readSharedRecord(common::state().FileNoTable[slot], recordNo, length, bytes, &retries_))
        throw ReadFailed();
    return bytes;
}

qint32 IndexReader::recordCount(int slot) const {
    const int fileNo = common::state().FileNoTable[slot];
    if (fileNo <= 0)
        vb::raise(vb::ErrBadFileNumber);
    const qint64 length = platform::io::LOF(fileNo);
    const qint64 recLen = platform::io::recordLength(fileNo);
    if (recLen <= 0)
        vb::raise(vb::ErrBadRecordNumber);
    const qint64 count = (length + recLen - 1) / recLen;
    return count > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() : qint32(count);
}

qint32 IndexReader::directoryCount(const IndexFiles& files) {
    const common::KanriRecord rec =
        common::KanriRecord::decode(readBytes(common::KanriSlot, files.kanriRecordNo, common::KanriRecord::DiskSize));
    const qint32 n = rec.KanriValue[0];
    if (n == 0)
        return 0;
    // A damaged count would send the searches over blank records past the end of the directory file.
    if (n < 0 || n > recordCount(files.directorySlot))
        vb::raise(vb::ErrBadRecordNumber);
    return n;
}

bool IndexReader::checkBlock(const IndexFiles& files, qint32 first, qint32 last) {
    if (first == 0 || last == 0)
        return false;
    if (entryCount_ < 0)
        entryCount_ = recordCount(files.entrySlot);
    // An empty block (last = first - 1) is allowed; anything else must lie inside the entry file.
    if (first < 1 || last < first - 1 || last > entryCount_)
        vb::raise(vb::ErrBadRecordNumber);
    return true;
}

} // namespace lookup::detail
