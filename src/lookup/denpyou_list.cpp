/*
 * Lists saved slips from the saved-slip index files and recalls a single saved slip by its page
 * number. Fnc_GetDenpyouList plugs DenpyouPolicy into the shared IndexWalk, which calls the
 * policy's tests to find a start, scan the entries and add hits. The policy gathers hits in a
 * vector and may size the caller's seven lists early; the hits are then copied into those lists.
 * recallSavedSlip pads the page text to an eight-digit key, asks for one exact, unmarked match and
 * reads that record's slip.
 */
#include "lookup/denpyou_list.h"

#include "common/common_setting.h"
#include "common/kanri.h"
#include "common/master_records.h"
#include "common/text/sjis_text.h"
#include "lookup/index_files.h"
#include "lookup/index_reader.h"
#include "lookup/index_walk.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"

#include <vector>

namespace lookup {

namespace vb = platform::vb;

namespace {

QString cut(const QString& text) {
    return common::Fnc_StrNullCut(text, common::TrimBoth);
}

bool startsWith(const QString& text, const QString& key) {
    // The text must be at least as long as the key, and only its leading key-length characters are
    // compared in index order. So "AB12" starts with "AB", but "A" does not.
    return text.size() >= key.size() && compareIndexKeys(text.left(key.size()), key) == 0;
}

struct DenpyouHit {
    QString key;
    QString jisyaNo;
    QString tokui;
    QString aiteNo;
    QString date;
    QString inputDate;
    qint32 recNo = 0;
};

// The seven result lists of the saved-slip list.
struct DenpyouLists {
    // References to the caller's arrays, so redim and set write straight into them; the struct
    // must not outlive the call.
    vb::Array<QString>& keys;
    vb::Array<QString>& jisyaNos;
    vb::Array<QString>& tokuis;
    vb::Array<QString>& aiteNos;
    vb::Array<QString>& dates;
    vb::Array<QString>& inputDates;
    vb::Array<qint32>& recNos;

    void redim(int size) {
        // All seven lists get the same bounds, 0 to size - 1, so index i names one hit in each
        // list.
        for (vb::Array<QString>* list : {&keys, &jisyaNos, &tokuis, &aiteNos, &dates, &inputDates})
            list->redim(0, size - 1);
        recNos.redim(0, size - 1);
    }
    void set(int i, const DenpyouHit& hit) {
        keys[i] = hit.key;
        jisyaNos[i] = hit.jisyaNo;
        tokuis[i] = hit.tokui;
        aiteNos[i] = hit.aiteNo;
        dates[i] = hit.date;
        inputDates[i] = hit.inputDate;
        recNos[i] = hit.recNo;
    }
};

class DenpyouPolicy {
public:
    using Entry = common::DenpyouIndexEntry;
    using Dir = DenpyouIndexDir;

    DenpyouPolicy(qint16 sortKind, qint32 maxCount, qint16 skipMark, DenpyouLists& lists)
        : sortKind_(sortKind)
        , maxCount_(maxCount)
        , skipMark_(skipMark)
        , lists_(lists) {
        // The index files of the saved-slip family for this sort kind are chosen once, here at
        // construction.
        indexFilesOf(IndexFamily::SavedSlips, sortKind, files);
    }

    IndexFiles files;
    std::vector<DenpyouHit> hits;
    bool sized = false;

    bool searchDirectory(const QString& key, qint32& dirNo) { return Fnc_SearchDenpyouIndex(sortKind_, key, dirNo); }
    QString keyText(const Entry& e) const { return denpyouEntryKeyText(e, sortKind_); }
    // With skipMark 1 only unmarked entries pass; any other value lets every entry through.
    bool passes(const Entry& e) const { return skipMark_ != 1 || e.MarkFlag == 0; }
    bool exactHitAtStart(const Entry& e) const { return !(skipMark_ == 1 && e.MarkFlag == 1); }
    bool exactScanEnds(const Entry& e, const QString& key) const { return compareIndexKeys(key, joined(e)) < 0; }
    bool startsWithKey(const Entry& e, const QString& key) const { return startsWith(joined(e), key); }
    bool prefixStopsFirstBlock(const Entry&, const QString&) const { return true; }
    bool prefixScanEnds(const Entry& e, const QString& key) const { return compareIndexKeys(key, joined(e)) < 0; }
    bool browseTakes(const Entry& e, const QString& key) const {
        // Sort kind 4 compares the joined key and sub-key, while every other kind compares the
        // main key alone. An entry is taken when it sorts at or after the key.
        return compareIndexKeys(key, sortKind_ == 4 ? joined(e) : cut(e.IndexKey)) <= 0;
    }
    void sizeLists() {
        // Sizes the lists to the limit, not to the hit count. The sized flag tells the caller not
        // to size them again.
        lists_.redim(maxCount_);
        sized = true;
    }

