#include "slipmodel/value_kinds.h"

#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

namespace slipmodel {

namespace {

// The plain text items (input kind 0) of each slip kind that hold codes, by block, as indexes into the block's item
// list; every other plain text item is free text. Columns: slip kind, header 1, detail line, footer.
struct CodeItems {
    std::span<const qint8> head1;
    std::span<const qint8> meisai;
    std::span<const qint8> head2;
};

// Kind 0: 百貨店コード, 店別, 品別番号, 税種, 取引先コード, 種別(右); 引合.
constexpr qint8 kHead1Kind0[] = {1, 2, 4, 5, 6, 18};
constexpr qint8 kMeisaiKind0[] = {10};
// Kind 1: IDコード, 百貨店コード, 店コード, 仕入形態, 品別番号, 値札, 税種, 取引先コード, BR; 商品コード, 照合.
constexpr qint8 kHead1Kind1[] = {1, 2, 3, 5, 6, 8, 9, 12, 13};
constexpr qint8 kMeisaiKind1[] = {1, 6};
// Kind 2: 得意先コード, 営業所コード, 取引区分, 注文番号, 取引先コード; 引合.
constexpr qint8 kHead1Kind2[] = {0, 2, 4, 5, 7};
constexpr qint8 kMeisaiKind2[] = {5};
// Kind 3: 得意先コード1 and 2, お届先コード, 取引先コード, メーカーコード, 仕入先伝票№, 卸伝票№; 商品コード, 共通コード,
// 引合; the two 訂正元伝票 numbers.
constexpr qint8 kHead1Kind3[] = {0, 1, 3, 6, 8, 10, 12};
constexpr qint8 kMeisaiKind3[] = {0, 2, 10};
constexpr qint8 kHead2Kind3[] = {3, 4};
// Kind 4: 得意先コード1 and 2, お届先コード, 取引区分, 発注番号, 分類コード, 伝票区分, 取引先コード; 引合.
constexpr qint8 kHead1Kind4[] = {0, 1, 3, 7, 8, 10, 11, 12};
constexpr qint8 kMeisaiKind4[] = {6};
// Kind 5: 分類コードA and B; 引合.
constexpr qint8 kHead1Kind5[] = {3, 4};
constexpr qint8 kMeisaiKind5[] = {3};
// Kind 6, the E slip: コード, 取引先コード, 請求月, 発注№, 納品区分, 発注店コード, CD(チェックデジット); 発注№, 商品コード,
// 型番, 明細チェック; 受領確認コード.
constexpr qint8 kHead1Kind6[] = {0, 3, 6, 8, 9, 10, 13};
constexpr qint8 kMeisaiKind6[] = {1, 2, 4, 8};
constexpr qint8 kHead2Kind6[] = {3};
// Kind 7: 取引先コード; 品番, サイズ; 運賃区分.
constexpr qint8 kHead1Kind7[] = {4};
constexpr qint8 kMeisaiKind7[] = {2, 3};
constexpr qint8 kHead2Kind7[] = {6};
// Kind 8 (its headers are kind 7's): 品番, サイズ① to ④.
constexpr qint8 kMeisaiKind8[] = {2, 3, 5, 7, 9};

constexpr std::array<CodeItems, 9> kCodeItems{{
    {kHead1Kind0, kMeisaiKind0, {}},
    {kHead1Kind1, kMeisaiKind1, {}},
    {kHead1Kind2, kMeisaiKind2, {}},
    {kHead1Kind3, kMeisaiKind3, kHead2Kind3},
    {kHead1Kind4, kMeisaiKind4, {}},
    {kHead1Kind5, kMeisaiKind5, {}},
    {kHead1Kind6, kMeisaiKind6, kHead2Kind6},
    {kHead1Kind7, kMeisaiKind7, kHead2Kind7},
    {kHead1Kind7, kMeisaiKind8, kHead2Kind7},
}};

} // namespace

bool isCodeItem(qint32 kind, qint32 block, qint32 item) {
    if (kind < 0 || kind >= qint32(kCodeItems.size()))
        return false;
    const CodeItems& codes = kCodeItems[std::size_t(kind)];
    const std::span<const qint8> list = block == Head1 ? codes.head1 : block == Meisai ? codes.meisai : codes.head2;
    return std::find(list.begin(), list.end(), item) != list.end();
}

ValueKind valueKindOf(qint32 kind, qint32 block, qint32 item, const ItemDefinition& definition) {
    switch (definition.InputKind) {
    case 0:
        return isCodeItem(kind, block, item) ? ValueKind::Code : ValueKind::FreeText;
    case 1:
    case 2:
    case 8:
    case 13:
    case 14:
    case 15:
        // The numbers that leaving the box formats or reads as numbers.
        return ValueKind::Number;
    case 3:
    case 4:
        return ValueKind::Date;
    default:
        // Numbers and marks that leaving the box leaves as they are: the slip number with its check digit, the
        // customer and goods numbers of the masters, the ordered and corrected quantities.
        return ValueKind::Code;
    }
}

} // namespace slipmodel
