/*
 * Encodes and decodes the fixed little-endian field layout of stored records. RecordWriter appends
 * each field to one growing byte array. RecordReader walks a byte image with a cursor, and every
 * read goes through take, which checks the length against what remains before it moves. The image
 * carries no field tags, so a reader must ask for the same fields, widths and order the writer
 * used; only an array descriptor carries its own dimension count.
 */
#include "platform/io/record_io.h"

#include "platform/io/files.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <limits>

namespace platform::io {

namespace {

// The original runtime allows at most 60 dimensions; anything more is a damaged file.
constexpr int MaxArrayDimensions = 60;

template <class T>
void appendLittleEndian(QByteArray& out, T value) {
    // qToLittleEndian reverses the bytes on a big-endian host and keeps them as they are on a
    // little-endian one, so the image is the same on both.
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// An element count below 0, or one whose last index would not fit a 32-bit bound, describes no array.
bool isValidDim(const ArrayDim& dim) {
    // The sum is taken in 64 bits so it cannot overflow. With lower bound 2147483647, 1 element
    // ends at 2147483647 and passes, but 2 elements end one past it and fail; 0 elements from any
    // bound pass.
    return dim.count >= 0 && qint64(dim.lowerBound) + dim.count - 1 <= std::numeric_limits<qint32>::max();
}

} // namespace

void RecordWriter::writeInt16(qint16 value) {
    appendLittleEndian(data_, value);
}

void RecordWriter::writeInt32(qint32 value) {
    appendLittleEndian(data_, value);
}

void RecordWriter::writeFloat(float value) {
    // The float's bit pattern is written, so NaNs, infinities and negative zero read back
    // unchanged.
    appendLittleEndian(data_, std::bit_cast<quint32>(value));
}

void RecordWriter::writeDouble(double value) {
    appendLittleEndian(data_, std::bit_cast<quint64>(value));
}

void RecordWriter::writeCurrency(const vb::Currency& value) {
    appendLittleEndian(data_, value.raw());
}

void RecordWriter::writeBool(bool value) {
    writeInt16(value ? -1 : 0);
}

void RecordWriter::writeText(const QString& text, int width) {
    // A width of 0 or less writes nothing, which matches readText: for such a width it consumes
    // nothing.
    if (width <= 0)
        return;
    // Written in place: most texts of a record are empty or ASCII, which need no conversion nor its temporaries.
    const qsizetype at = data_.size();
    data_.resize(at + width);
    text::writeFixedCp932(text, width, data_.data() + at);
}

void RecordWriter::writeBytes(const QByteArray& bytes) {
    data_.append(bytes);
}

void RecordWriter::writeArrayDescriptor(const QList<ArrayDim>& dims) {
    if (dims.size() > MaxArrayDimensions || !std::all_of(dims.begin(), dims.end(), isValidDim))
        vb::raise(vb::ErrSubscript);
    writeInt16(static_cast<qint16>(dims.size()));
    for (const ArrayDim& dim : dims) {
        writeInt32(dim.count);
        writeInt32(dim.lowerBound);
    }
}

RecordReader::RecordReader(const QByteArray& bytes)
    : data_(bytes) {}

const char* RecordReader::take(qsizetype n) {
    // The returned pointer points into data_ and stays valid while the reader lives. On failure
    // pos_ is left where it was.
    if (n < 0 || n > remaining())
        vb::raise(ErrInputPastEnd, QStringLiteral("Input past end of file"));
    const char* p = data_.constData() + pos_;
    pos_ += n;
    return p;
}

qint16 RecordReader::readInt16() {
    return qFromLittleEndian<qint16>(take(2));
}

qint32 RecordReader::readInt32() {
    return qFromLittleEndian<qint32>(take(4));
}

float RecordReader::readFloat() {
    return std::bit_cast<float>(qFromLittleEndian<quint32>(take(4)));
}

double RecordReader::readDouble() {
    return std::bit_cast<double>(qFromLittleEndian<quint64>(take(8)));
}

vb::Currency RecordReader::readCurrency() {
    return vb::Currency::fromRaw(qFromLittleEndian<qint64>(take(8)));
}

bool RecordReader::readBool() {
    return readInt16() != 0;
}

QString RecordReader::readText(int width) {
    if (width <= 0)
        return QString();
    const char* p = take(width);
    return text::fromCp932(p, width);
}

QByteArray RecordReader::readBytes(int n) {
    if (n <= 0)
        return QByteArray();
    const char* p = take(n);
    return QByteArray(p, n);
}

QList<ArrayDim> RecordReader::readArrayDescriptor() {
    // A count of 60 needs 480 more bytes after these two; a count of 0 gives an empty list.
    const qint16 count = readInt16();
    if (count < 0 || count > MaxArrayDimensions)
        vb::raise(vb::ErrSubscript, QStringLiteral("Bad array dimension count %1").arg(count));
    // Every dimension needs 8 bytes; checking first keeps a damaged count from reserving memory.
    if (qsizetype(count) * 8 > remaining())
        vb::raise(ErrInputPastEnd, QStringLiteral("Input past end of file"));
    QList<ArrayDim> dims;
    dims.reserve(count);
    for (int i = 0; i < count; ++i) {
        ArrayDim dim;
        dim.count = readInt32();
        dim.lowerBound = readInt32();
        if (!isValidDim(dim))
            vb::raise(vb::ErrSubscript,
                      QStringLiteral("Bad array dimension: %1 elements from %2").arg(dim.count).arg(dim.lowerBound));
        dims.append(dim);
    }
    return dims;
}

void RecordReader::seek(qsizetype pos) {
    // A pos equal to size() is allowed and leaves the reader at its end.
    if (pos < 0 || pos > data_.size())
        vb::raise(vb::ErrInvalidCall);
    pos_ = pos;
}

} // namespace platform::io
