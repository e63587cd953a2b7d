#pragma once

#include <QChar>
#include <QString>

namespace platform::vb {

// The language's string functions. Lengths and positions count UTF-16 units and are 1-based;
// negative lengths and starts below 1 raise error 5.
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start); // to the end
QString Mid(const QString& s, int start, int len);
int InStr(const QString& s, const QString& find); // 0 when not found
int InStr(int start, const QString& s, const QString& find);
QString Trim(const QString& s); // U+0020 only
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
int Len(const QString& s);
QString Space(int n);
QString String(int n, QChar c);
QString Replace(const QString& s, const QString& find, const QString& with);

} // namespace platform::vb
