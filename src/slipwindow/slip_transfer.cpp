// The slip on the window as records: the copy into the slip print buffer before printing, the store into a read
// slip, and the small date and number helpers that go with them. Both copies read the boxes through the field
// engine's addressing and pack the items as the slip model's item positions describe them.
#include "common/text/date_text.h"
#include "common/text/sjis_text.h"
#include "platform/datetime/date_parse.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/box_address.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/fieldengine/text_hash.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout_window.h"
#include "slipwindow/slipwindow_state.h"
#include "slipwindow/window_texts.h"

#include <array>
#include <exception>
#include <vector>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;
using platform::vb::Currency;
using slipmodel::DenpyouHeadRecord;
using slipmodel::DenpyouMeisaiRecord;
using slipmodel::ItemDefinition;
using slipmodel::ItemDefinitionList;

namespace {

constexpr int kDateFields = 5;

const ItemDefinitionList& itemList(qint32 block, qint32 kind) {
    const slipmodel::SlipModelState& s = slipmodel::state();
    return block == slipmodel::Head1    ? s.Head1ItemLists[kind]
           : block == slipmodel::Meisai ? s.MeisaiItemLists[kind]
                                        : s.Head2ItemLists[kind];
}

// The amount of a box text: its value when it reads as a number, else 0 (an amount read at once is that
// value; only text that is no amount is asked again whether it is a number at all).
Currency amountOf(const QString& text) {
    Currency amount;
    if (Currency::tryParse(text, amount))
        return amount;
    return vb::IsNumeric(text) ? Currency::parse(text) : Currency();
}

// A date box as the records keep it: eight digits yyyymmdd, or blanks when the text is no date (read as leaving the
// box reads it: a day is never made up).
QString storedDate(const QString& text) {
    QString date;
    common::readItemDate(text, date);
    return slipmodel::fixedString(date.remove(QLatin1Char('/')), 8);
}

// An entry of a per-unit array of the calculation map; an entry the map does not hold names no item.
qint16 mapEntry(const vb::Array<qint16>& entries, int n) {
    return entries.isAllocated() && n >= entries.lbound() && n <= entries.ubound() ? entries[n] : qint16(-1);
}

// Reads the window's boxes for one copy. The copies run on the current slip kind; kind 8 keys its headers in
// kind 7's boxes.
class WindowReader {
public:
    explicit WindowReader(Form1& form)
        : f_(form)
        , e_(form.fields()) {}

    qint32 kindOf(qint32 block) { return e_.Fnc_GetDenpyouBuffKind(block); }

    void boxesOf(qint32 kind, qint32 block, qint32 item, qint32 line, qint32& first, qint32& last) {
        first = 0;
        last = -1;
        if (!e_.Fnc_GetBuffNoToTextIndexNo(kind, block, item, first, last, line))
            vb::raise(vb::ErrSubscript);
    }

    QString text(qint32 kind, qint32 block, qint32 index) {
        QString s;
        bool ok = true;
        if (block == slipmodel::Head1)
            ok = e_.Fnc_GetHead1TextValue(index, s, kind);
        else if (block == slipmodel::Head2)
            ok = e_.Fnc_GetHead2TextValue(index, s, kind);
        else
            ok = e_.Fnc_GetMeisaiTextValue(index, s, kind);
        if (!ok)
            vb::raise(vb::ErrSubscript);
        return s;
    }

    // Packs one item at `p` of an item area: a numeric item as the 8-byte amount of its first box, any other
    // item as its boxes' texts, each blank padded to the byte width.
    template <std::size_t N>
    void pack(std::array<quint8, N>& area, int& p, const ItemDefinition& def, qint32 kind, qint32 block, qint32 first,
              qint32 last) {
        if (slipmodel::Fnc_IsNumericInputKind(def.InputKind)) {
            slipmodel::writePackedCurrency(area, p, amountOf(text(kind, block, first)));
            p += 8;
            return;
        }
        for (qint32 b = first; b <= last; ++b) {
            slipmodel::writePackedText(area, p, def.ByteWidth, text(kind, block, b));
            p += def.ByteWidth;
        }
    }

