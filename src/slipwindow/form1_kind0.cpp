// The captions of the department-store purchase slip (kind 0) that follow its sub-type: the form of sub-type 7
// reads "種別(左/右)" where the others read "税種", and its delivery place carries "/仕入伝票種類".
#include "slipwindow/form1.h"

#include <exception>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;

bool Form1::Fnc_ChangeLabel_Hyakaten_SiireDenpyou(qint16 IntVal_Kind) {
    try {
        ui::Label& kindLabel = Lbl_Head1_0(5);
        ui::Label& placeLabel = Lbl_Head1_0(9);
        ui::Label& suffix = Lbl_Head1_0(18);
        if (IntVal_Kind == 7) {
            kindLabel.setCaption(u"種別"_s);
            for (int n = 19; n <= 23; ++n)
                Lbl_Head1_0(n).setTop(kindLabel.exactTop());
            // Each label follows the one before it, one twip apart, from the labels' current geometry.
            for (int n = 19; n <= 23; ++n) {
                const ui::Label& before = n == 19 ? kindLabel : Lbl_Head1_0(n - 1);
                Lbl_Head1_0(n).setLeft(float(before.exactLeft()) + float(before.exactWidth()) + 1.0f);
                Lbl_Head1_0(n).setVisible(true);
            }
            placeLabel.setCaption(u"納品場所"_s);
            suffix.setCaption(u"/仕入伝票種類"_s);
            suffix.setTop(placeLabel.exactTop());
            suffix.setLeft(float(placeLabel.exactLeft()) + float(placeLabel.exactWidth()) + 1.0f);
            suffix.setVisible(true);
        } else {
            kindLabel.setCaption(u"税種"_s);
            for (int n = 19; n <= 23; ++n)
                Lbl_Head1_0(n).setVisible(false);
            placeLabel.setCaption(u"納品場所"_s);
            suffix.setVisible(false);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipwindow
