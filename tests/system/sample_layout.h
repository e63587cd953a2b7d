#pragma once

// The sample's data layout told from another by the lines it skips before the data: a private layout of the clerk's
// that no other file of a case holds, and what a layout file in force skips.
#include "layoutfiles/layout_file.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QString>
#include <QStringList>

namespace samplelayout {

// The sample's data layout, read from `samples` (the samples' folder), skipping `lines`; empty where it cannot be read.
inline QByteArray sampleLayoutSkipping(const QString& samples, qint32 lines) {
    layoutfiles::LayOutFileImage image;
    if (layoutfiles::parseLayOutFile(testsupport::readBytes(samples + QStringLiteral("/e-format.DLF")), image) !=
        layoutfiles::LayOutFault::None)
        return QByteArray();
    image.Header.SkipLines = lines;
    return layoutfiles::encodeLayOutFile(image.Header, image.PrintDenpyou, image.DenpyouKind,
                                         {&image.Items[0], &image.Items[1]}, {&image.Conds[0], &image.Conds[1]});
}

// The lines that the layout at `path` skips; -1 when it is no layout.
inline qint32 skipLinesOf(const QString& path) {
    layoutfiles::LayOutFileImage image;
    if (layoutfiles::parseLayOutFile(testsupport::readBytes(path), image) != layoutfiles::LayOutFault::None)
        return -1;
    return image.Header.SkipLines;
}

// A read-setting list of one setting, the start setting, as the program writes it: `name` reads the data `data` by the
// layout `layOut` in the way `readMode` names (選択データ方法).
inline QByteArray oneSettingList(const QString& name, const QString& layOut, const QString& data, int readMode = 0) {
    const QStringList keys{QStringLiteral("名前"),
                           QStringLiteral("ファイル名"),
                           QStringLiteral("データ名"),
                           QStringLiteral("選択データ方法"),
                           QStringLiteral("ファイル確認（固定値の値）"),
                           QStringLiteral("ファイル確認（固定値の開始位置）"),
                           QStringLiteral("ファイル確認（日付確認の有無）"),
                           QStringLiteral("ファイル確認（日付確認の形式）"),
                           QStringLiteral("ファイル確認（日付確認の確認方法）"),
                           QStringLiteral("ファイル確認（日付確認の開始位置）"),
                           QStringLiteral("拡張子"),
                           QStringLiteral("プリンタ設定パターン"),
                           QStringLiteral("移動フォルダ")};
    const QString zero = QStringLiteral("0");
    const QStringList values{
        name,      layOut, data,     QString::number(readMode), QString(), zero, zero, zero, zero, zero,
        QString(), zero,   QString()};
    // The start number counts from 1: the one setting, entry 1 of the selector.
    QString text = QStringLiteral("[設定ファイルリスト]\r\n件数=1\r\n起動時の番号=1\r\n");
    for (qsizetype i = 0; i < keys.size(); ++i)
        text += keys[i] + QStringLiteral("0=") + values[i] + QStringLiteral("\r\n");
    return platform::text::toCp932(text);
}

} // namespace samplelayout
