#pragma once

#include <QString>
#include <QtGlobal>

// The slip printers' sentences that carry a value, each one template filled in one place, so that a message a user
// reports is found here with one search.
namespace slipprinters::texts {

QString printerNotHere(const QString& printer); // the printer of the setting, not on this machine
QString offPaper(const QString& title);
QString blankedWords(int digits); // words that follow a value's name: "は伝票の印刷欄（6 桁）に入りません。"
QString blankedValue(const QString& title, const QString& value, const QString& words);
QString blankedLineValue(qint32 line, const QString& title, const QString& value, const QString& words);

} // namespace slipprinters::texts