    // Header 1 into the record: the dates, the customer, the slip number of the check digit and the packed items.
    void copyHead1(DenpyouHeadRecord& h, int& d, int& p) {
        const qint32 K1 = kindOf(slipmodel::Head1);
        const ItemDefinitionList& list = itemList(slipmodel::Head1, K1);
        for (qint32 i = 0; i < list.Count; ++i) {
            const ItemDefinition& def = list.Items[i];
            qint32 first = 0;
            qint32 last = -1;
            boxesOf(K1, slipmodel::Head1, i, 0, first, last);
            switch (def.InputKind) {
            case 3:
                if (++d >= kDateFields)
                    vb::raise(vb::ErrSubscript);
                h.DenpyouDate[std::size_t(d)] = storedDate(text(K1, slipmodel::Head1, first));
                break;
            case 6:
                h.TokuiRecNo = f_.DispTokuiRecNo;
                break;
            case 26:
                h.CheckDigitNo = slipmodel::fixedString(vb::Trim(text(K1, slipmodel::Head1, first)), 11);
                break;
            default:
                pack(h.HeadData, p, def, K1, slipmodel::Head1, first, last);
                break;
            }
        }
    }

    // The print form type, and the sub-type option, by the record's slip kind. The print buffer takes the window's
    // print form type; a read slip of the department-store kind keeps the sub-type number itself where it names a form
    // of that slip.
    void copySubType(DenpyouHeadRecord& h, bool readSlip) {
        const qint32 kind = h.DenpyouKind;
        if (kind == 0 && readSlip) {
            QString text;
            f_.fields().Fnc_GetHead1TextValue(slipmodel::SubTypeBoxIndex, text, 0);
            const qint16 subType = slipmodel::subTypeOfText(text).value_or(0);
            h.PrintDenpyou = slipmodel::printDenpyouKindOf(subType) == 0 ? subType : qint16(0);
            return;
        }
        // The record's kind: while the kind list turns the window to another, the slip is still of this one.
        Form1LayOutWindow window(f_);
        h.PrintDenpyou = qint16(layoutfiles::printDenpyouOnWindow(window, kind).value_or(0));
        if (kind == 0)
            return;
        if (OptionArray* options = f_.optionButtons(kind)) {
            for (int i = 0; i < options->count(); ++i) {
                if ((*options)(i).value()) {
                    h.OptionIndex[0] = qint16(i);
                    break;
                }
            }
        }
    }

    // Which detail lines hold data: a box of a numeric item holds data unless it is empty or reads as 0; any
    // other box unless it is empty.
    std::vector<bool> linesWithData(int& count) {
        const qint32 KD = kindOf(slipmodel::Meisai);
        const ItemDefinitionList& list = itemList(slipmodel::Meisai, KD);
        const qint32 lines = slipmodel::meisaiGyouMaxOf(KD);
        std::vector<bool> data(std::size_t(std::max(lines, 0)), false);
        count = 0;
        // An item's boxes on line j are its boxes on the first line, j lines' width further on: each item's are
        // looked up once, when a line first needs them, and moved from line to line.
        // An empty line's boxes of one item mostly hold one and the same text (a zero written as the item
        // formats it), while the items of a line differ: the last text of each item that held no data is kept.
        struct Boxes {
            bool known = false;
            qint32 first = 0;
            qint32 last = -1;
            bool noDataKnown = false;
            QString noData;
        };
        std::vector<Boxes> itemBoxes(std::size_t(std::max(list.Count, 0)));
        for (qint32 j = 0; j < lines; ++j) {
            for (qint32 i = 0; i < list.Count && !data[std::size_t(j)]; ++i) {
                const ItemDefinition& def = list.Items[i];
                Boxes& at = itemBoxes[std::size_t(i)];
                if (!at.known) {
                    boxesOf(KD, slipmodel::Meisai, i, 0, at.first, at.last);
                    at.known = true;
                }
                qint32 first = at.first;
                qint32 last = at.last;
                if (!fieldengine::meisaiBoxesOnLine(KD, j, first, last))
                    vb::raise(vb::ErrSubscript);
                for (qint32 b = first; b <= last; ++b) {
                    const QString shown = text(KD, slipmodel::Meisai, b);
                    if (at.noDataKnown && fieldengine::sameText(shown, at.noData))
                        continue;
                    const QString t = vb::Trim(shown);
                    double value = 0;
                    if (t.isEmpty() || (slipmodel::Fnc_IsNumericInputKind(def.InputKind) &&
                                        vb::numericValue(t, value) && value == 0)) {
                        at.noData = shown;
                        at.noDataKnown = true;
                        continue;
                    }
                    data[std::size_t(j)] = true;
                    break;
                }
            }
            count += data[std::size_t(j)] ? 1 : 0;
        }
        return data;
    }

