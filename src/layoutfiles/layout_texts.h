#pragma once

#include <QString>
#include <QtGlobal>

// The layout files' sentences that carry a value, each one template filled in one place, so that a message a user
// reports is found here with one search.
namespace layoutfiles::texts {

QString layOutFileFilter(const QString& extension); // the open and save dialogs' filter
QString rejected();
QString rejectedBecause(const QString& why);
QString fileMessage(const QString& message, const QString& path); // the message, then the file on a line of its own
QString unopened(const QString& cause); // a file that could not be read as a layout, and why
QString batchRejection(const QString& rejection, const QString& file, const QString& why); // the batch run's line
// A layout's fault told by its style (as layOutStyleName() names it) and its item.
QString styleFault(const QString& style, const QString& fault); // fault: words that start with an item's name
QString columnOutside(const QString& style, const QString& item, qint32 column, qint32 last);
QString columnShared(const QString& style, const QString& first, const QString& second, qint32 column);
QString fixedValueRefused(const QString& item, const QString& value, const QString& words);

} // namespace layoutfiles::texts
