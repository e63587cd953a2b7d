// A generated Shift-JIS CSV file of E-format slips for the benchmarks: the lines of the bundled sample, cycled,
// with a fresh slip number per slip and varying quantities.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace benchslips {

constexpr int kSlipNoField = 18;
constexpr int kQtyField = 26;
constexpr int kPriceField = 27;

// The sample's lines grouped by slip, as raw fields.
inline QList<QList<QList<QByteArray>>> sampleSlips(const QString& sampleCsv) {
    QFile file(sampleCsv);
    QList<QList<QList<QByteArray>>> slips;
    if (!file.open(QIODevice::ReadOnly))
        return slips;
    QByteArray last;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        if (trimmed.isEmpty())
            continue;
        const QList<QByteArray> fields = trimmed.split(',');
        if (fields.size() <= kPriceField)
            continue;
        if (slips.isEmpty() || fields[kSlipNoField] != last)
            slips.emplaceBack();
        last = fields[kSlipNoField];
        slips.last().append(fields);
    }
    return slips;
}

// The bytes of `slips` slips cycling through the sample's, each with its own slip number, one entry per slip;
// `lines` gets the number of lines. Empty when the sample cannot be read.
inline QList<QByteArray> slipBytes(const QString& sampleCsv, int slips, int& lines) {
    const auto samples = sampleSlips(sampleCsv);
    QList<QByteArray> out;
    lines = 0;
    if (samples.isEmpty())
        return out;
    for (int i = 0; i < slips; ++i) {
        QByteArray bytes;
        for (QList<QByteArray> fields : samples[i % samples.size()]) {
            fields[kSlipNoField] = QByteArray::number(200001 + i);
            fields[kQtyField] = QByteArray::number(1 + (i + lines) % 97);
            bytes += fields.join(',');
            bytes += "\r\n";
            ++lines;
        }
        out.append(bytes);
    }
    return out;
}

// `slips` slips as slipBytes gives them in one file; gives the number of lines, or -1 when the sample cannot be
// read or the file cannot be written.
inline int writeCsv(const QString& sampleCsv, const QString& path, int slips) {
    int lines = 0;
    const QList<QByteArray> parts = slipBytes(sampleCsv, slips, lines);
    if (parts.isEmpty())
        return -1;
    const QByteArray bytes = parts.join();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return -1;
    return lines;
}

} // namespace benchslips