    // Detail line j into its record: the kept per-line values, then its packed items.
    void copyLine(qint32 j, DenpyouMeisaiRecord& m) {
        const qint32 KD = kindOf(slipmodel::Meisai);
        const ItemDefinitionList& list = itemList(slipmodel::Meisai, KD);
        bool hasGoods = false;
        for (qint32 i = 0; i < list.Count; ++i)
            hasGoods = hasGoods || list.Items[i].InputKind == 7;
        m = DenpyouMeisaiRecord();
        m.SyouhinRecNo = hasGoods ? f_.DispSyouhinRecNo[j] : 0;
        const qint16 flag = f_.LineFlag[j];
        if (flag < 0 || flag > 255)
            vb::raise(vb::ErrOverflow);
        m.LineFlag = quint8(flag);
        if (j + 1 > 255)
            vb::raise(vb::ErrOverflow);
        m.LineNo = quint8(j + 1);
        m.Quantity = f_.Quantity[j];
        m.QuantityCand1 = f_.QuantityCand1[j];
        m.QuantityCand2 = f_.QuantityCand2[j];
        m.QuantityCand3 = f_.QuantityCand3[j];
        m.QuantityFactor1 = f_.QuantityFactor1[j];
        m.QuantityFactor2 = f_.QuantityFactor2[j];
        m.QuantityFactor3 = f_.QuantityFactor3[j];
        m.LineTax = f_.LineTax[j];
        m.LineNetAmount = f_.LineNetAmount[j];
        int q = 0;
        for (qint32 i = 0; i < list.Count; ++i) {
            const ItemDefinition& def = list.Items[i];
            if (def.InputKind == 7)
                continue; // kept as SyouhinRecNo
            qint32 first = 0;
            qint32 last = -1;
            boxesOf(KD, slipmodel::Meisai, i, j, first, last);
            pack(m.MeisaiData, q, def, KD, slipmodel::Meisai, first, last);
        }
    }

    // Header 2 into the record: its dates, the billing date, the footer totals the calculation map names and
    // the packed items after those of header 1.
    void copyHead2(DenpyouHeadRecord& h, int& d, int& p) {
        const qint32 K2 = kindOf(slipmodel::Head2);
        const ItemDefinitionList& list = itemList(slipmodel::Head2, K2);
        for (qint32 i = 0; i < list.Count; ++i) {
            const ItemDefinition& def = list.Items[i];
            qint32 first = 0;
            qint32 last = -1;
            boxesOf(K2, slipmodel::Head2, i, 0, first, last);
            const QString t = text(K2, slipmodel::Head2, first);
            if (def.InputKind == 3) {
                if (++d >= kDateFields)
                    vb::raise(vb::ErrSubscript);
                h.DenpyouDate[std::size_t(d)] = storedDate(t);
                continue;
            }
            if (def.InputKind == 4) {
                h.Type4Date = storedDate(t);
                continue;
            }
            storeTotal(h, K2, i, amountOf(t), t);
            pack(h.HeadData, p, def, K2, slipmodel::Head2, first, last);
        }
    }

private:
    // The first entry of the kind's map that names footer item i decides where its total goes: an amount field
    // takes the value, a text field the box text without commas, cut and padded to 10.
    void storeTotal(DenpyouHeadRecord& h, qint32 K2, qint32 i, const Currency& v, const QString& t) {
        const slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[K2];
        struct Route {
            qint16 item;
            Currency* value;
            QString* text;
        };
        const auto value = [](qint16 item, Currency& field) { return Route{item, &field, nullptr}; };
        const auto text = [](qint16 item, QString& field) { return Route{item, nullptr, &field}; };
        std::array<Route, 8> routes{};
        std::size_t count = 0;
        const auto add = [&routes, &count](std::initializer_list<Route> more) {
            for (const Route& r : more)
                routes[count++] = r;
        };
        switch (K2) {
        case 0:
        case 1:
        case 2:
            add({value(mapEntry(m.TotalQtyItem, 0), h.TotalValueA[0]),
                 text(mapEntry(m.TotalCorrQtyItem, 0), h.TotalTextA[0]), value(m.CostTotalItem, h.TotalValue1),
                 text(m.CorrCostTotalItem, h.TotalText1), value(m.SellTotalItem, h.TotalValue2),
                 text(m.CorrSellTotalItem, h.TotalText2)});
            if (K2 == 1)
                add({value(m.TaxTotalItem, h.TotalValueD[0]), value(m.NetTotalItem, h.TotalValueD[1])});
            break;
        case 3:
            add({value(mapEntry(m.TotalQtyItem, 2), h.TotalValueA[2]),
                 value(mapEntry(m.TotalQtyItem, 1), h.TotalValueA[1]),
                 value(mapEntry(m.TotalQtyItem, 0), h.TotalValueA[0]), value(m.SellTotalItem, h.TotalValue2),
                 text(m.CorrSellTotalItem, h.TotalText2)});
            break;
        case 4:
            add({value(mapEntry(m.TotalQtyItem, 0), h.TotalValueA[0]),
                 value(mapEntry(m.TotalQtyProductItem, 0), h.TotalValueA[1]),
                 value(mapEntry(m.TotalDeliveredQtyItem, 0), h.TotalValueA[2]), value(m.SellTotalItem, h.TotalValue2)});
            break;
        case 5:
            add({value(mapEntry(m.TotalQtyItem, 0), h.TotalValueA[0]), value(m.CostTotalItem, h.TotalValue1),
                 value(m.SellTotalItem, h.TotalValue2)});
            break;
        case 6:
            add({value(mapEntry(m.TotalQtyItem, 0), h.TotalValueA[0]), value(m.SellTotalItem, h.TotalValue2)});
            break;
        case 7:
        case 8:
            add({value(m.NetTotalItem, h.TotalValueD[0]), value(m.TaxTotalItem, h.TotalValueD[1]),
                 value(m.SellTotalItem, h.TotalValue2)});
            break;
        default:
            break;
        }
        for (std::size_t n = 0; n < count; ++n) {
            const Route& r = routes[n];
            if (r.item == -1 || r.item != i)
                continue;
            if (r.value)
                *r.value = v;
            else
                *r.text = slipmodel::fixedString(vb::Left(QString(t).remove(QLatin1Char(',')), 10), 10);
            return;
        }
    }

