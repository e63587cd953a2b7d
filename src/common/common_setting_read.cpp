// The reading of the common settings file Common.VKT: every key the program writes, each value checked against what
// the program's menus and dialogs can store.
#include "common/common_setting.h"
#include "common/common_setting_file.h"
#include "common/settings_reader.h"
#include "common/state.h"
#include "platform/vb/conversion.h"

#include <QStringList>
#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace common {

namespace vb = platform::vb;
namespace io = platform::io;

namespace {

// A colour the window can show: a colour the colour dialog gives (0x00BBGGRR), or one of the system colours the
// defaults name (0x80000000 + n), in decimal or with "&H".
qint32 colourKey(SettingsReader& r, const QString& section, const QString& key, qint32 fallback) {
    // The system colours the window resolves (platform/ui): numbers 0 to 24.
    constexpr quint32 SystemColourFirst = 0x80000000u;
    constexpr quint32 SystemColourLast = 0x80000018u;
    const std::optional<QString> v = r.value(section, key);
    if (!v)
        return fallback;
    const std::optional<qint64> n =
        wholeNumberIn(*v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    const quint32 colour = n ? quint32(qint32(*n)) : 0;
    if (!n || !(colour <= 0xFFFFFFu || (colour >= SystemColourFirst && colour <= SystemColourLast))) {
        r.refuse(*v);
        return fallback;
    }
    return qint32(colour);
}

void readFont(SettingsReader& r, const QString& key, const InvoiceFont& fallback, InvoiceFont& font) {
    font = fallback;
    const std::optional<QStringList> e = r.listKey(SecInvoice, key, 4);
    if (!e)
        return;
    font.Value1 = qint32(
        r.whole((*e)[0], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), fallback.Value1));
    // A size as the program writes a single-precision number.
    const QString& size = (*e)[1];
    double v = 0;
    bool number = vb::IsNumeric(size);
    if (number) {
        try {
            v = vb::CDbl(size);
        } catch (const std::exception&) {
            number = false;
        }
    }
    if (number && std::abs(v) <= double(FLT_MAX))
        font.Size = float(v);
    else
        r.refuse(size);
    font.Value2 = qint16(
        r.whole((*e)[2], std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), fallback.Value2));
    font.Value3 = qint16(
        r.whole((*e)[3], std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), fallback.Value3));
}

// A pair of whole numbers, each from `low` to `high`.
void readPair(SettingsReader& r, const QString& key, qint64 low, qint64 high, const InvoicePair& fallback,
              InvoicePair& pair) {
    pair = fallback;
    const std::optional<QStringList> e = r.listKey(SecInvoice, key, 2);
    if (!e)
        return;
    pair.Value1 = qint32(r.whole((*e)[0], low, high, fallback.Value1));
    pair.Value2 = qint32(r.whole((*e)[1], low, high, fallback.Value2));
}

} // namespace

bool readCommonSettingFile(const QString& path, CommonSetting& s, std::optional<io::ReadFault>& fault) {
    SettingsReader r(path);
    try {
        if (const std::optional<QString> flat = r.value(SecText, QStringLiteral("フラット表示")))
            s.FlatAppearance = r.flag(*flat, false);
        else
            s.FlatAppearance = false;
        // The sizes the display menus offer.
        s.TextPoint = qint32(r.wholeKey(SecText, QStringLiteral("TextPoint"), 0, 5, 0));
        s.DispSize = qint32(r.wholeKey(SecText, QStringLiteral("DispSize"), 0, 2, 0));
        s.ForeColor = colourKey(r, SecText, QStringLiteral("ForeColor"), DefaultForeColor);
        s.BackColor = colourKey(r, SecText, QStringLiteral("BackColor"), DefaultBackColor);
        s.NotInputColor = colourKey(r, SecText, QStringLiteral("NotInputColor"), DefaultNotInputColor);
        s.LostFocusColor = colourKey(r, SecText, QStringLiteral("LostFocusColor"), DefaultLostFocusColor);
        s.InputColor = colourKey(r, SecLabel, QStringLiteral("InputColor"), DefaultInputColor);
        s.LabelNotInputColor = colourKey(r, SecLabel, QStringLiteral("NotInputColor"), DefaultLabelNotInputColor);

        s.WriteAfterNewData = r.flagKey(SecRegister, QStringLiteral("WriteAfterNewData"), true);
        s.WriteLastData = r.flagKey(SecRegister, QStringLiteral("WriteLastData"), true);

        s.SetCustomerLen = r.flagKey(SecDigits, QStringLiteral("SetCustomerLen"), true);
        s.CustomerLen = qint16(r.wholeKey(SecDigits, QStringLiteral("CustomerLen"), 0, CodeLengthHighest, 5));
        s.SetGoodsLen = r.flagKey(SecDigits, QStringLiteral("SetGoodsLen"), true);
        s.GoodsLen = qint16(r.wholeKey(SecDigits, QStringLiteral("GoodsLen"), 0, CodeLengthHighest, 5));

        s.TeiseiSuuOut = r.flagKey(SecOutput, QStringLiteral("訂正数"), true);

        readFont(r, QStringLiteral("標準高さフォント"), DefaultHeightFont, s.InvoiceHeightFont);
        readFont(r, QStringLiteral("標準幅フォント"), DefaultWidthFont, s.InvoiceWidthFont);
        readPair(r, QStringLiteral("マージン"), 0, InvoiceMarginHighest, DefaultMargin, s.InvoiceMargin);
        readPair(r, QStringLiteral("データ設定"), std::numeric_limits<qint32>::min(),
                 std::numeric_limits<qint32>::max(), DefaultDataSetting, s.InvoiceDataSetting);
        {
            const std::optional<QStringList> e = r.listKey(SecInvoice, QStringLiteral("カンマ設定"), 6);
            for (int i = 0; i <= 5; ++i)
                s.InvoiceCommaSetting[i] = e ? qint16(r.whole((*e)[i], 0, 1, 1)) : qint16(1);
        }

        s.PrintAfterRegister = r.flagKey(SecSlip, QStringLiteral("登録後印刷"), true);
        s.NewAfterChange = r.flagKey(SecSlip, QStringLiteral("変更新規"), true);

        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (!kindEnabledForSettings(kind))
                continue;
            const SettingKindRow& row = settingKindTable()[kind];
            const std::optional<QStringList> e = r.listKey(SecSlip, settingKindKey(kind), row.options);
            for (int j = 0; j < row.options; ++j) {
                // An option the calculation settings offer holds one of its choices; the others any 16-bit number.
                const SettingOption& option = row.list[size_t(j)];
                s.DenpyouOption(kind, j) = e ? qint16(r.whole((*e)[j], optionLowest(option.choices),
                                                              optionHighest(option.choices), option.fallback))
                                             : option.fallback;
            }
        }

        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (!kindEnabledForSettings(kind))
                continue;
            // The rates and classes the calculation settings can store: a whole percentage, prices with or without
            // the tax, the two switches. A rate of -100 would divide the line tax by zero.
            const std::optional<QStringList> e = r.listKey(SecTax, settingKindKey(kind), 4);
            s.TaxRate[kind] =
                vb::Currency::fromInt(e ? r.whole((*e)[0], 0, TaxRateHighest, DefaultTaxRate) : DefaultTaxRate);
            s.TaxPriceMode[kind] = e ? qint32(r.whole((*e)[1], 0, 1, 0)) : 0;
            s.TaxCalcOn[kind] = e ? r.flag((*e)[2], false) : false;
            s.NetCalcOn[kind] = e ? r.flag((*e)[3], false) : false;
        }

        // The kind shown at start, written at the end of a run: one the program shows.
        if (const std::optional<QString> start = r.valueOfSection(SecStartKind, KeyStartKind)) {
            const std::optional<qint64> kind = wholeNumberIn(*start, 0, SettingKindCount - 1);
            if (!kind || !kindEnabledForSettings(int(*kind)))
                r.refuse(*start);
        }
    } catch (const std::exception&) {
        fault = r.faultOrDamage();
        return false;
    }
    fault = r.fault();
    return !fault;
}

} // namespace common
