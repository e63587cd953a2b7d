/*
 * Lists customers or goods from one sort order of their index by handing a MasterPolicy to the
 * shared detail::IndexWalk. The walk calls the policy's hooks to find the start block, to test and
 * stop on entries, and to size and report hits. The policy buffers the hits in a vector, and the
 * caller's lists get their contents only after the walk returns. The two public functions differ
 * only in the index family and in whether a third text list is filled.
 */
#include "lookup/master_lists.h"

#include "common/master_records.h"
#include "common/text/sjis_text.h"
#include "lookup/index_files.h"
#include "lookup/index_walk.h"
#include "platform/vb/runtime_error.h"

#include <vector>

namespace lookup {

namespace vb = platform::vb;

namespace {

QString cut(const QString& text) {
    return common::Fnc_StrNullCut(text, common::TrimBoth);
}

// One buffered hit: the trimmed key, the three list texts and the master record number.
struct MasterHit {
    QString key;
    QString text[3];
    qint32 recNo = 0;
};

// The result lists; goods have a third text list, customers none.
struct MasterLists {
    vb::Array<QString>& keys;
    vb::Array<QString>& text0;
    vb::Array<QString>& text1;
    vb::Array<QString>* text2;
    vb::Array<qint32>& recNos;

    // Each list gets bounds 0..size-1; 100 gives 0..99.
    void redim(int size) {
        keys.redim(0, size - 1);
        text0.redim(0, size - 1);
        text1.redim(0, size - 1);
        if (text2)
            text2->redim(0, size - 1);
        recNos.redim(0, size - 1);
    }
    void set(int i, const MasterHit& hit) {
        keys[i] = hit.key;
        text0[i] = hit.text[0];
        text1[i] = hit.text[1];
        if (text2)
            (*text2)[i] = hit.text[2];
        recNos[i] = hit.recNo;
    }
};

// The hooks IndexWalk calls for a master index; the family picks the search function, and the
// family and sort order pick the index files.
class MasterPolicy {
public:
    using Entry = common::MasterIndexEntry;
    using Dir = common::MasterIndexDir;
    using Search = bool (*)(qint16, const QString&, qint32&);

    MasterPolicy(IndexFamily family, qint16 sortKind, qint32 maxCount, qint32 group, MasterLists& lists)
        : search_(family == IndexFamily::Goods ? Fnc_SearchSyouhinIndex : Fnc_SearchTokuisakiIndex)
        , sortKind_(sortKind)
        , maxCount_(maxCount)
        , group_(group)
        , lists_(lists) {
        indexFilesOf(family, sortKind, files);
    }

    IndexFiles files;
    std::vector<MasterHit> hits;
    // Set when the walk sizes the lists to the limit; masterList then leaves their size as it is.
    bool sized = false;

    bool searchDirectory(const QString& key, qint32& dirNo) { return search_(sortKind_, key, dirNo); }
    QString keyText(const Entry& e) const { return masterEntryKeyText(e); }
    // Group -1 takes every entry, and any other value only entries whose ListGroup equals it:
    // group 3 rejects an entry of group 2.
    bool passes(const Entry& e) const { return group_ == -1 || qint32(e.ListGroup) == group_; }
    bool exactHitAtStart(const Entry& e) const { return passes(e); }
    // Exact mode stops once an entry key sorts after the search key.
    bool exactScanEnds(const Entry& e, const QString& key) const { return compareIndexKeys(key, keyText(e)) < 0; }
    bool startsWithKey(const Entry& e, const QString& key) const {
        const QString text = keyText(e);
        // The entry key must be at least as long as the search key and begin with it: key "AB"
        // takes "ABC" but not "A".
        return text.size() >= key.size() && compareIndexKeys(text.left(key.size()), key) == 0;
    }
    // A key that sorts before the entry's leading part can match no later entry.
    bool prefixStopsFirstBlock(const Entry& e, const QString& key) const { return pastPrefix(e, key); }
    bool prefixScanEnds(const Entry& e, const QString& key) const { return pastPrefix(e, key); }
    // Browse mode takes each entry whose key sorts at or after the search key.
    bool browseTakes(const Entry& e, const QString& key) const { return compareIndexKeys(key, keyText(e)) <= 0; }
    void sizeLists() {
        lists_.redim(maxCount_);
        sized = true;
    }
    void add(const Entry& e) {
        // An entry with record number below 1 raises; masterList catches it and returns false with
        // count still 0.
        if (e.MasterRecNo < 1)
            vb::raise(vb::ErrBadRecordNumber);
        hits.push_back({cut(e.IndexKey), {cut(e.ListText[0]), cut(e.ListText[1]), cut(e.ListText[2])}, e.MasterRecNo});
    }

private:
    bool pastPrefix(const Entry& e, const QString& key) const {
        // Compares the key with the entry's leading part of the same length: "AB" sorts before the
        // "AC" of "ACD", so no later entry can start with "AB".
        return compareIndexKeys(key, keyText(e).left(key.size())) < 0;
    }

    Search search_;
    qint16 sortKind_;
    qint32 maxCount_;
    qint32 group_;
    MasterLists& lists_;
};

bool masterList(IndexFamily family, qint16 sortKind, qint32 maxCount, qint32 mode, const QString& key,
                MasterLists lists, qint32& count, qint32& startNo, qint32 group) {
    // Zeroed first, so an exception leaves the caller a count of 0.
    count = 0;
    try {
        MasterPolicy policy(family, sortKind, maxCount, group, lists);
        detail::IndexWalk<MasterPolicy> walk(policy, maxCount, mode, key);
        qint32 found = 0;
        const bool result = walk.run(found, startNo);
        // With a limit the lists were sized to it when the start was found; otherwise they hold exactly the hits.
        if (!policy.sized && found > 0)
            lists.redim(found);
        for (int i = 0; i < found; ++i)
            lists.set(i, policy.hits[size_t(i)]);
        count = found;
        return result;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool Fnc_GetTokuisakiList(qint16 IntSortKind, qint32 LngMaxCount, qint32 LngMode, const QString& StrKey,
                          vb::Array<QString>& StrKeyList, vb::Array<QString>& StrText0List,
                          vb::Array<QString>& StrText1List, vb::Array<qint32>& LngRecNoList, qint32& LngCount,
                          qint32& LngStartNo, qint32 LngGroup) {
    // Customers have no third text list, hence nullptr.
    return masterList(IndexFamily::Customers, IntSortKind, LngMaxCount, LngMode, StrKey,
                      {StrKeyList, StrText0List, StrText1List, nullptr, LngRecNoList}, LngCount, LngStartNo, LngGroup);
}

bool Fnc_GetSyouhinList(qint16 IntSortKind, qint32 LngMaxCount, qint32 LngMode, const QString& StrKey,
                        vb::Array<QString>& StrKeyList, vb::Array<QString>& StrText0List,
                        vb::Array<QString>& StrText1List, vb::Array<QString>& StrText2List,
                        vb::Array<qint32>& LngRecNoList, qint32& LngCount, qint32& LngStartNo, qint32 LngGroup) {
    return masterList(IndexFamily::Goods, IntSortKind, LngMaxCount, LngMode, StrKey,
                      {StrKeyList, StrText0List, StrText1List, &StrText2List, LngRecNoList}, LngCount, LngStartNo,
                      LngGroup);
}

} // namespace lookup