    Form1& f_;
    fieldengine::FieldEngine& e_;
};

} // namespace

bool Form1::Fnc_SetTextToSaveDataBuff() {
    try {
        WindowReader w(*this);
        DenpyouHeadRecord& h = SlipPrintBuffer.Head;
        // Named while the header still tells the read file of a read slip.
        const QString slipName = printingSlipName();
        h = DenpyouHeadRecord();
        h.DenpyouKind = quint8(slipmodel::state().NowDenpyouKind);
        h.HeadFlag1 = 0;
        h.JisyaDenpyouNo = slipmodel::fixedString(vb::Trim(Text1.text()), 10);
        int d = -1;
        int p = 0;
        w.copyHead1(h, d, p);
        w.copySubType(h, false);
        int count = 0;
        const std::vector<bool> data = w.linesWithData(count);
        if (count == 0) {
            // A read slip is named by its file and place: the batch run shows no window to tell which it is.
            platform::dialogs::MsgBox(slipName.isEmpty() ? u"明細行が入力されていません。"_s
                                                         : texts::noDetailLinesIn(slipName),
                                      platform::dialogs::vbOKOnly);
            return false;
        }
        SlipPrintBuffer.Meisai.redim(0, qint32(data.size()) - 1);
        for (qint32 j = 0; j < qint32(data.size()); ++j) {
            if (data[std::size_t(j)])
                w.copyLine(j, SlipPrintBuffer.Meisai[j]);
        }
        h.MeisaiCount = count;
        w.copyHead2(h, d, p);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_SetDispDataToReadTmpBuff(qint32 LngPara_DataNo) {
    try {
        fields().keepCalcOverflowsOf(LngPara_DataNo);
        slipmodel::StoredReadSlip& kept = slipmodel::state().ReadSlipBuffer[LngPara_DataNo];
        slipmodel::ReadDenpyouRecord record = kept.record();
        const bool stored = storeWindow(record);
        kept.keep(record);
        return stored;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::storeWindow(slipmodel::ReadDenpyouRecord& r) {
    try {
        copyWindowTo(r);
        return r.MeisaiCount > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void Form1::copyWindowTo(slipmodel::ReadDenpyouRecord& r) {
    WindowReader w(*this);
    r.DenpyouKind = quint8(slipmodel::state().NowDenpyouKind);
    r.HeadFlag1 = 0;
    r.JisyaDenpyouNo = slipmodel::fixedString(vb::Trim(Text1.text()), 10);
    int d = -1;
    int p = 0;
    w.copyHead1(r, d, p);
    w.copySubType(r, true);
    // The record always takes the whole window: lines without data leave empty slots, so that a line
    // emptied on screen does not come back with the next page change.
    int count = 0;
    const std::vector<bool> data = w.linesWithData(count);
    for (DenpyouMeisaiRecord& slot : r.Meisai)
        slot = DenpyouMeisaiRecord();
    for (qint32 j = 0; j < qint32(data.size()); ++j) {
        if (!data[std::size_t(j)])
            continue;
        if (j >= slipmodel::ReadSlipMeisaiCount)
            vb::raise(vb::ErrSubscript);
        w.copyLine(j, r.Meisai[std::size_t(j)]);
    }
    r.MeisaiCount = count;
    w.copyHead2(r, d, p);
    const qint32 K2 = w.kindOf(slipmodel::Head2);
    const ui::Label* title = K2 >= 0 && K2 <= 8 ? ReadFileTitleLabel[K2] : nullptr;
    const QString tag = title ? vb::Trim(title->tag()) : QString();
    r.ReadFileNo = tag.isEmpty() ? qint16(0) : vb::CInt(tag);
}

namespace {

// Two records of the window hold the same slip: the own slip number is the page box's text, not the slip's.
bool sameSlip(slipmodel::ReadDenpyouRecord a, const slipmodel::ReadDenpyouRecord& b) {
    a.JisyaDenpyouNo = b.JisyaDenpyouNo;
    return a == b;
}

} // namespace

// Each record starts blank: storeWindow writes the fields of the kind on the window, and the rest must not differ
// by what a record held before.
void Form1::noteSlipShown() {
    shownSlip_ = slipmodel::ReadDenpyouRecord();
    storeWindow(shownSlip_);
    shownSlipNoted_ = true;
    showPartnerSource();
}

bool Form1::slipChangedSinceShown() {
    if (!shownSlipNoted_)
        return false;
    slipmodel::ReadDenpyouRecord now;
    storeWindow(now);
    return !sameSlip(now, shownSlip_);
}

Form1::KeptSlip Form1::keepSlip() {
    KeptSlip kept;
    storeWindow(kept.window);
    kept.shown = shownSlip_;
    kept.shownNoted = shownSlipNoted_;
    kept.printBuffer = SlipPrintBuffer;
    kept.dispBuffer = slipmodel::state().DispSlipBuffer;
    for (const ui::Control* c : allControls()) {
        if (c->type() == ui::ControlType::TextBox)
            kept.boxColours.emplace_back(c->foreColor(), c->backColor());
    }
    return kept;
}

bool Form1::showKeptSlip(const KeptSlip& kept) {
    bool shown = false;
    try {
        SlipPrintBuffer.Head = static_cast<const slipmodel::DenpyouHeadRecord&>(kept.window);
        SlipPrintBuffer.Meisai.redim(0, slipmodel::ReadSlipMeisaiCount - 1);
        for (int j = 0; j < slipmodel::ReadSlipMeisaiCount; ++j)
            SlipPrintBuffer.Meisai[j] = kept.window.Meisai[std::size_t(j)];
        shown = Fnc_SetDispReadData(true);
    } catch (const std::exception&) {
        shown = false;
    }
    // The buffers as they were, and the slip as it was shown: what the user had changed on it is still a change.
    SlipPrintBuffer = kept.printBuffer;
    slipmodel::state().DispSlipBuffer = kept.dispBuffer;
    shownSlip_ = kept.shown;
    shownSlipNoted_ = kept.shownNoted;
    std::size_t box = 0;
    for (ui::Control* c : allControls()) {
        if (c->type() != ui::ControlType::TextBox || box >= kept.boxColours.size())
            continue;
        c->setForeColor(kept.boxColours[box].first);
        c->setBackColor(kept.boxColours[box].second);
        ++box;
    }
    showPartnerSource();
    return shown;
}

bool Form1::storeReadSlipOfWindow(qint32 n) {
    if (!ReadSlipsEdited && slipChangedSinceShown())
        ReadSlipsEdited = true;
    return Fnc_SetDispDataToReadTmpBuff(n);
}

bool Form1::holdsUserWork() {
    return ReadSlipsEdited || slipChangedSinceShown();
}

// No is the default: the Return a clerk presses next, meaning to go on, keeps the slip.
bool Form1::mayReplaceSlip(const QString& question) {
    namespace dlg = platform::dialogs;
    return !holdsUserWork() || dlg::MsgBox(question, dlg::vbYesNo | dlg::vbDefaultButton2) == dlg::vbYes;
}

QString Form1::Fnc_AddDay(const QString& StrPara_Day, qint16 IntPara_AddDay) {
    try {
        QDateTime day;
        if (!platform::datetime::parseDate(StrPara_Day, day))
            return QString();
        return fieldengine::dateAfter(day.date(), IntPara_AddDay).value_or(u"False"_s);
    } catch (const std::exception&) {
        return u"False"_s;
    }
}

QString Form1::Fnc_GetNewDenpyouNo(qint32 LngPara_SourceNo) {
    try {
        qint64 n = LngPara_SourceNo;
        while (n - 99999999 >= 1)
            n -= 99999999;
        return vb::Format(n, u"00000000"_s);
    } catch (const std::exception&) {
        return u"False"_s;
    }
}

bool Form1::Fnc_InputNecessaryCheck(qint16& IntPara_NecessaryCheckNo, qint32& LngPara_HeadKind,
                                    qint32& LngPara_TextIndex) {
    IntPara_NecessaryCheckNo = -1;
    try {
        WindowReader w(*this);
        // A box has a value for the header check when it holds a number other than 0 (numeric items) or any
        // text (other items).
        const auto headerValue = [&w](const ItemDefinition& def, qint32 kind, qint32 block, qint32 b) {
            const QString t = w.text(kind, block, b);
            if (slipmodel::Fnc_IsNumericInputKind(def.InputKind))
                return vb::IsNumeric(t) && vb::CDbl(t) != 0;
            return !vb::Trim(t).isEmpty();
        };
        for (const qint32 block : {qint32(slipmodel::Head1), qint32(slipmodel::Head2)}) {
            if (block == slipmodel::Head2) {
                // The detail lines come between the two headers.
                const qint32 KD = w.kindOf(slipmodel::Meisai);
                const ItemDefinitionList& list = itemList(slipmodel::Meisai, KD);
                int count = 0;
                const std::vector<bool> data = w.linesWithData(count);
                for (qint32 j = 0; j < qint32(data.size()); ++j) {
                    if (!data[std::size_t(j)])
                        continue;
                    qint32 missing = -1;
                    qint32 missingBox = -1;
                    for (qint32 i = 0; i < list.Count; ++i) {
                        const ItemDefinition& def = list.Items[i];
                        if (def.InputState != 1)
                            continue;
                        qint32 first = 0;
                        qint32 last = -1;
                        w.boxesOf(KD, slipmodel::Meisai, i, j, first, last);
                        bool value = false;
                        for (qint32 b = first; b <= last && !value; ++b) {
                            const QString t = vb::Trim(w.text(KD, slipmodel::Meisai, b));
                            value = !t.isEmpty() && (!slipmodel::Fnc_IsNumericInputKind(def.InputKind) ||
                                                     !vb::IsNumeric(t) || vb::CDbl(t) != 0);
                        }
                        if (!value) {
                            missing = i;
                            missingBox = first;
                        }
                    }
                    if (missing >= 0) {
                        IntPara_NecessaryCheckNo = qint16(missing);
                        LngPara_HeadKind = slipmodel::Meisai;
                        LngPara_TextIndex = missingBox;
                        return false;
                    }
                }
            }
            const qint32 K = w.kindOf(block);
            const ItemDefinitionList& list = itemList(block, K);
            for (qint32 i = 0; i < list.Count; ++i) {
                const ItemDefinition& def = list.Items[i];
                if (def.InputState != 1)
                    continue;
                qint32 first = 0;
                qint32 last = -1;
                w.boxesOf(K, block, i, 0, first, last);
                bool value = false;
                for (qint32 b = first; b <= last && !value; ++b)
                    value = headerValue(def, K, block, b);
                if (!value) {
                    IntPara_NecessaryCheckNo = qint16(i);
                    LngPara_HeadKind = block;
                    LngPara_TextIndex = first;
                    return false;
                }
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipwindow
