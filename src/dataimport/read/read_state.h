#pragma once

#include "platform/vb/array.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// The values a data read shares between its driver, the record reader and the column setters. The system keeps
// them on the main window; they live here because only the reading uses them.
namespace dataimport {

// Fields of a CSV line: 0..80.
inline constexpr int ReadDataFieldLast = 80;

// A value read that its box did not keep as it stands.
struct ReadValueNote {
    enum class Kind : quint8 {
        Refused, // blanked, rounded, replaced or cut where it must not be: its slip is not stored or printed
        Cut,     // free text cut at a whole character to its box's width: the slip is stored and printed
    };
    Kind kind = Kind::Refused;
    // As the message names it: "「数量」の値「3X」は数値ではありません。", or for a cut
    // "「商品名」の値「…」は欄の幅を超える ため「…」として読み込みました。".
    QString text;
    // The box (block slipmodel::Meisai or Head2 and its index; -1 for another block) and the calculation's count of
    // writes when the value was set: a number the calculation has written over since is not the slip's value.
    qint32 block = -1;
    qint32 box = -1;
    quint64 calcWrites = 0;
};

// A footer (header-2) value set from the data: its box's index in the kind's array, the value as the data gives it
// (a fixed-length field as it stands, trimmed) and as it went into the box.
struct FooterValue {
    qint32 box = -1;
    QString read;
    QString value;
};

struct ReadState {
    // The fields of the current CSV line; field c is element c, always 81 of them after a split.
    platform::vb::Array<QString> ReadDataDimString{0, ReadDataFieldLast};
    // Per slip kind 0..8: column position -> layout item number (built from the kind's item list).
    platform::vb::Array<platform::vb::Array<qint16>> LayOutItemIndex{0, 8};
    // The mark of the record just read, and the header, detail and footer marks of the current slip kind.
    QString RecordMark;
    QString HeaderMark;
    QString MeisaiMark;
    QString FooterMark;
    // What the boxes did not keep of the values set since the driver last took them, in the order they were set:
    // values refused and free text cut.
    std::vector<ReadValueNote> ValueNotes;
    // The footer values of layout-style-1 footer records set since the driver last emptied the list, in the order
    // they were set.
    std::vector<FooterValue> FooterValues;
};

ReadState& readState();
// Back to the values of a fresh start (tests).
void resetReadState();

} // namespace dataimport
