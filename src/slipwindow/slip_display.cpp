// Showing the slip of the print buffer on the window: the inverse of the window's copy into the records, the
// read-file labels and the move to the first item.
#include "common/master_records.h"
#include "common/number_format.h"
#include "common/text/date_text.h"
#include "common/text/sjis_text.h"
#include "platform/fs/paths.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/layout_tables.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/text_hash.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"
#include "slipwindow/window_texts.h"

#include <exception>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;
using platform::vb::Currency;
using slipmodel::ItemDefinition;
using slipmodel::ItemDefinitionList;

namespace {

// Any block other than Head1 or Meisai takes the Head2 list.
const ItemDefinitionList& itemList(qint32 block, qint32 kind) {
    const slipmodel::SlipModelState& s = slipmodel::state();
    return block == slipmodel::Head1    ? s.Head1ItemLists[kind]
           : block == slipmodel::Meisai ? s.MeisaiItemLists[kind]
                                        : s.Head2ItemLists[kind];
}

// A number (its plain text or the amount itself) as the item's format shows it in `width` characters.
template <class Number>
QString formatted(const Number& number, int width, const ItemDefinition& def) {
    QString out;
    // The item's param(2) is passed as the decimals and param(1) as the comma setting, the same
    // two values that key formattedAmount's cache.
    common::Fnc_FormatNumber(number, qint16(width), def.param(2), def.param(1), 5, u"0"_s, 1, out);
    return out;
}

// An amount formatted as formatted() gives it, kept by amount and format: a shown slip holds mostly the same few
// amounts (the zeros of its empty lines, its totals) in the same few formats, and each read slip shown formats
// them all again.
QString formattedAmount(const Currency& value, int width, const ItemDefinition& def) {
    struct Format {
        qint64 raw = 0;
        int width = 0;
        qint16 decimals = 0;
        qint16 comma = 0;
        bool operator==(const Format&) const = default;
    };
    static fieldengine::KeptTexts<Format, 64> kept;
    // The key holds every input that formatted() reads for an amount apart from def itself: the
    // raw amount, the width, the decimals and the comma setting.
    const Format key{value.raw(), width, def.param(2), def.param(1)};
    // Equal keys always give equal hashes. Example: raw 0, width 14, decimals 2, comma 1 give 0 +
    // 98 + 6 + 1 = 105.
    const auto hash = static_cast<std::size_t>(key.raw) * 31 + std::size_t(width) * 7 +
                      std::size_t(quint16(key.decimals)) * 3 + std::size_t(quint16(key.comma));
    return kept.get(key, hash, [&] { return formatted(value, width, def); });
}

// The text a box shows for a stored amount (formatted from the amount itself, which is what formatting its plain
// text would read back).
QString amountText(const Currency& value, const ItemDefinition& def, qint32 block) {
    // Input kind 1 is formatted at the item's own byte width and keeps its padding.
    if (def.InputKind == 1)
        return formattedAmount(value, def.ByteWidth, def);
    // Outside Head1, an item with decimals is formatted 14 wide and trimmed; any other amount is
    // shown as plain decimal text.
    if (block != slipmodel::Head1 && def.param(2) != 0)
        return vb::Trim(formattedAmount(value, 14, def));
    return common::plainDecimalText(value);
}

// The text a box shows for a stored text piece.
QString storedText(const QString& text, const ItemDefinition& def) {
    // Kind 8 text is reformatted only when it reads as a number; anything else is shown as stored.
    if (def.InputKind == 8 && vb::IsNumeric(text))
        return formatted(text, def.ByteWidth, def);
    return text;
}

QString shownDate(const QString& stored) {
    QString date;
    // The stored date is trimmed on both sides before conversion; the converted text is what the
    // box shows.
    common::Fnc_ConvDateStr(common::Fnc_StrNullCut(stored, common::TrimBoth), date, common::ConvDateDate);
    return date;
}

} // namespace

