// The control tables of the slip window: the numbered frames and entry boxes of the enabled slip kinds, the
// per-kind box arrays and last indexes, the input-order tables, the size records, and the stacking of the frames.
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <exception>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

// Room for the frames of all enabled kinds. Both tables are sized to their room first and trimmed
// to the real count once every control is registered.
constexpr int kFrameRoom = 200;
constexpr int kTextRoom = 1500;

// Zero-padded four-digit form used inside control tags, e.g. 7 gives "0007" and 42 gives "0042".
QString fourDigits(qint32 n) {
    return vb::Format(static_cast<int>(n), u"0000"_s);
}

// The tag of a registered frame as its number.
qint32 frameNumberOf(const ui::Frame& frame) {
    // The frame's tag is set to its slot in CtrlFrameTable when the frame is registered, so the
    // number read back here is that slot.
    return vb::CLng(frame.tag());
}

// The input order of one block: entry p-1 holds the item at input position p, the last entry -1.
void buildInputOrder(const slipmodel::ItemDefinitionList& list, vb::Array<qint16>& order, vb::Array<bool>& flag,
                     bool swapFirstTwo) {
    const qint32 count = list.Count;
    vb::Array<qint16> o;
    vb::Array<bool> f;
    // Both arrays run from -1 to count-1, one slot more than there are items. With count 3 they
    // span -1..2, and slot 2 is then overwritten with the -1 end marker.
    o.redim(-1, count - 1);
    f.redim(-1, count - 1);
    for (qint32 i = 0; i < count; ++i) {
        const slipmodel::ItemDefinition& item = list.Items[i];
        // An input position outside the list is damage: the subscript check stops the build here.
        o[item.EntryOrder - 1] = static_cast<qint16>(i);
        f[item.EntryOrder] = item.EntryOrderFlag != 0;
    }
    o[count - 1] = -1;
    if (swapFirstTwo) {
        // Kind 6 is keyed from the customer name (item 1) to its code (item 0), then on with item 2.
        o[0] = 2;
        o[1] = 0;
        std::swap(f[0], f[1]);
    }
    // The results are built in locals and copied out only after the loop. An out-of-range input
    // position throws before this point, so the caller's tables keep their earlier contents.
    order = o;
    flag = f;
}

} // namespace

