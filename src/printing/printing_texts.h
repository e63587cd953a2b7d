#pragma once

#include <QString>

// The print settings' sentences that carry a value, each one template filled in one place, so that a message a user
// reports is found here with one search.
namespace printing::texts {

QString propertiesNotOpened(const QString& printer); // no browser started
QString propertiesNoBrowser(const QString& printer);
QString noPropertiesPage(const QString& printer);
QString printRange(const QString& first, const QString& last); // the question before a range of slips is printed
QString partnerLineTip(int line);                              // the tip of a partner line's box (from 1)

} // namespace printing::texts
