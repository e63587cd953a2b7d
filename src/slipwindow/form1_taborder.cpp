// The Tab walk of the slip window: the top bar, then each slip kind's header 1, its detail lines (line frame,
// line number, the line's boxes) and its footer. The boxes that hold data nobody keys take no number.
#include "slipmodel/slip_catalogue.h"
#include "slipwindow/form1.h"

#include <exception>

namespace slipwindow {

bool Form1::Fnc_SetTabIndexSub(ui::Control& CtrlPara_Ctrl, qint16& IntPara_SetTabIndex) {
    try {
        CtrlPara_Ctrl.setTabIndex(IntPara_SetTabIndex);
    } catch (const std::exception&) {
        return false;
    }
    ++IntPara_SetTabIndex;
    return true;
}

bool Form1::Fnc_SetTabIndex() {
    try {
        qint16 counter = 0;
        auto one = [&](ui::Control& c) { Fnc_SetTabIndexSub(c, counter); };
        auto range = [&](TextArray& boxes, int first, int last) {
            for (int i = first; i <= last; ++i)
                one(boxes(i));
        };
        auto all = [&](TextArray& boxes) { range(boxes, 0, boxes.ubound()); };
        // Line by line: the line frame, its number, then its boxes from field `from` on.
        auto lines = [&](int kind, int from) {
            const int per = slipmodel::meisaiFieldsPerLine(kind);
            for (int line = 0; line < slipmodel::meisaiGyouMaxOf(kind); ++line) {
                one((*lineFrames(kind))(line));
                one((*lineNumbers(kind))(line));
                range(*meisaiBoxes(kind), line * per + from, line * per + per - 1);
            }
        };

        one(Frm1);
        one(Cmb_SetFile);
        one(Cmb_DenpyouKind);
        one(Cmb_PrnSet);
        one(Cmd_Image);
        one(Command3(2));
        one(Command3(4));
        one(Text1);
        one(UpDown1);
        one(Command3(3));
        one(Command3(5));
        one(Command3(0));
        one(Command3(1));

        one(Frm_Head1(0));
        range(Txt_Head1_0, 1, slipmodel::SubTypeBoxIndex);
        one(Cmd_DenpyouKindHelp(0)); // the sub-type chooser follows the sub-type box
        range(Txt_Head1_0, slipmodel::SubTypeBoxIndex + 1, 27);
        one(Frm_MeisaiData(0));
        lines(0, 1);
        one(Frm_Head2(0));
        all(Txt_Head2_0);

        one(Frm_Head1(1));
        range(Txt_Head1_1, 1, 33);
        one(Frm_MeisaiData(1));
        lines(1, 1);
        one(Frm_Head2(1));
        all(Txt_Head2_1);

        one(Frm_Head1(2));
        all(Txt_Head1_2);
        one(Frm_MeisaiData(2));
        lines(2, 1);
        one(Frm_Head2(2));
        all(Txt_Head2_2);

        one(Frm_Head1(3));
        all(Txt_Head1_3);
        one(Frm_MeisaiData(3));
        lines(3, 0);
        one(Frm_Head2(3));
        all(Txt_Head2_3);

        one(Frm_Head1(4));
        all(Txt_Head1_4);
        one(Frm_MeisaiData(4));
        lines(4, 1);
        one(Frm_Head2(4));
        all(Txt_Head2_4);

        one(Frm_Head1(5));
        range(Txt_Head1_5, 1, 15);
        one(Frm_MeisaiData(5));
        lines(5, 1);
        one(Frm_Head2(5));
        all(Txt_Head2_5);

        // In kind 6 the customer name above comes before its code below.
        one(Frm_Head1(6));
        one(Txt_Head1_6(1));
        one(Txt_Head1_6(0));
        range(Txt_Head1_6, 2, 18);
        one(Frm_MeisaiData(6));
        lines(6, 1);
        one(Frm_Head2(6));
        all(Txt_Head2_6);

        // Kinds 7 and 8 share their header frames: both detail blocks lie between the shared headers.
        one(Frm_Head1(7));
        range(Txt_Head1_7, 1, 17);
        one(Frm_MeisaiData(7));
        lines(7, 1);
        one(Frm_MeisaiData(8));
        lines(8, 1);
        one(Frm_Head2(7));
        all(Txt_Head2_7);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipwindow
