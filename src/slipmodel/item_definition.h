#pragma once

#include "platform/vb/array.h"
#include "slipmodel/tables/record_flags.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

namespace platform::io {
class RecordReader;
class RecordWriter;
} // namespace platform::io

namespace slipmodel {

// One slip field's definition. Texts are fixed-length: always 30 and 50 characters in memory, blank padded
// (use Trim for display); the stored element is 110 bytes.
struct ItemDefinition {
    static constexpr int TitleWidth = 30;
    static constexpr int HintWidth = 50;
    static constexpr int ParamCount = 5;
    static constexpr int EncodedSize = 110;

    QString ItemTitle = QString(TitleWidth, QChar(0));
    QString HintText = QString(HintWidth, QChar(0));
    qint16 EntryOrder = 0;
    qint16 EntryOrderFlag = 0; // -1 True, 0 False
    qint16 InputState = 0;     // 0 normal, 1 required, 2 display only
    qint16 ImeMode = 0;
    qint16 KeyFilterMode = 0;
    qint16 BoxCount = 0;
    qint16 ByteWidth = 0;
    qint16 Reserved = 0;
    qint16 InputKind = 0;
    std::array<qint16, ParamCount> InputParam{}; // InputParam[0] is parameter 1
    qint16 ReservedFlag = 0;                     // -1 True, 0 False

    // Parameter n (1..5) of the input kind; error 9 outside.
    qint16 param(int n) const;

    void encode(platform::io::RecordWriter& w) const;
    static ItemDefinition decode(platform::io::RecordReader& r);

    friend bool operator==(const ItemDefinition&, const ItemDefinition&) = default;
};

// A counted list of item definitions. A list that was never built has Count 0 and no array.
struct ItemDefinitionList {
    qint32 Count = 0;
    platform::vb::Array<ItemDefinition> Items;

    friend bool operator==(const ItemDefinitionList& a, const ItemDefinitionList& b);
};

// Pads or cuts a text to exactly n characters, as assigning to a fixed-length string does.
QString fixedString(const QString& text, int n);

// True for the input kinds whose value is kept as an 8-byte amount.
bool Fnc_IsNumericInputKind(qint16 InputKind);
// 0 left, 1 right.
qint32 Fnc_GetInputKindAlignment(qint16 InputKind);
qint32 Fnc_GetInputKindAlignment(const ItemDefinition& Item);
// Initial text of a fresh entry box of the item; empty on a run-time error.
QString Fnc_GetInputKindInitText(const ItemDefinition& Item);
// Today's date as a new slip's date items show it (yyyy/MM/dd).
QString todayText();

} // namespace slipmodel
