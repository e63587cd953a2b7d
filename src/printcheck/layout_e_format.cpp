#include "printcheck/layout_check.h"

// The E-format form (print form type 12, slip kind 6): the rows of its slip printer, in its order, each with
// the sample of the item's greatest printed width. Print items: header-1 item i + 1, detail item i + 15,
// footer item i + 25, own slip number 0.
namespace printcheck {

namespace {

constexpr Part H1 = Part::Head1;
constexpr Part D = Part::Detail;
constexpr Part F = Part::Footer;

constexpr std::array ShipYear{StyleSample{0, u"99", 54.5f, 2}, StyleSample{1, u"ee", 54.5f, 2},
                              StyleSample{AnyOtherStyle, u"gee", 53.5f, 3}};
constexpr std::array BillingDate{StyleSample{0, u"9999/99/99"}, StyleSample{1, u"ee/MM/DD"},
                                 StyleSample{AnyOtherStyle, u"gee/MM/DD"}};

constexpr const char16_t* DeliveryPlace = u"N------------------------------------N";
constexpr const char16_t* Partner = u"T-----------------------T";
constexpr const char16_t* Remarks = u"T------------------------------------------T";

constexpr CheckRow Above[] = {
    row(H1, 1, u"T----------------------------T").at(11, 1.2f), // 得意先
    row(H1, 7, u"H-------H").at(71, 1.2f),                      // 発注者
    ownSlipNo(Place::Head).at(6, 2.2f),
    row(H1, 12, u"9--------9").at(80, 2.2f), // 伝票番号
    row(H1, 13, u"999").at(90, 2.2f),        // CD(チェックデジット)
    ownSlipNo(Place::Head).at(6, 3.2f),
    row(H1, 0, u"12345678").at(18, 3.2f),              // コード
    row(H1, 8, u"123456789").at(71, 3.2f),             // 発注№
    row(H1, 2, DeliveryPlace).at(13, 4.2f),            // 納品場所
    row(H1, 4, u"").at(54.5f, 4.7f).byStyle(ShipYear), // 出荷日
    row(H1, 4, u"99").at(57.5f, 4.7f).padded(2),
    row(H1, 4, u"99").at(60.5f, 4.7f).padded(2),
    row(H1, 2, DeliveryPlace).at(13, 5.2f),
    row(H1, 5, Partner).at(68, 5.2f), // 取引先
    row(H1, 2, DeliveryPlace).at(13, 6.2f),
    row(H1, 5, Partner).at(68, 6.2f),
    row(H1, 2, DeliveryPlace).at(13, 7.2f),
    row(H1, 3, u"C--------C").at(53.5f, 7.2f), // 取引先コード
    row(H1, 6, u"999").at(63.5f, 7.2f),        // 請求月
    row(H1, 5, Partner).at(68, 7.2f),
    row(F, 5, u"").at(83, 8.2f).byStyle(BillingDate), // 請求日
};

// Detail line n: its first row at 10.2 + 2n, its second at 11.2 + 2n.
constexpr CheckRow Detail[] = {
    row(D, 0, u"12345678").at(12, 10.2f),                  // 商品№
    row(D, 1, u"9------9").at(12, 10.2f),                  // 発注№
    row(D, 2, u"9-----------9").at(20, 10.2f),             // 商品コード
    row(D, 3, u"H-----------------------H").at(33, 10.2f), // 商品名
    row(D, 8, u"99").at(82, 10.2f),                        // 明細チェック
    row(D, 9, u"B-------B").at(84, 10.2f),                 // 明細摘要
    row(D, 1, u"9------9").at(12, 11.2f),
    row(D, 2, u"9-----------9").at(20, 11.2f),
    row(D, 4, u"K-----------------------K").at(33, 11.2f),            // 型番
    row(D, 5, u"123456").at(57, 11.2f).padded(6).zeroFlag(),          // 数量
    row(D, 6, u"123456789.12").at(63, 11.2f).padded(9, 2).zeroFlag(), // 単価
    row(D, 7, u"1234567890").at(72, 11.2f).padded(10).zeroFlag(),     // 金額
    row(D, 8, u"99").at(82, 11.2f),
    row(D, 9, u"B-------B").at(84, 11.2f),
};

constexpr CheckRow Below[] = {
    row(H1, 9, u"K---K").at(14, 22.7f),                           // 納品区分
    row(H1, 10, u"C-----C").at(22, 22.7f),                        // 発注店コード
    row(H1, 11, u"T-----------------T").at(32, 22.7f),            // 発注店名
    row(F, 1, u"123456").at(57, 23.2f).padded(6).zeroFlag(),      // 合計数量
    row(F, 2, u"1234567890").at(72, 23.2f).padded(10).zeroFlag(), // 合計金額
    row(F, 0, Remarks).at(13, 24.2f),                             // 摘要
    row(F, 0, Remarks).at(13, 25.2f),
    row(F, 3, u"J----------J").at(70, 25.2f), // 受領確認コード
    ownSlipNo(Place::Foot).at(6, 26.2f),
    row(F, 0, Remarks).at(13, 26.2f),
    ownSlipNo(Place::Foot).at(6, 27.2f),
    row(F, 0, Remarks).at(13, 27.2f),
    row(F, 4, u"J----------J").at(70, 27.2f), // 受領確認者
    row(F, 0, Remarks).at(13, 28.2f),
};

constexpr CheckLayout makeLayout() {
    CheckLayout layout;
    layout.kind = 6;
    layout.above = Above;
    layout.detail = Detail;
    layout.below = Below;
    layout.detailLines = 6;
    return layout;
}

constexpr CheckLayout Layout = makeLayout();

} // namespace

const CheckLayout& eFormatLayout() {
    return Layout;
}

bool Fnc_CheckDenpyouData_12(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern) {
    return runLayoutCheck(Layout, lngPara_PrintDenpyou, strPara_Message, intPara_PrinterPattern);
}

} // namespace printcheck
