/*
 * Defines the three concrete lookup windows by the LookupMember each hands to LookupForm and by
 * the list builder each runs. All three search in browse mode for at most 100 hits. Customers and
 * goods keep only the record numbers from their builders and reread each record in readRow, so
 * their cellText answers from the record read last. Saved slips keep the builder's text lists as
 * members, and cellText indexes them by row. The saved-slip window also turns typed dates into
 * eight-digit keys for its two date kinds.
 */
#include "lookup/lookup_windows.h"

#include "common/text/date_text.h"
#include "common/text/sjis_text.h"
#include "lookup/denpyou_list.h"
#include "lookup/master_lists.h"
#include "platform/text/typed_marks.h"
#include "platform/vb/strings.h"

namespace lookup {

namespace vb = platform::vb;

namespace {

// Mode 2 (kBrowse) takes entries whose key sorts at or after the search text, and group -1 takes
// every group.
constexpr qint32 kMaxRows = 100;
constexpr qint32 kBrowse = 2;
constexpr qint32 kEveryGroup = -1;
constexpr qint16 kSkipMarked = 1;
// The saved-slip kinds whose key is a date; searchKey converts the text only for these.
constexpr qint16 kDateSortKind = 2;
constexpr qint16 kInputDateSortKind = 3;

QString cut(const QString& text) {
    return common::Fnc_StrNullCut(text, common::TrimBoth);
}

// The extension text that slot n of ExTextNo names (a slot number outside 0..19 raises, ending the search).
QString exText(const common::MasterExRecord& ex, int n) {
    return cut(ex.ExText[ex.ExTextNo[n]]);
}

// A "yyyymmdd" date as "yyyy/mm/dd"; empty when it is no date.
QString dateText(const QString& yyyymmdd) {
    QString out;
    common::Fnc_ConvDateStr(yyyymmdd, out, common::ConvDateDate);
    return out;
}

LookupMember tokuisakiMember() {
    // The column table is passed flattened row by row, so column(kind, c) reads entry kind *
    // columns + c. savedSlips is false, and the tab order is Text1, Command1, Combo1.
    return {QStringLiteral("SFrm_TokuisakiHELP"),
            QStringLiteral("得意先一覧"),
            true,
            tokuisakiSearchKinds(),
            TokuisakiColumns,
            &kTokuisakiColumns[0][0],
            &State::TokuisakiHelpKind,
            false,
            false};
}

LookupMember syouhinMember() {
    // Besides its names, kinds, columns and remembered kind, it differs from the customers only in
    // the tab order Text1, Combo1, Command1.
    return {QStringLiteral("SFrm_SyouhinHELP"),
            QStringLiteral("商品一覧"),
            true,
            syouhinSearchKinds(),
            SyouhinColumns,
            &kSyouhinColumns[0][0],
            &State::SyouhinHelpKind,
            false,
            true};
}

LookupMember denpyouMember() {
    // The only member with the default font and with the saved-slip layout and keys.
    return {QStringLiteral("SFrm_DenpyoHELP"),
            QStringLiteral("伝票一覧"),
            false,
            denpyouSearchKinds(),
            DenpyouColumns,
            &kDenpyouColumns[0][0],
            &State::DenpyouHelpKind,
            true,
            false};
}

} // namespace

// ---- customers

SFrm_TokuisakiHELP::SFrm_TokuisakiHELP()
    : LookupForm(tokuisakiMember()) {}

qint32 SFrm_TokuisakiHELP::runList(qint16 sortKind, const QString& key) {
    // Only LngRecNoList and the count are used. The key and text lists, startNo and the builder's
    // result are dropped.
    vb::Array<QString> keys, text0, text1;
    qint32 count = 0;
    qint32 startNo = 0;
    Fnc_GetTokuisakiList(sortKind, kMaxRows, kBrowse, key, keys, text0, text1, LngRecNoList, count, startNo,
                         kEveryGroup);
    return count;
}

void SFrm_TokuisakiHELP::readRow(int, qint32 recordNo) {
    // A record that cannot be read still gives its row, with empty texts.
    common::Fnc_ReadTokuisaki(recordNo, tokui_, ex_);
}

QString SFrm_TokuisakiHELP::cellText(int, ColumnText text) const {
    // The row index is unused; the texts come from tokui_ and ex_ as readRow last left them.
    switch (text) {
    case ColumnText::MasterCode:
        return cut(tokui_.TokuiCode);
    case ColumnText::ExText0:
        return exText(ex_, 0);
    case ColumnText::ExText1:
        return exText(ex_, 1);
    case ColumnText::SeikyuName:
        return cut(tokui_.SeikyuName);
    default:
        return QString();
    }
}

// ---- goods

SFrm_SyouhinHELP::SFrm_SyouhinHELP()
    : LookupForm(syouhinMember()) {}

qint32 SFrm_SyouhinHELP::runList(qint16 sortKind, const QString& key) {
    vb::Array<QString> keys, text0, text1, text2;
    qint32 count = 0;
    qint32 startNo = 0;
    Fnc_GetSyouhinList(sortKind, kMaxRows, kBrowse, key, keys, text0, text1, text2, LngRecNoList, count, startNo,
                       kEveryGroup);
    return count;
}

void SFrm_SyouhinHELP::readRow(int, qint32 recordNo) {
    common::Fnc_ReadSyouhin(recordNo, goods_, ex_);
}

QString SFrm_SyouhinHELP::cellText(int, ColumnText text) const {
    switch (text) {
    case ColumnText::MasterCode:
        return cut(goods_.GoodsCode);
    case ColumnText::ExText0:
        // Only the first extension record is shown.
        return exText(ex_[0], 0);
    case ColumnText::ExText1:
        return exText(ex_[0], 1);
    case ColumnText::ExText2:
        return exText(ex_[0], 2);
    default:
        return QString();
    }
}

// ---- saved slips

SFrm_DenpyoHELP::SFrm_DenpyoHELP()
    : LookupForm(denpyouMember()) {}

QString SFrm_DenpyoHELP::searchKey(qint16 sortKind, const QString& text) const {
    // The number kinds search the text as typed.
    if (sortKind != kDateSortKind && sortKind != kInputDateSortKind)
        return text;
    // A typed date (its input method's marks read as a date box reads them) is searched as its eight digits; other
    // text as typed.
    QString date;
    common::Fnc_ConvDateStr(platform::text::readTypedText(text, platform::text::EntryRule::date()), date,
                            common::ConvDateDate);
    // A date given as "yyyy/mm/dd" loses its slashes and becomes "yyyymmdd"; text that gives no
    // date is searched unchanged.
    return date.isEmpty() ? text : vb::Replace(date, QStringLiteral("/"), QString());
}

qint32 SFrm_DenpyoHELP::runList(qint16 sortKind, const QString& key) {
    qint32 count = 0;
    qint32 startNo = 0;
    // The lists are members because cellText reads them later by row index; there is no readRow.
    Fnc_GetDenpyouList(sortKind, kMaxRows, kBrowse, key, keys_, jisyaNos_, tokuis_, aiteNos_, dates_, inputDates_,
                       LngRecNoList, count, startNo, kSkipMarked);
    return count;
}

QString SFrm_DenpyoHELP::cellText(int i, ColumnText text) const {
    switch (text) {
    case ColumnText::JisyaNo:
        return vb::Trim(jisyaNos_[i]);
    case ColumnText::AiteNo:
        return vb::Trim(aiteNos_[i]);
    case ColumnText::TokuiText:
        return vb::Trim(tokuis_[i]);
    case ColumnText::SlipDate:
        return dateText(dates_[i]);
    case ColumnText::InputDate:
        return dateText(inputDates_[i]);
    default:
        return QString();
    }
}

} // namespace lookup