bool Form1::Fnc_SetDispReadData(bool BlnPara_MaisaiAll) {
    try {
        slipmodel::DenpyouHeadRecord& h = SlipPrintBuffer.Head;
        const qint32 K = h.DenpyouKind;
        // Selects the list entry whose item data equals the slip's kind without firing the change
        // event; if no entry matches, the selection stays as it was.
        for (int i = 0; i < Cmb_DenpyouKind.listCount(); ++i) {
            if (Cmb_DenpyouKind.itemData(i) == K) {
                slipmodel::Fnc_SetListIndexNoEvent(Cmb_DenpyouKind, qint16(i));
                break;
            }
        }
        fieldengine::FieldEngine& e = fields();
        const qint32 HK = headerKindOf(K);
        // Read positions shared by both header blocks: `p` is the byte offset into HeadData and
        // `d` the next DenpyouDate entry. Head2 goes on from where Head1 stopped, so Head1 must be
        // shown first.
        int p = 0;
        int d = 0;

        // A header block: dates, customer, check-digit slip number and the packed items, each into its boxes.
        const auto showHeader = [&](qint32 block) {
            const ItemDefinitionList& list = itemList(block, HK);
            const auto set = [&](qint32 index, const QString& text) {
                if (block == slipmodel::Head1)
                    e.Fnc_SetHead1Text(index, text, -1, false, false);
                else
                    e.Fnc_SetHead2Text(index, text, -1, false, false);
            };
            for (qint32 i = 0; i < list.Count; ++i) {
                const ItemDefinition& def = list.Items[i];
                qint32 first = 0;
                qint32 last = -1;
                // An item with no boxes raises the subscript error, and the outer catch turns it
                // into a false result.
                if (!e.Fnc_GetBuffNoToTextIndexNo(HK, block, i, first, last, 0))
                    vb::raise(vb::ErrSubscript);
                // Kind 3 dates, and kind 4 dates in Head1, take the next entry of DenpyouDate in
                // order; a kind 4 date in Head2 comes from Type4Date.
                if (def.InputKind == 3 || (def.InputKind == 4 && block == slipmodel::Head1)) {
                    if (d >= int(h.DenpyouDate.size()))
                        vb::raise(vb::ErrSubscript);
                    set(first, shownDate(h.DenpyouDate[std::size_t(d)]));
                    ++d;
                } else if (def.InputKind == 4) {
                    set(first, shownDate(h.Type4Date));
                } else if (def.InputKind == 6) {
                    // Reads the customer record into the display records; only the Head1 customer
                    // sets DispTokuiRecNo.
                    common::Fnc_ReadTokuisakiAll(h.TokuiRecNo, DispTokuiRecord, DispTokuiExRecords);
                    set(first, common::Fnc_StrNullCut(DispTokuiRecord.TokuiCode, common::TrimBoth));
                    if (block == slipmodel::Head1)
                        DispTokuiRecNo = h.TokuiRecNo;
                } else if (def.InputKind == 26) {
                    set(first, common::Fnc_StrNullCut(h.CheckDigitNo, common::TrimBoth));
                } else if (slipmodel::Fnc_IsNumericInputKind(def.InputKind)) {
                    set(first, amountText(slipmodel::readPackedCurrency(h.HeadData, p), def, block));
                    // Each numeric item takes 8 bytes of packed data; text items take ByteWidth
                    // bytes for each of their boxes.
                    p += 8;
                } else {
                    for (qint32 b = first; b <= last; ++b) {
                        set(b, storedText(vb::RTrim(slipmodel::readPackedText(h.HeadData, p, def.ByteWidth)), def));
                        p += def.ByteWidth;
                    }
                }
            }
        };

        showHeader(slipmodel::Head1);

        if (OptionArray* options = optionButtons(K)) {
            // An out-of-range option index is set back to 0 in the buffer itself before its button
            // is chosen.
            if (h.OptionIndex[0] < 0 || h.OptionIndex[0] > options->ubound())
                h.OptionIndex[0] = 0;
            (*options)(h.OptionIndex[0]).setValue(true);
        }

        resetLineValues(K);
        const qint32 lines = slipmodel::meisaiGyouMaxOf(K);
        // Trims the buffer's line count to the kind's maximum. With BlnPara_MaisaiAll every line
        // is rewritten, the ones past the count included.
        if (h.MeisaiCount > lines)
            h.MeisaiCount = lines;
        const qint32 shown = BlnPara_MaisaiAll ? lines : h.MeisaiCount;
        const ItemDefinitionList& detail = itemList(slipmodel::Meisai, K);
        for (qint32 j = 0; j < shown; ++j) {
            const slipmodel::DenpyouMeisaiRecord& m = SlipPrintBuffer.Meisai[j];
            // Each detail line unpacks its own MeisaiData from offset 0, by the same rules as the
            // header blocks.
            int q = 0;
            for (qint32 i = 0; i < detail.Count; ++i) {
                const ItemDefinition& def = detail.Items[i];
                qint32 first = 0;
                qint32 last = -1;
                if (!e.Fnc_GetBuffNoToTextIndexNo(K, slipmodel::Meisai, i, first, last, j))
                    vb::raise(vb::ErrSubscript);
                if (def.InputKind == 7) {
                    // The goods record number is kept for each line; the box shows the goods code
                    // read from that record.
                    DispSyouhinRecNo[j] = m.SyouhinRecNo;
                    common::Fnc_ReadSyouhin(m.SyouhinRecNo, DispGoodsRecord, DispGoodsExRecords);
                    e.Fnc_SetMeisaiText(first, common::Fnc_StrNullCut(DispGoodsRecord.GoodsCode, common::TrimBoth), -1,
                                        false, false);
                } else if (slipmodel::Fnc_IsNumericInputKind(def.InputKind)) {
                    e.Fnc_SetMeisaiText(
                        first, amountText(slipmodel::readPackedCurrency(m.MeisaiData, q), def, slipmodel::Meisai), -1,
                        false, false);
                    q += 8;
                } else {
                    for (qint32 b = first; b <= last; ++b) {
                        e.Fnc_SetMeisaiText(
                            b, storedText(vb::RTrim(slipmodel::readPackedText(m.MeisaiData, q, def.ByteWidth)), def),
                            -1, false, false);
                        q += def.ByteWidth;
                    }
                }
            }
            // The line's hidden values are copied alongside its boxes, so a shown line carries the
            // same figures as the buffer.
            LineFlag[j] = m.LineFlag;
            LineTax[j] = m.LineTax;
            LineNetAmount[j] = m.LineNetAmount;
            Quantity[j] = m.Quantity;
            QuantityCand1[j] = m.QuantityCand1;
            QuantityCand2[j] = m.QuantityCand2;
            QuantityCand3[j] = m.QuantityCand3;
            QuantityFactor1[j] = m.QuantityFactor1;
            QuantityFactor2[j] = m.QuantityFactor2;
            QuantityFactor3[j] = m.QuantityFactor3;
        }

        showHeader(slipmodel::Head2);
        // The slip's result is the result of showing its read-file labels.
        return Fnc_SetReadFileInfo(h.ReadFileNo);
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_SetReadFileInfo(qint16 IntPara_ReadFileNo) {
    try {
        QString title;
        QString name;
        if (IntPara_ReadFileNo != 0) {
            // ReadFileNo counts from 1 into ReadFileNameList; 0 means no read file, and anything
            // past the list raises the subscript error.
            if (IntPara_ReadFileNo < 1 || IntPara_ReadFileNo > ReadFileNameList.size())
                vb::raise(vb::ErrSubscript);
            const QString path = ReadFileNameList.at(IntPara_ReadFileNo - 1);
            name = platform::fs::fileName(path);
            // A path that ends in its folder shows the folder.
            if (vb::Trim(name).isEmpty())
                name = platform::fs::folderPart(path);
            title = texts::readFileTitle(IntPara_ReadFileNo);
        }
        // The labels that change belong to the header kind of the current slip kind.
        const qint32 hk = headerKindOf(slipmodel::state().NowDenpyouKind);
        ui::Label& titleLabel = objectOf(ReadFileTitleLabel[hk]);
        ui::Label& nameLabel = objectOf(ReadFileNameLabel[hk]);
        // With number 0 both labels are hidden and given empty captions; the title label's tag
        // always records the number.
        const bool shown = IntPara_ReadFileNo != 0;
        titleLabel.setVisible(shown);
        titleLabel.setCaption(title);
        titleLabel.setTag(QString::number(IntPara_ReadFileNo));
        nameLabel.setVisible(shown);
        nameLabel.setCaption(name);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Form1::showPartnerSource() {
    // The batch run shows no window: nothing to say, and nothing for its slips to pay for.
    if (platform::ui::app().isWindowless())
        return;
    const slipmodel::SlipModelState& s = slipmodel::state();
    const int kind = DispDenpyouKind;
    // Kinds outside 0 to 8 get no frame, so no boxes are looked up and every partner label ends up
    // hidden.
    const int frame = kind >= 0 && kind <= 8 ? headerKindOf(kind) : -1;
    bool shown = false;
    try {
        const slipprinters::LayoutTable* layout = slipprinters::layoutOfType(s.DispPrintDenpyou);
        TextArray* boxes = frame >= 0 ? head1Boxes(kind) : nullptr;
        qint32 first = -1;
        qint32 last = -1;
        // The label is placed only when partner priority is 0, the layout prints partner lines,
        // and the partner item maps to a valid range of Head1 boxes.
        if (s.LayOutHeader.TorihikisakiPriority == 0 && layout && layout->partnerLines > 0 && boxes &&
            fields().Fnc_GetBuffNoToTextIndexNo(kind, slipmodel::Head1, layout->partnerItem, first, last, 0) &&
            first >= 0 && last >= first && last < boxes->count()) {
            qint32 block = 0;
            qint32 serial = 0;
            qint32 label = -1;
            qint32 column = -1;
            // The tag of the item's first box gives the index of its title label.
            slipmodel::Fnc_GetItemFromTag(qint16(first), block, kind, (*boxes)(first).tag(), serial, label, column);
            LabelArray& titles = *head1Labels(kind);
            if (label >= 0 && label < titles.count() && (*boxes)(first).visible()) {
                const ui::Label& title = titles(label);
                const ui::TextBox& top = (*boxes)(first);
                const ui::TextBox& bottom = (*boxes)(last);
                // The label fills the space below the title, left of the boxes, down to the bottom
                // of the last box. Example: title top 300, height 240, left 120; first box left
                // 1500; last box top 900, height 285. This gives y 540, width 1320 and height 645,
                // which is at least 240, so it is shown.
                const double y = title.top() + title.height();
                const double width = top.left() - title.left() - 60;
                const double height = bottom.top() + bottom.height() - y;
                // Room for it: the rows of the item's boxes below its title.
                if (width > 0 && height >= title.height()) {
                    Lbl_PartnerSource(frame).move(title.left(), y, width, height);
                    Lbl_PartnerSource(frame).setFont(title.font());
                    shown = true;
                }
            }
        }
    } catch (const std::exception&) {
        // Any failure hides the label rather than leaving one half placed.
        shown = false;
    }
    // At most one partner label is visible: the one for the current header frame.
    for (int k = 0; k < Lbl_PartnerSource.count(); ++k)
        Lbl_PartnerSource(k).setVisible(shown && k == frame);
}

bool Form1::Fnc_TxtHead1_Top_SetFocus() {
    // The call with true always runs, even when focusing fails. The result is false when either
    // that call or the focus fails; the result of the call with false is ignored.
    Fnc_MoveTxt_CustomerSelect(false);
    bool ok = false;
    try {
        const int selected = Cmb_DenpyouKind.listIndex();
        ok = selected >= 0 && Fnc_SetFocusFirstItem(Cmb_DenpyouKind.itemData(selected));
    } catch (const std::exception&) {
        ok = false;
    }
    return Fnc_MoveTxt_CustomerSelect(true) && ok;
}

} // namespace slipwindow
