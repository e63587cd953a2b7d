#pragma once

#include "platform/io/record_io.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <type_traits>

namespace slipmodel {

// The folder in this system's local form with one trailing separator.
QString rawFileFolder(const QString& folder);
// The whole file, opened as the binary open does: a missing file is created empty. A file longer than
// maxBytes is damage and is refused before it is read (error 63). Faults raise RuntimeError.
QByteArray readRawFile(const QString& path, qint64 maxBytes = std::numeric_limits<qint64>::max());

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
