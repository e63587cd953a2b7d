/*
 * Reads and writes the common settings file of the program folder, turns settings texts into
 * Booleans and whole numbers, checks the data-folder setting file, and zero-fills customer and
 * goods codes. Everything works on state(). Fnc_ReadCommonSetting sets CommonSettingPath and fills
 * Setting; the writers use the path already set, or the program folder's file when none is. Every
 * write goes through putCommonSetting into one ProfileBatch, and the batch's commit decides the
 * result. The per-kind keys follow settingKindTable() and cover only the kinds that state()
 * reports enabled.
 */
#include "common/common_setting.h"

#include "common/common_setting_file.h"
#include "common/file_ops.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/ini/settings_file.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"

#include <QStringList>
#include <cerrno>
#include <cmath>
#include <exception>
#include <optional>

namespace common {

namespace vb = platform::vb;

namespace {

QString settingPath() {
    return platform::fs::joinPath(platform::fs::programFolder(), CommonSettingFileName);
}

// The words True and False in any case, as the runtime reads them.
std::optional<bool> booleanWord(const QString& text) {
    // The text is trimmed first, so " true " reads as True.
    const QString word = text.trimmed().toUpper();
    if (word == u"TRUE")
        return true;
    if (word == u"FALSE")
        return false;
    return std::nullopt;
}

QString boolText(bool value) {
    // True is written as -1, the runtime's value for True.
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

QString longText(qint64 value) {
    return QString::number(value);
}

} // namespace

bool kindEnabledForSettings(int kind) {
    // When no query is set, no kind is enabled.
    const auto& query = state().isDenpyouKindEnabled;
    return query && query(kind);
}

std::optional<qint64> wholeNumberIn(const QString& text, qint64 low, qint64 high) {
    // IsNumeric screens the text first; a CDbl that still throws gives nothing as well.
    if (!vb::IsNumeric(text))
        return std::nullopt;
    double v = 0;
    try {
        v = vb::CDbl(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The negated range test also rejects NaN. The floor test rejects fractions: "0.5" gives
    // nothing, "1" gives 1, and "2" with a high of 1 gives nothing.
    if (!(v >= double(low) && v <= double(high)) || std::floor(v) != v)
        return std::nullopt;
    return qint64(v);
}

QString settingKindKey(int kind) {
    // A kind outside 0..8 gives an empty key; the two functions below give 0 and an empty list for
    // it.
    if (kind < 0 || kind >= SettingKindCount)
        return QString();
    return QString::fromUtf16(settingKindTable()[kind].key);
}

int settingKindOptionCount(int kind) {
    if (kind < 0 || kind >= SettingKindCount)
        return 0;
    return settingKindTable()[kind].options;
}

QString settingKindDefaultOptions(int kind) {
    if (kind < 0 || kind >= SettingKindCount)
        return QString();
    const SettingKindRow& row = settingKindTable()[kind];
    QString list;
    for (int j = 0; j < row.options; ++j)
        list += QString::number(row.list[size_t(j)].fallback) + u'|';
    return list;
}

std::optional<bool> settingFlag(const QString& text) {
    if (const std::optional<bool> word = booleanWord(text))
        return word;
    // Only -1, 0 and 1 are accepted, so "-1" is True, "0" is False and "2" gives nothing.
    const std::optional<qint64> number = wholeNumberIn(text, -1, 1);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

bool Fnc_GetBoolValue(const QVariant& varPara_Value, bool blnPara_Default) {
    try {
        // A Bool variant is used as it is. Otherwise any nonzero number is True, so "2" is True
        // here although settingFlag refuses it.
        if (varPara_Value.typeId() == QMetaType::Bool)
            return varPara_Value.toBool();
        const QString text = varPara_Value.toString();
        if (const std::optional<bool> word = booleanWord(text))
            return *word;
        if (vb::IsNumeric(text))
            return vb::CDbl(text) != 0;
        return blnPara_Default;
    } catch (const std::exception&) {
        return blnPara_Default;
    }
}

// Sets only the colours and leaves every other setting as it is.
bool Fnc_SetDefaultColor() {
    CommonSetting& s = state().Setting;
    s.BackColor = DefaultBackColor;
    s.NotInputColor = DefaultNotInputColor;
    s.LostFocusColor = DefaultLostFocusColor;
    // The label colour of the box being entered starts as the other labels' until the file is read.
    s.InputColor = DefaultLabelNotInputColor;
    s.LabelNotInputColor = DefaultLabelNotInputColor;
    return true;
}

bool commonSettingUnread() {
    // The answer depends on a fault being noted for the path that the last read set.
    return dataSetReadFault(state().CommonSettingPath).has_value();
}

bool Fnc_ReadCommonSetting() {
    State& st = state();
    // The path is reset to the program folder's file on every read.
    st.CommonSettingPath = settingPath();
    std::optional<platform::io::ReadFault> fault;
    const bool read = readCommonSettingFile(st.CommonSettingPath, st.Setting, fault);
    // A file that cannot be used as it stands gives the defaults for the window to go on with, but the read has
    // failed: it is noted, the batch run stops on it, the window prints nothing, and nothing writes the defaults
    // back over the file.
    if (fault)
        noteDataSetReadFault(*fault);
    else
        noteDataSetRead(st.CommonSettingPath);
    return read;
}

QString commonSettingPath() {
    return settingPath();
}

namespace {

// Every key of the settings into the batch, with the bytes the key-by-key writes would leave; false when one is
// refused.
bool putCommonSetting(platform::ini::ProfileBatch& batch, const CommonSetting& s) {
    {
        bool written = true;
        // A refused key marks the whole write as failed but does not stop the keys after it, so
        // the batch still gets every key it accepts.
        auto put = [&](const QString& section, const QString& key, const QString& value) {
            if (!putIniString(batch, section, key, value))
                written = false;
        };
        // Every element is followed by '|', the last one included, as in
        // settingKindDefaultOptions.
        auto list = [](const QStringList& elements) {
            QString out;
            for (const QString& e : elements)
                out += e + u'|';
            return out;
        };
        auto font = [&](const InvoiceFont& f) {
            // The font is stored as Value1, Size, Value2 and Value3 in that order, with Size
            // converted by CStr.
            return list({longText(f.Value1), vb::CStr(f.Size), longText(f.Value2), longText(f.Value3)});
        };
        auto pair = [&](const InvoicePair& p) { return list({longText(p.Value1), longText(p.Value2)}); };

        put(SecText, QStringLiteral("フラット表示"), s.FlatAppearance ? QStringLiteral("1") : QStringLiteral("0"));
        put(SecText, QStringLiteral("TextPoint"), longText(s.TextPoint));
        put(SecText, QStringLiteral("DispSize"), longText(s.DispSize));
        put(SecText, QStringLiteral("ForeColor"), longText(s.ForeColor));
        put(SecText, QStringLiteral("BackColor"), longText(s.BackColor));
        put(SecText, QStringLiteral("NotInputColor"), longText(s.NotInputColor));
        put(SecText, QStringLiteral("LostFocusColor"), longText(s.LostFocusColor));
        put(SecLabel, QStringLiteral("InputColor"), longText(s.InputColor));
        put(SecLabel, QStringLiteral("NotInputColor"), longText(s.LabelNotInputColor));
        put(SecRegister, QStringLiteral("WriteAfterNewData"), boolText(s.WriteAfterNewData));
        put(SecRegister, QStringLiteral("WriteLastData"), boolText(s.WriteLastData));
        put(SecDigits, QStringLiteral("SetCustomerLen"), boolText(s.SetCustomerLen));
        put(SecDigits, QStringLiteral("CustomerLen"), longText(s.CustomerLen));
        put(SecDigits, QStringLiteral("SetGoodsLen"), boolText(s.SetGoodsLen));
        put(SecDigits, QStringLiteral("GoodsLen"), longText(s.GoodsLen));
        put(SecOutput, QStringLiteral("訂正数"), boolText(s.TeiseiSuuOut));
        put(SecInvoice, QStringLiteral("標準高さフォント"), font(s.InvoiceHeightFont));
        put(SecInvoice, QStringLiteral("標準幅フォント"), font(s.InvoiceWidthFont));
        put(SecInvoice, QStringLiteral("マージン"), pair(s.InvoiceMargin));
        put(SecInvoice, QStringLiteral("データ設定"), pair(s.InvoiceDataSetting));
        {
            QStringList flags;
            // The six elements 0..5 match the bounds that CommonSetting gives this array.
            for (int i = 0; i <= 5; ++i)
                flags << longText(s.InvoiceCommaSetting[i]);
            put(SecInvoice, QStringLiteral("カンマ設定"), list(flags));
        }
        put(SecSlip, QStringLiteral("登録後印刷"), boolText(s.PrintAfterRegister));
        put(SecSlip, QStringLiteral("変更新規"), boolText(s.NewAfterChange));
        // The option count comes from the table row of each kind, so a kind's list has as many
        // elements as its defaults.
        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (!kindEnabledForSettings(kind))
                continue;
            QStringList options;
            for (int j = 0; j < settingKindOptionCount(kind); ++j)
                options << longText(s.DenpyouOption(kind, j));
            put(SecSlip, settingKindKey(kind), list(options));
        }
        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (!kindEnabledForSettings(kind))
                continue;
            // The four values are the rate, the price mode and two flags written as -1 or 0.
            put(SecTax, settingKindKey(kind),
                list({s.TaxRate[kind].toString(), longText(s.TaxPriceMode[kind]), boolText(s.TaxCalcOn[kind]),
                      boolText(s.NetCalcOn[kind])}));
        }
        return written;
    }
}

QString commonSettingPathInUse() {
    State& st = state();
    // A path already set by a read is kept; only an empty one is filled in.
    if (st.CommonSettingPath.isEmpty())
        st.CommonSettingPath = settingPath();
    return platform::fs::normalizePath(st.CommonSettingPath);
}

} // namespace

bool Fnc_WriteCommonSetting() {
    try {
        // Every key in one rewrite of the file: a crash leaves the old settings or the new ones, never a mix, and a
        // write that fails is reported.
        platform::ini::ProfileBatch batch(commonSettingPathInUse());
        const bool written = putCommonSetting(batch, state().Setting);
        // commit() runs before `written` is tested, so the keys that were accepted are committed
        // even when the result is false.
        return batch.commit() && written;
    } catch (const std::exception&) {
        return false;
    }
}

MissingSettingStore storeCommonSettingWhereMissing() {
    try {
        // The open of a read tells whether a file stands there (without the writers' lock, which a colleague's save may
        // hold a moment: a file there is the user's, as it stands).
        const QString path = commonSettingPathInUse();
        const platform::ini::ProfileSnapshot found(path);
        // A file there, or one whose open fails, is left alone.
        if (found.present() || !found.readable())
            return MissingSettingStore::Left;
        platform::ini::ProfileBatch batch(path);
        // This second check guards against a file made between the read and the batch's own open.
        if (batch.present())
            return MissingSettingStore::Left;
        const bool written = putCommonSetting(batch, state().Setting);
        if (batch.commit() && written)
            return MissingSettingStore::Stored;
        // A file that appeared by the time of the commit counts as left, not as a failure.
        return batch.foundAtCommit() ? MissingSettingStore::Left : MissingSettingStore::Failed;
    } catch (const std::exception&) {
        return MissingSettingStore::Failed;
    }
}

qint32 Fnc_ReadStartDenpyouKind() {
    try {
        // The path is reset to the program folder's file, as in Fnc_ReadCommonSetting.
        state().CommonSettingPath = settingPath();
        QString value;
        // A missing key, a non-numeric value and a thrown conversion all give -1.
        if (!Fnc_GetIniString(state().CommonSettingPath, SecStartKind, KeyStartKind, value))
            return -1;
        if (!vb::IsNumeric(value))
            return -1;
        return vb::CLng(value);
    } catch (const std::exception&) {
        return -1;
    }
}

bool Fnc_WriteStartDenpyouKind(qint32 lngPara_Kind) {
    try {
        // The path from the last read is kept when one is set.
        if (state().CommonSettingPath.isEmpty())
            state().CommonSettingPath = settingPath();
        return Fnc_PutIniString(state().CommonSettingPath, SecStartKind, KeyStartKind, longText(lngPara_Kind));
    } catch (const std::exception&) {
        return false;
    }
}

QString dataFolderSettingPath() {
    return platform::fs::joinPath(platform::fs::programFolder(), DataFolderSettingFileName);
}

std::optional<platform::io::ReadFault> dataFolderSettingDamage() {
    const QString path = dataFolderSettingPath();
    const std::optional<platform::io::ReadFault> fault =
        platform::ini::unreadableOrNulFault(platform::ini::ProfileSnapshot(platform::fs::normalizePath(path)), path);
    // What stands at the name instead of a file (a link, a FIFO) is the write's to refuse, in its own words.
    if (fault && fault->kind == platform::io::ReadFault::Kind::Unreadable && fault->error != EFBIG)
        return std::nullopt;
    return fault;
}

std::optional<platform::io::ReadFault> dataFolderSettingFault() {
    const QString path = dataFolderSettingPath();
    const platform::ini::ProfileSnapshot file(platform::fs::normalizePath(path));
    if (std::optional<platform::io::ReadFault> fault = platform::ini::unreadableOrNulFault(file, path))
        return fault;
    // The check for a last line cut short runs only when the file reads and holds no NUL.
    return platform::ini::cutShortFault(file, path);
}

bool Fnc_GetDataFolder(QString& strPara_Folder) {
    try {
        QString value;
        if (!Fnc_GetIniString(dataFolderSettingPath(), DataFolderSection, DataFolderKey, value))
            return false;
        // A value that is empty after the cut counts as no folder.
        strPara_Folder = Fnc_StrNullCut(value, TrimBoth);
        return !strPara_Folder.isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

qint32 Fnc_GetIndexKindOption(qint32 lngPara_Kind) {
    const auto& opt = state().Setting.DenpyouOption;
    // Kinds 5 and above, and negative kinds, give 0.
    switch (lngPara_Kind) {
    case 0:
    case 3:
        return opt(lngPara_Kind, 6);
    case 1:
    case 2:
        return opt(lngPara_Kind, 7);
    case 4:
        return opt(lngPara_Kind, 12);
    default:
        return 0;
    }
}

bool zeroFillCode(bool enabled, qint16 length, QString& text, bool& write) {
    // `write` stays false on every path that leaves the text as it is; the function returns true
    // on every path.
    write = false;
    if (!enabled)
        return true;
    const QString trimmed = Fnc_StrNullCut(text, TrimBoth);
    // A text that is empty after the cut is cleared in the box.
    if (trimmed.isEmpty()) {
        text.clear();
        write = true;
        return true;
    }
    // A code already `length` long or longer is left alone. A length of 0 leaves every non-empty
    // code as it is.
    if (trimmed.size() >= length)
        return true;
    // With length 5 and "12": "00000" + "12" = "0000012", and right(5) gives "00012".
    text = (QString(length, u'0') + trimmed).right(length);
    write = true;
    return true;
}

bool zeroFillCustomerText(QString& text, bool& write) {
    return zeroFillCode(state().Setting.SetCustomerLen, state().Setting.CustomerLen, text, write);
}

bool zeroFillGoodsText(QString& text, bool& write) {
    return zeroFillCode(state().Setting.SetGoodsLen, state().Setting.GoodsLen, text, write);
}

} // namespace common
