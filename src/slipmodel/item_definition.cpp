/*
 * Gives slip item definitions their stored form and their input-kind rules. encode and decode walk
 * the same fixed field order: the two texts at their set widths, the qint16 fields, the five
 * parameters and the final flag. decode then pads each text through fixedString. The input-kind
 * helpers decide whether a kind is numeric, how it aligns, and which text a fresh entry box starts
 * with. Formatted numeric texts and today's date are kept once built, so the repeated calls for
 * every box of a new slip reuse them.
 */
#include "slipmodel/item_definition.h"

#include "common/number_format.h"
#include "platform/datetime/clock.h"
#include "platform/io/record_io.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <exception>

namespace slipmodel {

using platform::io::RecordReader;
using platform::io::RecordWriter;

// The parameter number is 1-based, so n 1 reads InputParam[0] and n 5 reads InputParam[4]. A 0 or
// a 6 raises the subscript error instead of reading outside the array.
qint16 ItemDefinition::param(int n) const {
    if (n < 1 || n > ParamCount)
        platform::vb::raise(platform::vb::ErrSubscript);
    return InputParam[static_cast<std::size_t>(n - 1)];
}

// The record carries no field tags, so this order must match decode exactly; moving a field on one
// side shifts every field after it.
void ItemDefinition::encode(RecordWriter& w) const {
    w.writeText(ItemTitle, TitleWidth);
    w.writeText(HintText, HintWidth);
    w.writeInt16(EntryOrder);
    w.writeInt16(EntryOrderFlag);
    w.writeInt16(InputState);
    w.writeInt16(ImeMode);
    w.writeInt16(KeyFilterMode);
    w.writeInt16(BoxCount);
    w.writeInt16(ByteWidth);
    w.writeInt16(Reserved);
    w.writeInt16(InputKind);
    for (qint16 p : InputParam)
        w.writeInt16(p);
    w.writeInt16(ReservedFlag);
}

ItemDefinition ItemDefinition::decode(RecordReader& r) {
    ItemDefinition d;
    // Passing the read text through fixedString keeps ItemTitle at exactly TitleWidth characters,
    // and HintText at HintWidth on the next line, whatever length readText returned.
    d.ItemTitle = fixedString(r.readText(TitleWidth), TitleWidth);
    d.HintText = fixedString(r.readText(HintWidth), HintWidth);
    d.EntryOrder = r.readInt16();
    d.EntryOrderFlag = r.readInt16();
    d.InputState = r.readInt16();
    d.ImeMode = r.readInt16();
    d.KeyFilterMode = r.readInt16();
    d.BoxCount = r.readInt16();
    d.ByteWidth = r.readInt16();
    d.Reserved = r.readInt16();
    d.InputKind = r.readInt16();
    for (qint16& p : d.InputParam)
        p = r.readInt16();
    d.ReservedFlag = r.readInt16();
    return d;
}

// Two never-built lists compare equal without touching Items. Allocated lists must also share both
// bounds before the elements are compared, so std::equal never walks past the end of b.
bool operator==(const ItemDefinitionList& a, const ItemDefinitionList& b) {
    if (a.Count != b.Count || a.Items.isAllocated() != b.Items.isAllocated())
        return false;
    if (!a.Items.isAllocated())
        return true;
    if (a.Items.lbound() != b.Items.lbound() || a.Items.ubound() != b.Items.ubound())
        return false;
    return std::equal(a.Items.begin(), a.Items.end(), b.Items.begin());
}

// For example, fixedString("abc", 5) gives "abc  " and fixedString("abcdef", 5) gives "abcde".
QString fixedString(const QString& text, int n) {
    if (text.size() >= n)
        return text.left(n);
    return text + QString(n - text.size(), QLatin1Char(' '));
}

bool Fnc_IsNumericInputKind(qint16 InputKind) {
    switch (InputKind) {
    case 1:
    case 2:
    case 6:
    case 7:
        return true;
    default:
        // The numeric kinds are 1, 2, 6, 7, 9..15, 19..25 and 32..35.
        return (InputKind >= 9 && InputKind <= 15) || (InputKind >= 19 && InputKind <= 25) ||
               (InputKind >= 32 && InputKind <= 35);
    }
}

// Kinds 0, 3, 4, 6, 7 and 26 align left (0); every other kind, an unknown one included, aligns
// right (1).
qint32 Fnc_GetInputKindAlignment(qint16 InputKind) {
    switch (InputKind) {
    case 0:
    case 3:
    case 4:
    case 6:
    case 7:
    case 26:
        return 0;
    default:
        return 1;
    }
}

qint32 Fnc_GetInputKindAlignment(const ItemDefinition& Item) {
    return Fnc_GetInputKindAlignment(Item.InputKind);
}

namespace {

// The initial text of a numeric item: a function of its kind's class, width and first two parameters only, asked
// for every box of every new slip; each text is formatted once and kept.
QString numericInitText(bool amount, qint16 width, qint16 p1, qint16 p2) {
    thread_local QHash<quint64, QString> known;
    // The amount flag sits at bit 48, the width at bits 32..47, p1 at 16..31 and p2 at 0..15. Each
    // value is cast to quint16 first, so a negative value cannot sign-extend into the fields above
    // it. For example, an amount with width 10, p1 0 and p2 2 gives the key 0x1000A00000002.
    const quint64 key =
        (amount ? 1ULL << 48 : 0) | quint64(quint16(width)) << 32 | quint64(quint16(p1)) << 16 | quint64(quint16(p2));
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    QString out;
    if (amount) {
        common::Fnc_FormatNumber(platform::vb::Currency(), width, p2, p1, 5, QStringLiteral("0"), 1, out);
    } else if (p2 == 0) {
        out = QString::number(p1);
    } else {
        common::Fnc_FormatNumber(QString::number(p1), 14, p2, 0, 5, QStringLiteral("0"), 1, out);
        out = platform::vb::Trim(out);
    }
    known.insert(key, out);
    return out;
}

} // namespace

QString todayText() {
    // Every new slip asks for it, for each of its date items: it is formatted again only on another day.
    static QDate day;
    static QString text;
    const QDate today = platform::datetime::Clock::today();
    // The text is rebuilt only when the date moves on, and also on the first call, when it is
    // still null.
    if (today != day || text.isNull()) {
        text = today.toString(QStringLiteral("yyyy/MM/dd"));
        day = today;
    }
    return text;
}

QString Fnc_GetInputKindInitText(const ItemDefinition& Item) {
    try {
        const qint16 kind = Item.InputKind;
        const qint16 p1 = Item.InputParam[0];
        const qint16 p2 = Item.InputParam[1];
        // Amount kinds 1 and 19..22 pass ByteWidth. Kinds 2, 23..25 and 32..35 pass a width of 0,
        // so items that differ only in ByteWidth share one cached text.
        if (kind == 1 || (kind >= 19 && kind <= 22))
            return numericInitText(true, Item.ByteWidth, p1, p2);
        if (kind == 2 || (kind >= 23 && kind <= 25) || (kind >= 32 && kind <= 35))
            return numericInitText(false, 0, p1, p2);
        // Date kinds 3 and 4 start with today only when parameter 1 is 1; otherwise they start
        // empty.
        if (kind == 3 || kind == 4) {
            if (p1 == 1)
                return todayText();
            return QString();
        }
        // Kinds 9 and 12..15 start with parameter 1 as a number; all remaining kinds start empty.
        if (kind == 9 || (kind >= 12 && kind <= 15))
            return QString::number(p1);
        return QString();
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace slipmodel
