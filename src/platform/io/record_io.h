#pragma once

#include "platform/vb/currency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace platform::io {

// One dimension of a stored dynamic array: element count and lower bound.
struct ArrayDim {
    qint32 count = 0;
    qint32 lowerBound = 0;

    friend bool operator==(const ArrayDim&, const ArrayDim&) = default;
};

// Builds the little-endian byte image of a record, field by field. Structs are never copied as memory:
// every field is encoded explicitly so the layout is the stored one whatever the compiler does.
class RecordWriter {
public:
    void writeInt16(qint16 value);
    void writeInt32(qint32 value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeCurrency(const vb::Currency& value);
    void writeBool(bool value); // 16-bit: -1 true, 0 false
    // Fixed-width CP932 text, padded with blanks; a cut never leaves half a double-byte character.
    void writeText(const QString& text, int width);
    void writeBytes(const QByteArray& bytes);
    // 16-bit dimension count, then per dimension a 32-bit count and a 32-bit lower bound. Error 9 for a shape no
    // reader would accept.
    void writeArrayDescriptor(const QList<ArrayDim>& dims);

    const QByteArray& data() const { return data_; }
    qsizetype size() const { return data_.size(); }
    void clear() { data_.clear(); }

private:
    QByteArray data_;
};

// Reads a byte image written by RecordWriter (or by the original program). Reading past the end raises
// RuntimeError(62, input past end of file).
class RecordReader {
public:
    explicit RecordReader(const QByteArray& bytes);

    qint16 readInt16();
    qint32 readInt32();
    float readFloat();
    double readDouble();
    vb::Currency readCurrency();
    bool readBool();             // any non-zero value is true
    QString readText(int width); // decoded from CP932, not trimmed
    QByteArray readBytes(int n);
    // Checks the dimension count (0..60) before reading the dimensions, and each dimension: a negative element
    // count, or a last index past the 32-bit range, raises error 9.
    QList<ArrayDim> readArrayDescriptor();

    qsizetype pos() const { return pos_; }
    void seek(qsizetype pos); // 0..size(), else error 5
    qsizetype remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    const QByteArray& data() const { return data_; }

private:
    const char* take(qsizetype n);

    QByteArray data_;
    qsizetype pos_ = 0;
};

} // namespace platform::io
