// Typed-in default item definitions: customer-master lists (slot 0 common, slot kind + 1 per slip kind).
// Row: title, boxes, byte width, input kind, parameters 1..5, IME mode, key filter, reserved flag, hint.
#include "slipmodel/std_item_tables.h"

#include <iterator>

namespace slipmodel {

// Slot 0.
constexpr StdItemRow kStdTokuisakiSlot0Rows[] = {
    {u"", 0, 0, 0, {0, 0, 0, 0, 0}, 0, 0, false, u""},
    {u"請求名称", 1, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"郵便番号", 1, 8, 0, {0, 0, 0, 0, 0}, 2, 0, false, u"(例：123-4567)"},
    {u"住所", 2, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"電話番号", 2, 12, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"FAX番号", 1, 12, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"〆日①", 1, 2, 33, {0, 0, 0, 0, 0}, 3, 3, false, u"(月末=31)"},
    {u"請求月①", 1, 2, 35, {0, 0, 0, 0, 0}, 3, 3, false, u"[0:当月 1:翌月 2:翌々月]"},
    {u"請求日①", 1, 2, 34, {0, 0, 0, 0, 0}, 3, 3, false, u"(月末=31)"},
    {u"〆日②", 1, 2, 33, {0, 0, 0, 0, 0}, 3, 3, false, u"(月末=31)"},
    {u"請求月②", 1, 2, 35, {0, 0, 0, 0, 0}, 3, 3, false, u"[0:当月 1:翌月 2:翌々月]"},
    {u"請求日②", 1, 2, 34, {0, 0, 0, 0, 0}, 3, 3, false, u"(月末=31)"},
    {u"〆日③", 1, 2, 33, {0, 0, 0, 0, 0}, 3, 3, false, u"(月末=31)"},
    {u"請求月③", 1, 2, 35, {0, 0, 0, 0, 0}, 3, 3, false, u"[0:当月 1:翌月 2:翌々月]"},
    {u"請求日③", 1, 2, 34, {0, 0, 0, 0, 0}, 3, 3, false, u"(月末=31)"},
    {u"請求時の消費税計算有無", 1, 1, 0, {0, 0, 0, 0, 0}, 3, 3, false, u"[0:無し 1:有り]"},
    {u"請求消費税率", 1, 2, 32, {0, 0, 0, 0, 0}, 3, 3, false, u"[0:基準値 5=5%です。]"},
    {u"請求書の計算金額種類", 1, 1, 0, {0, 0, 0, 0, 0}, 3, 3, false, u"[0:原価金額 1:売価金額]"},
    {u"請求書の控え", 1, 1, 0, {0, 0, 0, 0, 0}, 3, 3, false, u"[0:印刷しない 1:印刷する]"},
    {u"備考①", 1, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"備考②", 1, 50, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 0 has 21 rows and starts with a blank row (empty title, zero boxes, zero width), so 請求名称
// sits at position 1; removing the blank would shift every later position. Three repeated groups
// of 〆日, 請求月 and 請求日 follow, on input kinds 33, 35 and 34, each two bytes wide. These rows and the
// four billing switches after them all use IME mode 3 and key filter 3, and 請求消費税率 is the only row
// on input kind 32.
const StdItemTable kStdTokuisakiSlot0 = {kStdTokuisakiSlot0Rows, static_cast<int>(std::size(kStdTokuisakiSlot0Rows))};
// Slot 1.
constexpr StdItemRow kStdTokuisakiSlot1Rows[] = {
    {u"百貨店名", 2, 18, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"フリガナ", 1, 18, 0, {0, 0, 0, 0, 0}, 6, 0, false, u""},
    {u"百貨店コード", 2, 4, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"店別", 2, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"品別番号", 2, 13, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引先コード", 2, 10, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引先名", 3, 25, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"税種", 2, 8, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"納品場所", 2, 20, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"店出場所", 2, 20, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"売場名", 1, 9, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"内線電話", 1, 9, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"担当者", 1, 9, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"B欄", 4, 13, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"C欄", 4, 12, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"D欄", 4, 40, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"明細A欄", 1, 13, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"伝票種類", 1, 1, 2, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 1 has 18 rows. In each slot from 1 to 8 the second row is フリガナ with IME mode 6, which no
// other row uses, and its width equals that of the name row above it (18 here). Every row in this
// file keeps the flag cleared.
const StdItemTable kStdTokuisakiSlot1 = {kStdTokuisakiSlot1Rows, static_cast<int>(std::size(kStdTokuisakiSlot1Rows))};
// Slot 2.
constexpr StdItemRow kStdTokuisakiSlot2Rows[] = {
    {u"百貨店名", 2, 15, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"フリガナ", 1, 15, 0, {0, 0, 0, 0, 0}, 6, 0, false, u""},
    {u"IDコード", 2, 6, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"百貨店コード", 2, 3, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"店コード", 2, 2, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"仕入形態", 2, 6, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"品別番号", 2, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"A(百貨店)", 2, 11, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"値札", 2, 3, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"税種", 2, 11, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"取引先コード", 2, 11, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"BR", 2, 2, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引先名", 2, 18, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"納品場所", 1, 15, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"店出場所", 1, 15, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"売場名", 1, 15, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"内線", 1, 15, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"担当者", 1, 15, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"値札方法", 1, 13, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"B欄", 5, 13, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"C欄", 3, 19, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"D欄", 4, 48, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"税額計算", 1, 1, 10, {0, 0, 0, 0, 0}, 2, 0, false, u"[0:しない 1:する]"},
    {u"税抜計算", 1, 1, 11, {0, 0, 0, 0, 0}, 2, 0, false, u"[0:しない 1:する]"},
};
// Slot 2 is the longest, at 24 rows. It ends with two one-byte switches, 税額計算 and 税抜計算, on input
// kinds 10 and 11, each with a 0/1 hint. B欄, C欄 and D欄 span 5, 3 and 4 boxes here, against 4, 4
// and 4 in slot 1.
const StdItemTable kStdTokuisakiSlot2 = {kStdTokuisakiSlot2Rows, static_cast<int>(std::size(kStdTokuisakiSlot2Rows))};
// Slot 3.
constexpr StdItemRow kStdTokuisakiSlot3Rows[] = {
    {u"得意先名", 4, 27, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"フリガナ", 1, 27, 0, {0, 0, 0, 0, 0}, 6, 0, false, u""},
    {u"営業所コード", 1, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"営業所名", 2, 27, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"取引区分", 1, 5, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"ご注文者", 1, 14, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"取引先コード", 1, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引先名", 3, 31, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"明細備考名", 1, 14, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 3 repeats the customer fields of the kind 2 first header with the same box counts and
// widths: 得意先名 (four boxes of 27), the 営業所 code and name, 取引区分, ご注文者, the 取引先 code and name, and
// 明細備考名.
const StdItemTable kStdTokuisakiSlot3 = {kStdTokuisakiSlot3Rows, static_cast<int>(std::size(kStdTokuisakiSlot3Rows))};
// Slot 4.
constexpr StdItemRow kStdTokuisakiSlot4Rows[] = {
    {u"得意先名", 3, 30, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"フリガナ", 1, 30, 0, {0, 0, 0, 0, 0}, 6, 0, false, u""},
    {u"お届先コード", 1, 8, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"お届先名", 1, 30, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"お届先住所", 2, 30, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"取引先コード", 1, 5, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引先名", 3, 38, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"メーカーコード", 1, 10, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引区分", 1, 16, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"専用伝票", 1, 15, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"定番・特売区分", 1, 15, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 4 draws on both kind 3 headers, each field at the same width as there. The name, delivery,
// 取引先 and メーカーコード rows match header 1, and 取引区分, 専用伝票 and 定番・特売区分 match header 2.
const StdItemTable kStdTokuisakiSlot4 = {kStdTokuisakiSlot4Rows, static_cast<int>(std::size(kStdTokuisakiSlot4Rows))};
// Slot 5.
constexpr StdItemRow kStdTokuisakiSlot5Rows[] = {
    {u"得意先", 2, 29, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"フリガナ", 1, 29, 0, {0, 0, 0, 0, 0}, 6, 0, false, u""},
    {u"お届先コード", 1, 9, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"お届先名", 1, 29, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"お届先住所", 2, 29, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"取引先", 3, 26, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"取引区分", 1, 3, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"分類コード", 1, 6, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"伝票区分", 1, 3, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引先コード", 1, 8, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"明細備考名", 1, 18, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
};
// Slot 5 repeats the kind 4 first-header fields other than 得意先コード1 and 2, 発注番号, the three dates
// and 伝票番号. The widths are identical, for example 得意先 at two boxes of 29 and 取引先 at three boxes of
// 26.
const StdItemTable kStdTokuisakiSlot5 = {kStdTokuisakiSlot5Rows, static_cast<int>(std::size(kStdTokuisakiSlot5Rows))};
// Slot 6.
constexpr StdItemRow kStdTokuisakiSlot6Rows[] = {
    {u"お得意先", 6, 31, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"フリガナ", 1, 31, 0, {0, 0, 0, 0, 0}, 6, 0, false, u""},
    {u"取引先", 5, 31, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"分類コードA", 1, 15, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"分類コードB", 1, 15, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
};
// Slot 6 is the shortest, at five rows. It holds the kind 5 header's お得意先 (six boxes) and 取引先
// (five boxes), both 31 bytes wide, and both 15-byte 分類コード rows, all sized as there.
const StdItemTable kStdTokuisakiSlot6 = {kStdTokuisakiSlot6Rows, static_cast<int>(std::size(kStdTokuisakiSlot6Rows))};
// Slot 7.
constexpr StdItemRow kStdTokuisakiSlot7Rows[] = {
    {u"お得意先", 1, 30, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"フリガナ", 1, 30, 0, {0, 0, 0, 0, 0}, 6, 0, false, u""},
    {u"納品場所", 4, 38, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"取引先コード", 1, 10, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引先", 3, 25, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"発注者", 1, 9, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"納品区分", 1, 5, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"発注店コード", 1, 7, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"発注店名", 1, 19, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"受領確認コード", 1, 12, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"受領確認者", 1, 12, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 7 takes several kind 6 header fields at the same sizes, with 得意先 listed as お得意先 at 30
// bytes. It also takes the footer's 受領確認コード and 受領確認者 at 12 bytes each.
const StdItemTable kStdTokuisakiSlot7 = {kStdTokuisakiSlot7Rows, static_cast<int>(std::size(kStdTokuisakiSlot7Rows))};
// Slot 8.
constexpr StdItemRow kStdTokuisakiSlot8Rows[] = {
    {u"お得意先", 6, 32, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"フリガナ", 1, 32, 0, {0, 0, 0, 0, 0}, 6, 0, false, u""},
    {u"a欄のタイトル", 1, 11, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"a欄の内容", 1, 11, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"取引先コード", 1, 10, 0, {0, 0, 0, 0, 0}, 2, 0, false, u""},
    {u"取引先", 6, 26, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"運送方法", 1, 13, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
    {u"運賃区分", 1, 7, 0, {0, 0, 0, 0, 0}, 4, 0, false, u""},
};
// Slot 8 takes the kind 7 header fields from お得意先 through 取引先, plus the footer's 運送方法 and 運賃区分.
// Each has the same box count and width as in those tables.
const StdItemTable kStdTokuisakiSlot8 = {kStdTokuisakiSlot8Rows, static_cast<int>(std::size(kStdTokuisakiSlot8Rows))};
} // namespace slipmodel