    void add(const Entry& e) {
        // The slip kind's date option picks one of the entry's four dates.
        const qint32 d = common::Fnc_GetIndexKindOption(e.EntryDenpyouKind);
        // The option indexes DenpyouDate, so only 0..3 is allowed; for example, option 2 takes the
        // entry's third date.
        if (d < 0 || d > 3)
            vb::raise(vb::ErrSubscript);
        // Record numbers start at 1, so zero or a negative number raises a bad record number
        // error.
        if (e.DenpyouRecNo < 1)
            vb::raise(vb::ErrBadRecordNumber);
        hits.push_back({cut(e.IndexKey), cut(e.JisyaDenpyouNo), cut(e.TokuiName), cut(e.AiteDenpyouNo),
                        cut(e.DenpyouDate[d]), cut(e.InputDate), e.DenpyouRecNo});
    }

private:
    // The two key parts joined without a blank: what the scans of later blocks compare with.
    static QString joined(const Entry& e) { return cut(e.IndexKey) + cut(e.IndexSubKey); }

    qint16 sortKind_;
    qint32 maxCount_;
    qint16 skipMark_;
    DenpyouLists& lists_;
};

} // namespace

bool Fnc_GetDenpyouList(qint16 IntSortKind, qint32 LngMaxCount, qint32 LngMode, const QString& StrKey,
                        vb::Array<QString>& StrKeyList, vb::Array<QString>& StrJisyaNoList,
                        vb::Array<QString>& StrTokuiList, vb::Array<QString>& StrAiteNoList,
                        vb::Array<QString>& StrDateList, vb::Array<QString>& StrInputDateList,
                        vb::Array<qint32>& LngRecNoList, qint32& LngCount, qint32& LngStartNo, qint16 IntSkipMark) {
    // The count is cleared first so that a call that fails reports no hits.
    LngCount = 0;
    try {
        DenpyouLists lists{StrKeyList,  StrJisyaNoList,   StrTokuiList, StrAiteNoList,
                           StrDateList, StrInputDateList, LngRecNoList};
        DenpyouPolicy policy(IntSortKind, LngMaxCount, IntSkipMark, lists);
        detail::IndexWalk<DenpyouPolicy> walk(policy, LngMaxCount, LngMode, StrKey);
        qint32 count = 0;
        const bool result = walk.run(count, LngStartNo);
        // With a limit the lists were sized to it when the start was found; otherwise they hold exactly the hits.
        if (!policy.sized && count > 0)
            lists.redim(count);
        for (int i = 0; i < count; ++i)
            lists.set(i, policy.hits[size_t(i)]);
        LngCount = count;
        return result;
    } catch (const std::exception&) {
        return false;
    }
}

QString savedSlipKey(const QString& pageBoxText) {
    const QString text = vb::Trim(pageBoxText);
    if (text.isEmpty())
        return QString();
    // Left-pads with zeros to eight characters, so " 123 " becomes 00000123. A text longer than
    // eight keeps its last eight characters.
    return vb::Right(QStringLiteral("00000000") + text, 8);
}

SavedSlipRecall recallSavedSlip(const QString& pageBoxText) {
    SavedSlipRecall recall;
    const QString key = savedSlipKey(pageBoxText);
    if (key.isEmpty())
        return recall;
    vb::Array<QString> keys, jisyaNos, tokuis, aiteNos, dates, inputDates;
    vb::Array<qint32> recNos;
    qint32 count = 0;
    qint32 startNo = 0;
    // Uses sort kind 0 and at most one hit in exact mode. Skip mark 1 means a marked slip counts
    // as not found.
    Fnc_GetDenpyouList(0, 1, detail::ModeExact, key, keys, jisyaNos, tokuis, aiteNos, dates, inputDates, recNos, count,
                       startNo, 1);
    if (count == 0)
        return recall;
    // Set before reading, so every early return and any caught error after an index hit reports
    // Unreadable.
    recall.outcome = SavedSlipRecall::Unreadable;
    try {
        const qint32 recNo = recNos[0];
        // A record past the end of DHEAD.VKT would read as a blank slip.
        if (recNo > detail::IndexReader().recordCount(common::DHeadSlot))
            return recall;
        if (!slipmodel::Fnc_ReadDenpyouData(recNo, recall.head, recall.meisai, recall.meisaiCount))
            return recall;
        // Found and the record number are set only after the slip was read successfully.
        recall.outcome = SavedSlipRecall::Found;
        recall.recordNo = recNo;
    } catch (const std::exception&) {
    }
    return recall;
}

} // namespace lookup
