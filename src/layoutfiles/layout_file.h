#pragma once

#include "layoutfiles/layout_v1.h"
#include "slipmodel/tables/conditions.h"
#include "slipmodel/tables/layout_header.h"
#include "slipmodel/tables/std_layouts.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

namespace platform::io {
class RecordReader;
class RecordWriter;
} // namespace platform::io

// The data layout file: the layout of one slip kind, version 2 written and read, version 1 read only.
namespace layoutfiles {

// Why a data layout file was refused.
enum class LayOutFault {
    None,
    Unreadable,     // missing, a folder, or not readable
    NotALayout,     // too short for its first 7 bytes, wrong signature, or a version other than 1 and 2
    NoSlipKind,     // a print form type outside 0..15
    KindNotEnabled, // a slip kind this edition does not offer
    Damaged,        // length, item counts, condition counts, array descriptors or a header field not as the format
                    // has them
    BadColumn,      // an item of a layout style's column order without a column of its own within the kind's map
    BadFixedValue,  // a fixed value that the data read would refuse in its item's box
};

// A data layout file taken apart. Version 2 fills Header, Items and Conds; version 1 HeaderV1 and Blocks; both the
// print form type the file's header names. The arrays are indexed by layout style.
struct LayOutFileImage {
    qint32 Version = 0;
    qint32 PrintDenpyou = 0;
    qint32 DenpyouKind = 0;
    slipmodel::DataLayOutHeader Header;
    std::array<slipmodel::DataLayOutItemList, 2> Items;
    std::array<slipmodel::DataLayOutJyoukenList, 2> Conds;
    DataLayOutHeaderV1 HeaderV1;
    std::array<DataLayOutBlockV1, 2> Blocks;
};

// Takes a whole file apart and checks all of it before anything is used: the signature and version, a print
// form type that names a slip kind, the exact length for the version and kind, item lists of one dimension from
// 0 holding the kind's item count, condition arrays of no dimension or one dimension from 0 with at least one
// element, condition counts from 0 to the array's element count, the header fields within their ranges, and the
// column order of both layout styles (layOutColumnFault). Only a file that passes yields an image. `why`, when
// given, receives the words that name the part refused (the item and its column), where the fault has one.
LayOutFault parseLayOutFile(const QByteArray& bytes, LayOutFileImage& image, QString* why = nullptr);

// The column order of one layout style: every item of the kind's map (items 0 .. last, last being the kind's
// highest item in style 1 and two less in style 0, where the record marks take no column) has a column of its own
// from 0 to last, whether it is used or not. The read maps each column to its item: a column outside the map (a
// negative one included) stops that map at its item, and two items on one column leave another column to item 0,
// so that every later item is read from a column not its own. The words naming the first item that breaks the
// order ("「ヘッダー、明細部は同一行」の「商品名」の列 60 が列の範囲（0～41）の外にあります。"), or the empty text.
// `columnOf(i)` gives item i's column, `itemNo(i)` the number the kind's item names go by (the same but in the
// items of a version-1 file).
QString layOutColumnFault(qint32 DenpyouKind, qint32 LayOutStyle, int last, const std::function<qint32(int)>& columnOf,
                          const std::function<qint16(int)>& itemNo);

// The name of a layout style as the editor offers it: "ヘッダー、明細部は同一行" (0), "ヘッダー、明細部は別の行" (1).
QString layOutStyleName(qint32 LayOutStyle);

// Items per item list of a slip kind (65, 72, 46, 53, 42, 36, 44, 45, 51); 0 outside 0..8.
int layOutItemCount(qint32 DenpyouKind);
// Bytes of a version-1 file of the kind; 0 outside 0..8.
qint64 v1FileSize(qint32 DenpyouKind);

// The version-2 file of one kind's layout: the header (with the print form type in its place), then the item list and
// the condition list of layout style 0 and of layout style 1. Raises error 9, writing nothing, for lists the reader
// would refuse: an item list that does not hold the kind's item count from 0, or conditions that are not elements 0 ..
// Count - 1 of their array.
QByteArray encodeLayOutFile(const slipmodel::DataLayOutHeader& header, qint32 PrintDenpyou, qint32 DenpyouKind,
                            const std::array<const slipmodel::DataLayOutItemList*, 2>& items,
                            const std::array<const slipmodel::DataLayOutJyoukenList*, 2>& conds);

// One list in its stored form: an array descriptor, the elements and, for items, FooterPresent; a condition list
// begins with its Count. An array that holds nothing is stored as the descriptor of no dimension.
void encodeItemList(platform::io::RecordWriter& w, const slipmodel::DataLayOutItemList& list, int itemCount);
void encodeJyoukenList(platform::io::RecordWriter& w, const slipmodel::DataLayOutJyoukenList& list);

} // namespace layoutfiles
