// The change processing of every entry box: the cut to the item's byte width and, in a detail line, the
// calculation of the line and of the footer totals.
#include "common/text/sjis_text.h"
#include "platform/text/cp932.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipwindow/fieldengine/box_address.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/fieldengine/text_hash.h"
#include "slipwindow/form1.h"

#include <exception>

namespace fieldengine {

namespace ui = platform::ui;

namespace {

// The text a box keeps of `text` cut to `width` bytes, as Fnc_AnsiLeftB leaves it (the text itself when the cut
// fails). A text that is not plain ASCII is cut through Shift-JIS and back, which costs far more than the rest of
// the change processing; that conversion is a pure function of the text and the width, and the names and goods a
// read writes come back slip after slip, so its last results are kept, keyed on both.
QString cutToWidth(const QString& text, qint32 width) {
    const auto cut = [&] {
        QString out = text;
        common::Fnc_AnsiLeftB(text, width, out);
        return out;
    };
    if (platform::text::isAsciiText(text))
        return cut();
    struct Key {
        QString text;
        qint32 width = 0;
        bool operator==(const Key&) const = default;
    };
    static KeptTexts<Key, 64> kept;
    return kept.get(Key{text, width}, shortTextHash(text, std::size_t(quint32(width))), cut);
}

} // namespace

bool FieldEngine::Fnc_Text_T_Change(ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex,
                                    qint32 IntPara_TextTypeBuffNo) {
    if (CtrlPara_Ctrl.userEditing())
        f_.noteUserEdit(CtrlPara_Ctrl);
    const qint32 K = currentKind();
    // Program writes raise the flag so that their own Change does nothing; one Change consumes it, except
    // while the alignment set-up keeps it raised.
    if (!kindEnabled(K) || f_.ProgramUpdateFlag[K]) {
        if (!f_.AlignmentChangeFlag[K])
            f_.ProgramUpdateFlag[K] = false;
        return true;
    }
    try {
        const BoxItem b = itemOfBox(CtrlPara_Ctrl, IntPara_TextIndex, K);
        const slipmodel::ItemDefinition& def = definitionOf(b.block, IntPara_TextTypeBuffNo, b.item);
        // What the user puts in a box replaces a calculated value that did not fit it.
        forgetCalcOverflow(K, b.block, IntPara_TextIndex);
        const QString text =
            keyedWhole(def.InputKind) ? CtrlPara_Ctrl.text() : cutToWidth(CtrlPara_Ctrl.text(), def.ByteWidth);

        f_.ProgramUpdateFlag[K] = true;
        f_.AlignmentChangeFlag[K] = false;
        const int caret = CtrlPara_Ctrl.selStart();
        CtrlPara_Ctrl.setText(text);
        if (CtrlPara_Ctrl.selStart() == 0 && caret != 0)
            CtrlPara_Ctrl.setSelStart(int(text.size()));

        if (b.block == slipmodel::Meisai) {
            const qint32 line = IntPara_TextIndex / slipmodel::meisaiFieldsPerLine(K);
            runCalculation(K, line, b.item, def);
        }
        f_.ProgramUpdateFlag[K] = false;
        return true;
    } catch (const std::exception&) {
        f_.ProgramUpdateFlag[K] = false;
        return false;
    }
}

QString FieldEngine::Fnc_Text_T_Change_GetValue(qint32 LngPara_NowBuffNo, const QString& StrPara_NowData,
                                                qint32 LngPara_GyouNo, qint32 LngPara_FrameNo, qint32 LngPara_HeadKind,
                                                qint32 IntPara_GetDataBuffNo, qint32& IntPara_GetDataTextIndex) {
    try {
        const qint32 n = IntPara_GetDataBuffNo;
        if (n < 0)
            return n <= -100 && n >= -119 ? QString(50, QChar(0)) : QString();
        qint32 first = 0;
        if (!firstBoxOfItem(LngPara_FrameNo, LngPara_HeadKind, n, LngPara_GyouNo, first))
            return QString();
        IntPara_GetDataTextIndex = first;
        QString text;
        if (n == LngPara_NowBuffNo && LngPara_HeadKind != slipmodel::Meisai)
            return StrPara_NowData;
        if (LngPara_HeadKind == slipmodel::Meisai)
            Fnc_GetMeisaiTextValue(first, text, -1);
        else if (LngPara_HeadKind == slipmodel::Head2)
            Fnc_GetHead2TextValue(first, text, -1);
        return text;
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace fieldengine
