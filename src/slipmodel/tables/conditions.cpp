/*
 * Encodes and decodes conditions field by field, and edits condition lists: it takes one item's
 * conditions, replaces them, sorts, clears an entry and tests whether an item may carry
 * conditions. The list functions report failure by returning false. They do this by catching any
 * std::exception, including the overflow raised when a Count exceeds 32767.
 */
#include "slipmodel/tables/conditions.h"

#include "platform/io/record_io.h"
#include "platform/vb/format.h"
#include "platform/vb/runtime_error.h"

#include <QList>
#include <algorithm>
#include <exception>

namespace vb = platform::vb;

namespace slipmodel {

namespace {

FixedText<DataLayOutJyouken::TextWidth> blankText() {
    return FixedText<DataLayOutJyouken::TextWidth>::blank();
}

// A list count that the original Integer loop counter could not walk is an overflow.
int checkedCount(const DataLayOutJyoukenList& list) {
    // For example, a Count of 40000 raises overflow, while a negative Count is walked as no
    // entries.
    if (list.Count > 32767)
        vb::raise(vb::ErrOverflow);
    return list.Count < 0 ? 0 : int(list.Count);
}

void assignList(DataLayOutJyoukenList& list, const QList<DataLayOutJyouken>& conds) {
    DataLayOutJyoukenList out;
    out.Count = qint32(conds.size());
    if (!conds.isEmpty()) {
        // With no conditions, Conds stays as default-constructed and Count is 0.
        out.Conds.redim(0, int(conds.size()) - 1);
        for (int i = 0; i < conds.size(); ++i)
            out.Conds[i] = conds[i];
    }
    list = std::move(out);
}

// Zero-padded four-digit numbers make text order follow number order: item 3 with seq 12 gives
// "0003-0012", which sorts before "0010-0001".
QString sortKey(const DataLayOutJyouken& c) {
    return vb::Format(double(c.ItemNo), QStringLiteral("0000")) + QLatin1Char('-') +
           vb::Format(double(c.Seq), QStringLiteral("0000"));
}

} // namespace

// Decode reads the fields in this same order, giving 2+2+30+4+4+60 = 102 bytes.
void DataLayOutJyouken::encode(platform::io::RecordWriter& w) const {
    w.writeInt16(ItemNo);
    w.writeInt16(Seq);
    Values.write(w);
    for (qint16 v : ReservedNo)
        w.writeInt16(v);
    for (qint16 v : Target)
        w.writeInt16(v);
    for (const FixedText<TextWidth>& v : Value)
        v.write(w);
}

DataLayOutJyouken DataLayOutJyouken::decode(platform::io::RecordReader& r) {
    DataLayOutJyouken c;
    c.ItemNo = r.readInt16();
    c.Seq = r.readInt16();
    c.Values = FixedText<TextWidth>::read(r);
    for (qint16& v : c.ReservedNo)
        v = r.readInt16();
    for (qint16& v : c.Target)
        v = r.readInt16();
    for (FixedText<TextWidth>& v : c.Value)
        v = FixedText<TextWidth>::read(r);
    return c;
}

bool Fnc_SortJyouken(DataLayOutJyoukenList& List) {
    try {
        const int n = checkedCount(List);
        if (n < 2)
            return true;
        // The sorted list box orders by ascending text; equal keys keep their insertion order.
        QList<QPair<QString, int>> keys;
        keys.reserve(n);
        for (int i = 0; i < n; ++i)
            keys.append({sortKey(List.Conds[i]), i});
        // stable_sort keeps entries with equal keys in their former list order, for example two
        // conditions with the same item and seq.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return QString::compare(a.first, b.first) < 0; });
        QList<DataLayOutJyouken> sorted;
        sorted.reserve(n);
        for (const auto& k : keys)
            sorted.append(List.Conds[k.second]);
        assignList(List, sorted);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetItemJyouken(qint16 ItemNo, const DataLayOutJyoukenList& Source, DataLayOutJyoukenList& Dest) {
    try {
        // Dest is emptied first, so after an exception partway through it holds only the matches
        // copied so far.
        Dest.Count = 0;
        Dest.Conds.erase();
        const int n = checkedCount(Source);
        for (int i = 0; i < n; ++i) {
            const DataLayOutJyouken& c = Source.Conds[i];
            if (c.ItemNo != ItemNo)
                continue;
            // Grows the array by one for each match, keeping the earlier entries, so the new entry
            // lands at index Count.
            Dest.Conds.redimPreserve(0, int(Dest.Count));
            Dest.Conds[int(Dest.Count)] = c;
            ++Dest.Count;
        }
        // All entries share ItemNo here, so the sort orders them by Seq.
        return Fnc_SortJyouken(Dest);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ReplaceItemJyouken(qint16 ItemNo, const DataLayOutJyoukenList& NewConds, DataLayOutJyoukenList& List) {
    try {
        // Keeps every condition of other items and then appends NewConds, so the old conditions of
        // ItemNo are dropped even when NewConds is empty.
        QList<DataLayOutJyouken> conds;
        const int n = checkedCount(List);
        for (int i = 0; i < n; ++i) {
            if (List.Conds[i].ItemNo != ItemNo)
                conds.append(List.Conds[i]);
        }
        const int m = checkedCount(NewConds);
        for (int i = 0; i < m; ++i)
            conds.append(NewConds.Conds[i]);
        DataLayOutJyoukenList result;
        assignList(result, conds);
        if (!Fnc_SortJyouken(result))
            return false;
        // List is assigned only after the sort succeeds, so a failure leaves it unchanged.
        List = std::move(result);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ClearJyouken(DataLayOutJyouken& Cond) {
    // ItemNo -1 marks the entry as empty; Target -1 is the item that Fnc_GetLayOutItemName shows
    // as unspecified.
    Cond.ItemNo = -1;
    Cond.Seq = 0;
    Cond.Values = blankText();
    Cond.ReservedNo = {0, 0};
    Cond.Target = {-1, -1};
    Cond.Value = {blankText(), blankText()};
    return true;
}

bool Fnc_IsJyoukenItem(qint32 DenpyouKind, qint16 ItemNo) {
    const JyoukenItemTable t = jyoukenItemTable(DenpyouKind);
    for (int i = 0; i < t.count; ++i) {
        // Ranges are inclusive: for kind 2, item 18 matches {18, 18}, while item 17 matches no
        // range.
        if (ItemNo >= t.ranges[i].first && ItemNo <= t.ranges[i].last)
            return true;
    }
    return false;
}

} // namespace slipmodel
