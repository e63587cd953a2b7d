#pragma once

// The built program's batch run on the sample's data, for the tests that run it as a child process: the program and
// the sample, the sample's CSV lines with fields changed, and the PDFs the run leaves read back as text.

#include "platform/printer/pdf_words.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace batchslips {

inline QString program() {
    return QStringLiteral(QUILLORY_BUILD_DIR "/quillory");
}

inline QString samples() {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
}

// The lines of the sample's CSV (Shift-JIS, without their CR LF).
inline QList<QByteArray> sampleLines() {
    QList<QByteArray> lines = testsupport::readBytes(samples() + QStringLiteral("data/sample-slips.csv")).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    lines.removeAll(QByteArray());
    return lines;
}

// A sample line with some of its fields replaced (fields by number from 0; commas never occur in a Shift-JIS
// trail byte).
inline QByteArray withFields(const QByteArray& line, const QMap<int, QByteArray>& fields) {
    QList<QByteArray> parts = line.split(',');
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        parts[it.key()] = it.value();
    return parts.join(',');
}

inline constexpr int SlipDateField = 8;
inline constexpr int SlipNoField = 18;
inline constexpr int GoodsCodeField = 22;
inline constexpr int GoodsNameField = 24;
inline constexpr int QuantityField = 26;
inline constexpr int PriceField = 27;
inline constexpr int AmountField = 28;

inline QByteArray csv(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

inline QStringList pdfFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The page's text as poppler lays it out, its runs of blanks made one.
inline QString pdfText(const QString& path) {
    return printertest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
        .simplified();
}

} // namespace batchslips
