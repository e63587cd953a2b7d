/*
 * Builds each message by filling a fixed Japanese template with QString::arg. The placeholders %1
 * and %2 take the arguments in order, so sampleTooManyLines puts the limit first and the path on
 * the next line.
 */
#include "layouteditor/editor_texts.h"

namespace layouteditor::texts {

using namespace Qt::StringLiterals;

// ---- The sample file ----

QString sampleTooManyLines(int limit, const QString& path) {
    // arg with two strings fills both places in one pass, so a path containing "%1" is not filled
    // again.
    return u"サンプルファイルの行数が多すぎます（データは %1 行までです）。\n%2"_s.arg(QString::number(limit), path);
}

QString sampleNotFound(const QString& path) {
    return u"サンプルファイルが見つかりません。\n%1"_s.arg(path);
}

QString sampleNotOpened(const QString& path) {
    return u"サンプルファイルを開けません。\n%1"_s.arg(path);
}

QString sampleNotRead(const QString& path) {
    return u"サンプルファイルを読み込めません。\n%1"_s.arg(path);
}

QString sampleNotWritten(const QString& path) {
    return u"サンプルファイルを作成できません。\n%1"_s.arg(path);
}

QString sampleWritten(const QString& path) {
    return u"サンプルファイルを作成しました。\n%1"_s.arg(path);
}

QString replaceSample(const QString& name, const QString& folder) {
    return u"既にファイルが存在します。\nファイル名: %1\nフォルダ: %2\n上書きしますか？"_s.arg(name, folder);
}

// ---- The item and its conditions ----

QString fixedValueRefused(const QString& refusal) {
    // This template breaks its line with \r\n, where the others use \n.
    return u"%1\r\n正しい値を入力して下さい。"_s.arg(refusal);
}

QString deleteCondition(const QString& values) {
    return u"「%1」を削除します。\nよろしいですか？"_s.arg(values);
}

} // namespace layouteditor::texts
