/*
 * Gives paper sizes and bins ids that depend only on their own keywords. Known sizes and bins take
 * small ids from two fixed tables. Everything else takes an id in 257..32767 from a hash of its
 * key, probing upward past ids already used in the same list. assignIds runs both steps over one
 * list with one shared used set, so an id is unique within that list, and the list's order decides
 * which item keeps a contested id.
 */
#include "platform/printer/paper_ids.h"

#include "platform/printer/paper_names.h"

#include <QHash>

namespace platform::printer {

namespace {

// One known size: its id, its PPD keyword and PWG media name (either one finds it), and its sheet
// in thousandths of a millimetre.
struct StandardPaper {
    qint16 id;
    const char* ppdKeyword;
    const char* pwgName;
    qint32 width;
    qint32 height;
};

// Converts inches to thousandths of a millimetre, rounded to nearest: inch(8.5) is 215900 and
// inch(4.125) is 104775.
constexpr qint32 inch(double value) {
    return qint32(value * 25400.0 + 0.5);
}

// Ids of the original print system for the sizes a slip printer may offer.
const StandardPaper StandardPapers[] = {
    {9, "A4", "iso_a4_210x297mm", 210000, 297000},
    {1, "Letter", "na_letter_8.5x11in", inch(8.5), inch(11)},
    {5, "Legal", "na_legal_8.5x14in", inch(8.5), inch(14)},
    {8, "A3", "iso_a3_297x420mm", 297000, 420000},
    {11, "A5", "iso_a5_148x210mm", 148000, 210000},
    {70, "A6", "iso_a6_105x148mm", 105000, 148000},
    {66, "A2", "iso_a2_420x594mm", 420000, 594000},
    {12, "B4", "jis_b4_257x364mm", 257000, 364000},
    {13, "B5", "jis_b5_182x257mm", 182000, 257000},
    {88, "B6", "jis_b6_128x182mm", 128000, 182000},
    {42, "ISOB4", "iso_b4_250x353mm", 250000, 353000},
    {3, "Tabloid", "na_ledger_11x17in", inch(11), inch(17)},
    {4, "Ledger", "na_ledger_17x11in", inch(17), inch(11)},
    {6, "Statement", "na_invoice_5.5x8.5in", inch(5.5), inch(8.5)},
    {7, "Executive", "na_executive_7.25x10.5in", inch(7.25), inch(10.5)},
    {14, "FanFoldGermanLegal", "na_foolscap_8.5x13in", inch(8.5), inch(13)},
    {16, "10x14", "na_10x14_10x14in", inch(10), inch(14)},
    {17, "11x17", "na_11x17_11x17in", inch(11), inch(17)},
    {20, "Env10", "na_number-10_4.125x9.5in", inch(4.125), inch(9.5)},
    {27, "EnvDL", "iso_dl_110x220mm", 110000, 220000},
    {28, "EnvC5", "iso_c5_162x229mm", 162000, 229000},
    {30, "EnvC4", "iso_c4_229x324mm", 229000, 324000},
    {31, "EnvC6", "iso_c6_114x162mm", 114000, 162000},
    {37, "EnvMonarch", "na_monarch_3.875x7.5in", inch(3.875), inch(7.5)},
    {39, "FanFoldUS", "na_fanfold-us_11x14.875in", inch(14.875), inch(11)},
    {43, "Postcard", "jpn_hagaki_100x148mm", 100000, 148000},
    {69, "DoublePostcardRotated", "jpn_oufuku_148x200mm", 200000, 148000},
    {44, "9x11", "na_9x11_9x11in", inch(9), inch(11)},
    {45, "10x11", "na_10x11_10x11in", inch(10), inch(11)},
    {46, "15x11", "na_15x11_15x11in", inch(15), inch(11)},
    {90, "12x11", "na_12x11_12x11in", inch(12), inch(11)},
};

struct StandardBin {
    qint16 id;
    const char* keyword;
};

// Keywords are kept lower case because standardBinId compares them with a lowered key; several
// keywords share one id.
const StandardBin StandardBins[] = {
    {1, "upper"},
    {1, "top"},
    {1, "onlyone"},
    {2, "lower"},
    {2, "bottom"},
    {3, "middle"},
    {4, "manual"},
    {4, "manualfeed"},
    {4, "by-pass-tray"},
    {5, "envelope"},
    {6, "envmanual"},
    {6, "manual-envelope"},
    {7, "auto"},
    {7, "autoselect"},
    {8, "tractor"},
    {9, "smallformat"},
    {10, "largeformat"},
    {11, "largecapacity"},
    {11, "large-capacity"},
    {14, "cassette"},
    {15, "formsource"},
};

// Hashes the key's UTF-8 bytes. Each byte is XORed into the hash, which is then multiplied with
// wrap-around modulo 2^32, so a key gives the same value on every run.
quint32 fnv1a(const QString& key) {
    quint32 hash = 2166136261u;
    for (const char byte : key.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

qint16 standardPaperId(const QString& keyword) {
    // Built once, on the first call. Both the PPD keyword and the PWG name of each paper are keys,
    // lowered so that any case finds them.
    static const QHash<QString, qint16> byKeyword = [] {
        QHash<QString, qint16> map;
        for (const StandardPaper& paper : StandardPapers) {
            map.insert(QString::fromLatin1(paper.ppdKeyword).toLower(), paper.id);
            map.insert(QString::fromLatin1(paper.pwgName).toLower(), paper.id);
        }
        return map;
    }();
    return byKeyword.value(keyword.toLower(), 0);
}

// A linear scan of the short table; the first matching keyword's id is returned.
qint16 standardBinId(const QString& keyword) {
    const QString key = keyword.toLower();
    for (const StandardBin& bin : StandardBins) {
        if (key == QLatin1String(bin.keyword))
            return bin.id;
    }
    return 0;
}

qint16 hashedId(const QString& key, QSet<qint16>& used) {
    constexpr int First = 257;
    // There are 32511 ids, 257 through 32767. The hash modulo 32511 picks a start, and each try
    // steps one further, wrapping from 32767 back to 257; a slot of 32510 tries 32767 first, then
    // 257.
    constexpr int Count = 32767 - First + 1;
    int slot = int(fnv1a(key) % Count);
    for (int tries = 0; tries < Count; ++tries) {
        const qint16 id = qint16(First + (slot + tries) % Count);
        if (!used.contains(id)) {
            used.insert(id);
            return id;
        }
    }
    return 0;
}

namespace {

// Standard ids first, in list order, each to the first item that asks for it; then hashed ids for the rest.
template <class Item, class StandardId, class HashKey>
void assignIds(QList<Item>& items, StandardId standardId, HashKey hashKey) {
    // used also holds the standard ids. These lie below 257, so a hashed id never equals one.
    QSet<qint16> used;
    QList<bool> done(items.size(), false);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qint16 id = standardId(items[i]);
        if (id != 0 && !used.contains(id)) {
            items[i].id = id;
            used.insert(id);
            done[i] = true;
        }
    }
    // Hashed ids are handed out in list order, so an earlier item gets its start slot and a later
    // one whose hash clashes probes past it.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!done[i])
            items[i].id = hashedId(hashKey(items[i]), used);
    }
}

} // namespace

void assignPaperIds(QList<PaperSize>& sizes) {
    // A size without a keyword is hashed by its name instead.
    assignIds(
        sizes, [](const PaperSize& size) { return standardPaperId(size.keyword); },
        [](const PaperSize& size) { return size.keyword.isEmpty() ? size.name : size.keyword; });
}

void assignBinIds(QList<PaperBin>& bins) {
    // Every bin is hashed by its keyword alone, so bins with the same keyword start from the same
    // slot and are kept apart only by probing.
    assignIds(
        bins, [](const PaperBin& bin) { return standardBinId(bin.keyword); },
        [](const PaperBin& bin) { return bin.keyword; });
}

QList<PaperSize> standardPaperSizes() {
    QList<PaperSize> sizes;
    for (const StandardPaper& paper : StandardPapers) {
        PaperSize size;
        size.id = paper.id;
        size.keyword = QString::fromLatin1(paper.pwgName);
        // Named as a Japanese print dialog names it.
        size.name = japanesePaperName(size.keyword);
        if (size.name.isEmpty())
            size.name = QString::fromLatin1(paper.ppdKeyword);
        size.width = paper.width;
        size.height = paper.height;
        // The imageable area is the whole sheet, with right and bottom at its edges.
        size.right = paper.width;
        size.bottom = paper.height;
        sizes.append(size);
    }
    return sizes;
}

} // namespace platform::printer
