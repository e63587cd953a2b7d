#pragma once

#include "platform/io/record_io.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <type_traits>

namespace slipmodel {

// The folder in this system's local form with one trailing separator.
QString rawFileFolder(const QString& folder);
// Whether a file that is not there reads as empty: only where the file is about to be made (the first run's reads
// before its writes, where anything but a file at the name reads as empty and is the write's to report); anywhere
// else a missing file of the data set is a fault like any file that cannot be read.
enum class MissingFile { Fault, ReadsEmpty };

// The whole file of the data set. A file shorter than minBytes (the records its format defines) is damage, never a
// file of blanks; one longer than maxBytes is damage too and is refused before it is read. Every failure raises a
// ReadFailure (platform/io/read_fault.h) naming the file and the cause, and is noted among the data set's read
// faults (common/read_faults.h); a read that succeeds takes the file's earlier fault away.
QByteArray readRawFile(const QString& path, qint64 minBytes, qint64 maxBytes, MissingFile missing = MissingFile::Fault);
// A file read whose bytes its format does not allow: short when the format wanted `expected` bytes and the file has
// fewer (`length`), else damaged. Noted among the data set's read faults and raised as a ReadFailure.
[[noreturn]] void raiseDamaged(const QString& path, qint64 length, qint64 expected);

namespace detail {
inline void readElement(platform::io::RecordReader& r, quint8& v) {
    v = quint8(r.readBytes(1).at(0));
}
inline void readElement(platform::io::RecordReader& r, qint16& v) {
    v = r.readInt16();
}
inline void readElement(platform::io::RecordReader& r, float& v) {
    v = r.readFloat();
}
inline void writeElement(platform::io::RecordWriter& w, quint8 v) {
    w.writeBytes(QByteArray(1, char(v)));
}
inline void writeElement(platform::io::RecordWriter& w, qint16 v) {
    w.writeInt16(v);
}
inline void writeElement(platform::io::RecordWriter& w, float v) {
    w.writeFloat(v);
}
} // namespace detail

// Raw array files hold the elements of an array in storage order (first index fastest), little-endian,
// without a header. Reading fills the elements the bytes cover; a short file leaves the rest as they are.
template <class A>
void readRawArray(A& arr, const QByteArray& bytes) {
    using T = std::remove_cvref_t<decltype(*arr.data())>;
    platform::io::RecordReader r(bytes);
    const qsizetype n = qMin<qsizetype>(bytes.size() / qsizetype(sizeof(T)), arr.count());
    for (qsizetype i = 0; i < n; ++i)
        detail::readElement(r, arr.data()[i]);
}

template <class A>
QByteArray rawArrayImage(const A& arr) {
    platform::io::RecordWriter w;
    for (const auto& v : arr)
        detail::writeElement(w, v);
    return w.data();
}

} // namespace slipmodel
