// Columns of the lookup windows: title, width in twips, what the column shows; one row per search kind.
#include "lookup/lookup_columns.h"

namespace lookup {

using enum ColumnText;

// Row k goes with search kind k. The customer number column is 1006 twips wide in row 0 and 1891
// in the other rows. Row 2 titles the billing name 請求名称 instead of 請求名.
const LookupColumn kTokuisakiColumns[TokuisakiKinds][TokuisakiColumns] = {
    {{u"得意先№", 1006, MasterCode},
     {u"名称", 1981, ExText0},
     {u"フリガナ", 1891, ExText1},
     {u"請求名", 1981, SeikyuName}},
    {{u"名称", 1981, ExText0},
     {u"得意先№", 1891, MasterCode},
     {u"フリガナ", 1891, ExText1},
     {u"請求名", 1981, SeikyuName}},
    {{u"フリガナ", 1891, ExText1},
     {u"得意先№", 1891, MasterCode},
     {u"名称", 1981, ExText0},
     {u"請求名称", 1981, SeikyuName}},
};

// Every row holds the same four goods columns. The column of the row's search kind moves to the
// front, and the rest keep their order.
const LookupColumn kSyouhinColumns[SyouhinKinds][SyouhinColumns] = {
    {{u"商品№", 1006, MasterCode},
     {u"品名", 1981, ExText0},
     {u"商品検索コード", 1891, ExText1},
     {u"検索コード", 1891, ExText2}},
    {{u"品名", 1981, ExText0},
     {u"商品№", 1006, MasterCode},
     {u"商品検索コード", 1891, ExText1},
     {u"検索コード", 1891, ExText2}},
    {{u"商品検索コード", 1891, ExText1},
     {u"商品№", 1006, MasterCode},
     {u"品名", 1981, ExText0},
     {u"検索コード", 1891, ExText2}},
    {{u"検索コード", 1891, ExText2},
     {u"商品№", 1006, MasterCode},
     {u"品名", 1981, ExText0},
     {u"商品検索コード", 1891, ExText1}},
};

// Four rows, for saved-slip sort orders 0..3. The customer text column, at 3425 twips, is the
// widest.
const LookupColumn kDenpyouColumns[DenpyouKinds][DenpyouColumns] = {
    {{u"自社伝票№", 1125, JisyaNo},
     {u"相手先伝票№", 1320, AiteNo},
     {u"得意先", 3425, TokuiText},
     {u"日付", 1080, SlipDate},
     {u"入力日", 1080, InputDate}},
    {{u"相手先伝票№", 1320, AiteNo},
     {u"自社伝票№", 1125, JisyaNo},
     {u"得意先", 3425, TokuiText},
     {u"日付", 1080, SlipDate},
     {u"入力日", 1080, InputDate}},
    {{u"日付", 1080, SlipDate},
     {u"自社伝票№", 1125, JisyaNo},
     {u"相手先伝票№", 1320, AiteNo},
     {u"得意先", 3425, TokuiText},
     {u"入力日", 1080, InputDate}},
    {{u"入力日", 1080, InputDate},
     {u"自社伝票№", 1125, JisyaNo},
     {u"相手先伝票№", 1320, AiteNo},
     {u"得意先", 3425, TokuiText},
     {u"日付", 1080, SlipDate}},
};

// Each title equals the first column title of the matching row of kTokuisakiColumns.
QStringList tokuisakiSearchKinds() {
    return {QStringLiteral("得意先№"), QStringLiteral("名称"), QStringLiteral("フリガナ")};
}

// The titles match the first columns of kSyouhinColumns row by row.
QStringList syouhinSearchKinds() {
    return {QStringLiteral("商品№"), QStringLiteral("品名"), QStringLiteral("商品検索コード"),
            QStringLiteral("検索コード")};
}

// The titles match the first columns of kDenpyouColumns row by row.
QStringList denpyouSearchKinds() {
    return {QStringLiteral("自社伝票№"), QStringLiteral("相手先伝票№"), QStringLiteral("日付"),
            QStringLiteral("入力日")};
}

} // namespace lookup
