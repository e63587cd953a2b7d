#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace slipmodel {
struct DataLayOutItem;
}

// One item of a fixed-length record: cut by Shift-JIS byte position and prepared by the item's settings (zero
// suppression, numbers with implied decimals, conversion style, a second part joined on with separator characters).
namespace datafiles {

// The value of the item in the record, as its box takes it: its first part prepared by the item's
// settings and, where the item takes a second part, that part joined on with its separators. The empty text for an
// item not used or without start position or length. Raises the run-time errors of the preparation.
QString recordItemValue(const slipmodel::DataLayOutItem& Item, const QByteArray& strPara_Data);

// Whether the item joins a second part of the record to its first.
bool takesSecondPart(const slipmodel::DataLayOutItem& Item);

// The first part of the item as the record holds it, before any preparation.
QString recordPartOf(const slipmodel::DataLayOutItem& Item, const QByteArray& strPara_Data);

// What the record holds for the item, both its parts without their blanks, a blank between them where both hold
// something: the value as a message names it, and empty only where neither part says anything.
QString recordItemText(const slipmodel::DataLayOutItem& Item, const QByteArray& strPara_Data);

// The first part of the record of a numeric item that holds text but no number, which the preparation reads as
// 0 (blanks are no value); false when every part taken is a number or blank.
bool recordPartNotNumber(const slipmodel::DataLayOutItem& Item, const QByteArray& strPara_Data, QString& Part);

// A value by conversion style: 1..3 dates (YYYY/MM/DD, YY/MM/DD, MM/DD: the value read by common::readItemDate, as a
// date box reads it, then cut; a value it reads as no date is left whole), 4 and 5 times (HH:NN:SS, HH:NN), 6..9 the
// fixed value before or after the value (with one blank for 8 and 9); any other style leaves it.
QString Fnc_ChangeGetData(const QString& strPara_Data, qint16 IntPara_ChangeStyle, const QString& StrPara_FixValue);

// The separator character of a separator style 0..19; a blank for any other value.
QString Fnc_GetAddSpaceStyle(qint16 IntPara_Kind);

// A part cut from the record and prepared by the item's settings (first part: PartNo 0, second: 1). Raises the
// run-time errors the preparation can meet.
QString prepareRecordPart(const slipmodel::DataLayOutItem& Item, const QString& Part, int PartNo);

} // namespace datafiles
