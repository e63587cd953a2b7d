#pragma once

#include "platform/io/record_io.h"
#include "platform/text/cp932.h"

#include <QByteArray>
#include <QString>

namespace slipmodel {

// A fixed-width text field of a stored record, kept as the Shift-JIS bytes the record holds: exactly Width
// bytes. Bytes read from a file stay as they are, so a field the program does not change is written back byte
// for byte, also where the bytes decode to no character. A text set into the field is cut at the last whole
// character that fits and padded with blanks.
template <int Width>
class FixedText {
public:
    static constexpr int width = Width;

    // A field never set holds NULs, as a fresh fixed-length string does.
    FixedText()
        : bytes_(Width, '\0') {}
    explicit FixedText(const QString& text) { assign(text); }

    static FixedText blank() { return FixedText(QString()); }
    // The first Width bytes (NUL-padded when shorter).
    static FixedText fromBytes(const QByteArray& bytes) {
        FixedText t;
        t.bytes_ = bytes.left(Width);
        if (t.bytes_.size() < Width)
            t.bytes_.append(Width - t.bytes_.size(), '\0');
        return t;
    }

    FixedText& operator=(const QString& text) {
        assign(text);
        return *this;
    }
    void assign(const QString& text) { bytes_ = platform::text::toFixedCp932(text, Width); }

    // All Width bytes decoded, padding and NULs included.
    QString text() const { return platform::text::fromCp932(bytes_); }
    const QByteArray& bytes() const { return bytes_; }

    void write(platform::io::RecordWriter& w) const { w.writeBytes(bytes_); }
    static FixedText read(platform::io::RecordReader& r) { return fromBytes(r.readBytes(Width)); }

    friend bool operator==(const FixedText&, const FixedText&) = default;

private:
    QByteArray bytes_;
};

} // namespace slipmodel