// With false, every table pointer is set to null and the counts stay as they are. With true,
// frames and boxes are registered, tagged and sized, and the input orders are built. Any failure
// makes the call return false.
bool Form1::Fnc_SetCtrlObject(bool BlnPara_Set) {
    try {
        if (!BlnPara_Set) {
            for (qint32 i = 0; i < CtrlFrameCount; ++i)
                CtrlFrameTable[i] = nullptr;
            for (qint32 i = 0; i < CtrlTextCount; ++i)
                CtrlTextTable[i] = nullptr;
            for (int k = 0; k <= 8; ++k) {
                Head1TextArray[k] = MeisaiTextArray[k] = Head2TextArray[k] = nullptr;
                Head1LastText[k] = MeisaiLastText[k] = nullptr;
                ReadFileTitleLabel[k] = ReadFileNameLabel[k] = nullptr;
            }
            return true;
        }

        // Sets the per-kind line counts before any frame or box of a kind is registered.
        slipmodel::Fnc_SetMeisaiGyouMax();
        State& st = state();

        CtrlFrameTable.redim(0, kFrameRoom);
        CtrlFrameCount = 0;
        // Frames are registered in a fixed order: the header frames, the title frames, the data
        // frames, the line frames of each enabled kind, and then the footer frames.
        Fnc_SetCtrlObjectSub_FrameSet(Frm_Head1, true);
        Fnc_SetCtrlObjectSub_FrameSet(Frm_MeisaiTitle, true);
        Fnc_SetCtrlObjectSub_FrameSet(Frm_MeisaiData, true);
        for (int k = 0; k <= 8; ++k) {
            if (slipmodel::isDenpyouKindEnabled(k))
                Fnc_SetCtrlObjectSub_FrameSet(*lineFrames(k), false);
        }
        Fnc_SetCtrlObjectSub_FrameSet(Frm_Head2, true);
        CtrlFrameTable.redimPreserve(0, CtrlFrameCount - 1);
        // Indexed by frame number, which runs from 0 to CtrlFrameCount-1. The extra top slot
        // leaves one more than needed.
        FrameSourceHeight.redim(0, CtrlFrameCount);

        CtrlTextCount = 0;
        CtrlTextTable.redim(0, kTextRoom);
        for (int k = 0; k <= 7; ++k) {
            if (!slipmodel::isDenpyouKindEnabled(k))
                continue;
            TextArray& head1 = *head1Boxes(k);
            TextArray& meisai = *meisaiBoxes(k);
            TextArray& head2 = *head2Boxes(k);
            // Header and footer boxes are tagged with the number of their block's frame. Detail
            // boxes get the number of their own line frame inside the sub-method.
            Fnc_SetCtrlObjectSub_TextSet(head1, k, fourDigits(frameNumberOf(Frm_Head1(k))), 0);
            // The last index was raised to the highest box index by the call just above, so this
            // points at the box with the highest index in the block.
            Head1LastText[k] = &head1(Head1LastIndex[k]);
            Fnc_SetCtrlObjectSub_TextSet(meisai, k, QString(), 1);
            MeisaiLastText[k] = &meisai(MeisaiLastIndex[k]);
            Fnc_SetCtrlObjectSub_TextSet(head2, k, fourDigits(frameNumberOf(Frm_Head2(k))), 2);
            Head1TextArray[k] = &head1;
            MeisaiTextArray[k] = &meisai;
            Head2TextArray[k] = &head2;
            Head1LabelLastIndex[k] = static_cast<qint16>(head1Labels(k)->ubound());
            MeisaiTitleLabelLastIndex[k] = static_cast<qint16>(titleLabels(k)->ubound());
            Head2LabelLastIndex[k] = static_cast<qint16>(head2Labels(k)->ubound());
            // The two highest-numbered footer labels serve as the read-file title (next to last)
            // and the read-file name (last).
            ReadFileTitleLabel[k] = &(*head2Labels(k))(Head2LabelLastIndex[k] - 1);
            ReadFileNameLabel[k] = &(*head2Labels(k))(Head2LabelLastIndex[k]);
        }
        if (slipmodel::isDenpyouKindEnabled(8)) {
            // Kind 8 keys its headers in kind 7's boxes, which are numbered with kind 7 only.
            Head1LastIndex[8] = Head1LastIndex[7];
            Head1LastText[8] = &Txt_Head1_7(Head1LastIndex[8]);
            Fnc_SetCtrlObjectSub_TextSet(Txt_MeisaiData8, 8, QString(), 1);
            MeisaiLastText[8] = &Txt_MeisaiData8(MeisaiLastIndex[8]);
            Head2LastIndex[8] = Head2LastIndex[7];
            Head1TextArray[8] = &Txt_Head1_7;
            MeisaiTextArray[8] = &Txt_MeisaiData8;
            Head2TextArray[8] = &Txt_Head2_7;
            Head1LabelLastIndex[8] = Head1LabelLastIndex[7];
            MeisaiTitleLabelLastIndex[8] = static_cast<qint16>(Lbl_M_Title8.ubound());
            Head2LabelLastIndex[8] = Head2LabelLastIndex[7];
        }
        // The page box comes last, so that the focus look treats it like an entry box.
        CtrlTextTable[CtrlTextCount] = &Text1;
        // The page box tag is its serial followed by -1 for frame and block, e.g. "0317|-1|-1|"
        // when 317 boxes come before it.
        Text1.setTag(fourDigits(CtrlTextCount) + u"|-1|-1|"_s);
        ++CtrlTextCount;

        // The size records and the saved focus values are indexed by box serial, so they get
        // exactly one slot for each registered box.
        CtrlTextTable.redimPreserve(0, CtrlTextCount - 1);
        TextSourceWidth.redim(0, CtrlTextCount - 1);
        TextSourceHeight.redim(0, CtrlTextCount - 1);
        TextSourceFontSize.redim(0, CtrlTextCount - 1);
        TextSourceTop.redim(0, CtrlTextCount - 1);
        TextSourceLeft.redim(0, CtrlTextCount - 1);
        st.GotFocusTextValue.redim(0, CtrlTextCount - 1);

        const slipmodel::SlipModelState& model = slipmodel::state();
        for (int k = 0; k <= 8; ++k) {
            if (!slipmodel::isDenpyouKindEnabled(k))
                continue;
            if (k <= 7)
                buildInputOrder(model.Head1ItemLists[k], st.Head1InputOrder[k], st.Head1InputOrderFlag[k], k == 6);
            buildInputOrder(model.MeisaiItemLists[k], st.MeisaiInputOrder[k], st.MeisaiInputOrderFlag[k], false);
            if (k <= 7)
                buildInputOrder(model.Head2ItemLists[k], st.Head2InputOrder[k], st.Head2InputOrderFlag[k], false);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// When the check flag is set, the frame's own index is taken as its slip kind, and frames of
// disabled kinds are skipped. Line frames pass false because their caller has already checked the
// kind.
bool Form1::Fnc_SetCtrlObjectSub_FrameSet(FrameArray& FramPara_Frame, bool BlnPara_UseCheckAndSet) {
    try {
        for (const auto& frame : FramPara_Frame) {
            if (BlnPara_UseCheckAndSet && !slipmodel::isDenpyouKindEnabled(frame->index()))
                continue;
            CtrlFrameTable[CtrlFrameCount] = frame.get();
            frame->setTag(QString::number(CtrlFrameCount));
            ++CtrlFrameCount;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_SetCtrlObjectSub_TextSet(TextArray& TxtPara_Text, qint32 LngPara_HeadIndex,
                                         const QString& StrPara_FrameNo, qint32 LngPara_HeadKind) {
    try {
        // A block value of 0 selects the header indexes, 1 the detail indexes, and any other value
        // the footer indexes.
        vb::Array<qint16>& last = LngPara_HeadKind == 0   ? Head1LastIndex
                                  : LngPara_HeadKind == 1 ? MeisaiLastIndex
                                                          : Head2LastIndex;
        const qint32 perLine = slipmodel::meisaiFieldsPerLine(LngPara_HeadIndex);
        FrameArray* lines = lineFrames(LngPara_HeadIndex);
        for (const auto& box : TxtPara_Text) {
            CtrlTextTable[CtrlTextCount] = box.get();
            const QString serial = fourDigits(CtrlTextCount);
            QString frame = StrPara_FrameNo;
            if (LngPara_HeadKind == 1) {
                // Guards the division below. Without line frames or a positive line width, no
                // detail box can be placed on a line.
                if (!lines || perLine <= 0)
                    vb::raise(vb::ErrSubscript);
                frame = fourDigits(frameNumberOf((*lines)(box->index() / perLine)));
            }
            // The tag has the form serial|frame|block|, e.g. "0042|0017|1|". The size records and
            // the focus look read the serial from its first section.
            box->setTag(serial + u'|' + frame + u'|' + QString::number(LngPara_HeadKind) + u'|');
            // The last index only ever rises here, so it ends as the highest box index in the
            // array.
            if (box->index() > last[LngPara_HeadIndex])
                last[LngPara_HeadIndex] = static_cast<qint16>(box->index());
            ++CtrlTextCount;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Must run after the tables and tags are set. It records each control's designed size, keyed by
// the number in its tag.
bool Form1::Fnc_GetSourceSize() {
    try {
        for (qint32 i = 0; i < CtrlFrameCount; ++i) {
            ui::Frame& frame = objectOf(CtrlFrameTable[i]);
            FrameSourceHeight[frameNumberOf(frame)] = frame.height();
        }
        for (qint32 j = 0; j < CtrlTextCount; ++j) {
            ui::TextBox& box = objectOf(CtrlTextTable[j]);
            // The appended separators make sure the first section exists even for a short tag
            // before it is read as the serial.
            const qint32 s = vb::CLng((box.tag() + u"|||"_s).section(u'|', 0, 0));
            TextSourceWidth[s] = box.width();
            TextSourceHeight[s] = box.height();
            TextSourceTop[s] = box.top();
            TextSourceLeft[s] = box.left();
            TextSourceFontSize[s] = box.fontSize();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_SetCtrlHeight() {
    try {
        // The stacking is done only once per window.
        if (CtrlHeightDoneFlag)
            return true;
        auto bottomOf = [](const ui::Control& c) { return ui::wholeTwips(c.exactTop() + c.exactHeight()); };
        Frm1.setTop(0);
        Frm1.setLeft(0);
        Frm1.setWidth(scaleWidth());
        // Every kind's header starts at the same height below the top frame. Only one kind's
        // frames are visible at a time, so the kinds' frames share the same place.
        const int y = Frm1.height();
        for (int i = 0; i < Cmb_DenpyouKind.listCount(); ++i) {
            const int k = Cmb_DenpyouKind.itemData(i);
            int y1 = 0;
            if (k == 8) {
                // Kind 8 has no header frames of its own. Its title goes under kind 7's header as
                // that header stands when kind 8's turn in the list comes.
                y1 = bottomOf(Frm_Head1(7));
            } else {
                Frm_Head1(k).setTop(y);
                Frm_Head1(k).setLeft(0);
                y1 = bottomOf(Frm_Head1(k));
            }
            Frm_MeisaiTitle(k).setTop(y1);
            Frm_MeisaiTitle(k).setLeft(0);
            const int y2 = bottomOf(Frm_MeisaiTitle(k));
            Frm_MeisaiData(k).setTop(y2);
            Frm_MeisaiData(k).setLeft(0);
            FrameArray& lines = *lineFrames(k);
            // Line frames are stacked from the top of the data frame, and the data frame is sized
            // to hold them. Three lines of 300 twips each get tops 0, 300 and 600, and the data
            // frame becomes 900 high.
            lines(0).setTop(0);
            lines(0).setLeft(0);
            int d = bottomOf(lines(0));
            for (int j = 1; j < lines.count(); ++j) {
                lines(j).setTop(d);
                lines(j).setLeft(0);
                d = bottomOf(lines(j));
            }
            Frm_MeisaiData(k).setHeight(d);
            const int y3 = bottomOf(Frm_MeisaiData(k));
            if (k != 8) {
                Frm_Head2(k).setTop(y3);
                Frm_Head2(k).setLeft(0);
                // The footer stretches down to the top of the status bar.
                Frm_Head2(k).setHeight(StatusBar1.exactTop() - Frm_Head2(k).exactTop());
            }
        }
        CtrlHeightDoneFlag = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Needs the label pointers from the table setup and the footer heights from the stacking.
bool Form1::Fnc_SetReadFileLabel() {
    try {
        for (int k = 0; k <= 7; ++k) {
            if (!slipmodel::isDenpyouKindEnabled(k))
                continue;
            const double h = Frm_Head2(k).height();
            ui::Label& t = objectOf(ReadFileTitleLabel[k]);
            ui::Label& n = objectOf(ReadFileNameLabel[k]);
            // Kinds 1 and 7 place the read-file title and name side by side, 45 twips above the
            // footer bottom, and leave both labels hidden.
            if (k == 1 || k == 7) {
                t.setTop(h - 45 - t.exactHeight());
                t.setLeft(k == 1 ? 300 : 4950);
                n.setTop(t.exactTop());
                n.setLeft(k == 1 ? 2400 : 7140);
            } else {
                // The other kinds stack the title above the name. A 1200-high footer with 255-high
                // labels puts the name at 900 and the title at 570.
                n.setTop(h - 45 - n.exactHeight());
                n.setLeft(7260);
                t.setTop(n.exactTop() - 75 - t.exactHeight());
                t.setLeft(7020);
            }
            t.setVisible(false);
            n.setVisible(false);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Form1::applyItemByteWidths() {
    slipmodel::SlipModelState& s = slipmodel::state();
    const auto apply = [](TextArray* boxes, const slipmodel::ItemDefinitionList& list, qint32 kind, qint32 block) {
        if (!boxes)
            return;
        const qint32 perLine = block == slipmodel::Meisai ? slipmodel::meisaiFieldsPerLine(kind) : 0;
        for (int i = 0; i < boxes->count(); ++i) {
            slipmodel::EntryBoxItem e;
            // Detail boxes repeat per line, so the position within the line selects the item, e.g.
            // with 6 fields per line box 13 maps to field 1.
            const qint32 box = perLine > 0 ? i % perLine : i;
            if (!slipmodel::entryBoxItem(kind, block, box, e) || e.item < 0 || e.item >= list.Count ||
                e.item < list.Items.lbound() || e.item > list.Items.ubound())
                continue;
            const slipmodel::ItemDefinition& def = list.Items[e.item];
            // Items without a positive byte width leave their box's length as it was.
            if (def.ByteWidth > 0)
                (*boxes)(i).setMaxLength(fieldengine::keyedBoxWidth(def.InputKind, def.ByteWidth));
        }
    };
    for (qint32 k = 0; k <= 8; ++k) {
        // Kind 8 keys its headers in kind 7's boxes, which keep kind 7's widths.
        if (k <= 7) {
            apply(head1Boxes(k), s.Head1ItemLists[k], k, slipmodel::Head1);
            apply(head2Boxes(k), s.Head2ItemLists[k], k, slipmodel::Head2);
        }
        apply(meisaiBoxes(k), s.MeisaiItemLists[k], k, slipmodel::Meisai);
    }
}

} // namespace slipwindow
