#include "common/common_setting.h"

#include "common/file_ops.h"
#include "common/read_faults.h"
#include "common/sjis_text.h"
#include "common/state.h"
#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/text/escape.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"

#include <QStringList>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace common {

namespace vb = platform::vb;

namespace {

const QString SecText = QStringLiteral("テキスト表示");
const QString SecLabel = QStringLiteral("ラベル表示");
const QString SecRegister = QStringLiteral("登録");
const QString SecDigits = QStringLiteral("桁数");
const QString SecOutput = QStringLiteral("出力");
const QString SecInvoice = QStringLiteral("請求書");
const QString SecSlip = QStringLiteral("伝票登録");
const QString SecTax = QStringLiteral("消費税");
const QString SecStartKind = QStringLiteral("伝票種類");
const QString KeyStartKind = QStringLiteral("開始伝票種類");

const QString DefaultForeColor = QStringLiteral("&H80000008");
const QString DefaultBackColor = QStringLiteral("&HC0FFFF");
const QString DefaultNotInputColor = QStringLiteral("&HC0C0C0");
const QString DefaultLostFocusColor = QStringLiteral("&H80000005");
const QString DefaultInputColor = QStringLiteral("&HFF0000");
const QString DefaultLabelNotInputColor = QStringLiteral("&H80000012");
const QString DefaultHeightFont = QStringLiteral("1|12|0|240");
const QString DefaultWidthFont = QStringLiteral("1|11|0|110");
const QString DefaultMargin = QStringLiteral("480|0|");
const QString DefaultDataSetting = QStringLiteral("2|19|");
const QString DefaultCommaSetting = QStringLiteral("1|1|1|1|1|1|");
const QString DefaultTax = QStringLiteral("5|0|0|0|");

QString settingPath() {
    return platform::fs::joinPath(platform::fs::programFolder(), CommonSettingFileName);
}

bool kindEnabled(int kind) {
    const auto& query = state().isDenpyouKindEnabled;
    return query && query(kind);
}

} // namespace

std::optional<qint64> wholeNumberIn(const QString& text, qint64 low, qint64 high) {
    if (!vb::IsNumeric(text))
        return std::nullopt;
    double v = 0;
    try {
        v = vb::CDbl(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!(v >= double(low) && v <= double(high)) || std::floor(v) != v)
        return std::nullopt;
    return qint64(v);
}

namespace {

// How a refused value is named: at most this many characters of it.
constexpr qsizetype ShownValueLength = 24;

// One key's reading: a value that its setting cannot hold takes the default, and the first one is kept to be said
// with its section and key; the read goes on, so one bad key never leaves later settings unread. The file is read
// once for all its keys. A file that is empty, or whose last line has no line end (a copy or a write cut short), is
// damaged: none of its keys is taken.
class Reader {
public:
    explicit Reader(const QString& path)
        : path_(path)
        , file_(platform::fs::normalizePath(path)) {
        if (file_.readFault())
            fault_ = file_.readFault();
        else if (file_.present() && file_.empty())
            fault_ = platform::io::ReadFault{platform::io::ReadFault::Kind::Short, path_, 0, 0};
        else if (file_.present() && !file_.lastLineEnded())
            fault_ = platform::io::ReadFault{platform::io::ReadFault::Kind::Damaged, path_, 0, -1,
                                             QStringLiteral("最後の行に改行がありません")};
        unusable_ = fault_.has_value();
    }

    QString value(const QString& section, const QString& key) {
        section_ = section;
        key_ = key;
        QString v;
        if (!unusable_ && !getIniString(file_, section, key, v))
            ok_ = false;
        return v;
    }

    // The value of the key read last cannot be held by its setting.
    void refuse(const QString& text) {
        ok_ = false;
        if (fault_)
            return;
        QString shown = platform::text::escapeControls(text);
        if (shown.size() > ShownValueLength)
            shown = shown.left(ShownValueLength) + QStringLiteral("…");
        fault_ = platform::io::ReadFault{platform::io::ReadFault::Kind::Damaged, path_, 0, -1,
                                         u'[' + section_ + QStringLiteral("] ") + key_ + QStringLiteral(" の値「") +
                                             shown + QStringLiteral("」は設定できる値ではありません")};
    }

    template <class T, class F>
    T convert(const QString& text, T fallback, F conversion) {
        try {
            return conversion(text);
        } catch (const std::exception&) {
            refuse(text);
            return fallback;
        }
    }

    qint32 toLong(const QString& text, qint32 fallback) {
        return convert<qint32>(text, fallback, [](const QString& t) { return vb::CLng(t); });
    }
    qint16 toInt(const QString& text, qint16 fallback) {
        return convert<qint16>(text, fallback, [](const QString& t) { return vb::CInt(t); });
    }

    // A whole number between `low` and `high`; anything else is refused and gives the default.
    qint64 wholeOf(const QString& text, qint64 low, qint64 high, qint64 fallback) {
        const std::optional<qint64> v = wholeNumberIn(text, low, high);
        if (!v)
            refuse(text);
        return v.value_or(fallback);
    }
    // The same, where an empty text (a key not there) gives the default.
    qint64 wholeOr(const QString& text, qint64 low, qint64 high, qint64 fallback) {
        return text.isEmpty() ? fallback : wholeOf(text, low, high, fallback);
    }
    // A colour number (any 32-bit value, "&H" forms included), else the default.
    qint32 colourOr(const QString& text, const QString& fallbackText) {
        return qint32(wholeOr(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                              vb::CLng(fallbackText)));
    }
    qint16 intOr(const QString& text, qint16 fallback) {
        return qint16(wholeOr(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), fallback));
    }
    // "a number converted to Boolean, else True".
    bool boolNumberOr(const QString& text, bool fallback) {
        if (!vb::IsNumeric(text))
            return fallback;
        return convert<bool>(text, fallback, [](const QString& t) { return vb::CDbl(t) != 0; });
    }
    // True, False or a number; anything else is refused.
    bool boolOf(const QString& text) {
        const QString word = text.trimmed().toUpper();
        if (word != u"TRUE" && word != u"FALSE" && !vb::IsNumeric(text))
            refuse(text);
        return Fnc_GetBoolValue(text, false);
    }

    bool ok() const { return ok_; }
    // Why the file cannot be used as it stands: it could not be read, it is damaged, or a value is refused.
    const std::optional<platform::io::ReadFault>& fault() const { return fault_; }

private:
    QString path_;
    platform::ini::ProfileSnapshot file_;
    std::optional<platform::io::ReadFault> fault_;
    bool unusable_ = false; // the file as a whole: none of its keys is taken
    QString section_;
    QString key_;
    bool ok_ = true;
};

// Splits a bar list after the padding; elements that are not numbers take the default list's element.
QStringList barElements(const QString& value, const QString& defaults, const QString& padding, int count) {
    const QString text = (value.isEmpty() ? defaults : value) + padding;
    const QStringList parts = text.split(u'|');
    const QStringList fallback = defaults.split(u'|');
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const QString element = i < parts.size() ? parts[i] : QString();
        out << (vb::IsNumeric(element) ? element : fallback.value(i));
    }
    return out;
}

void readFont(Reader& r, const QString& key, const QString& defaults, InvoiceFont& font) {
    const QStringList e = barElements(r.value(SecInvoice, key), defaults, QStringLiteral("||||"), 4);
    const QStringList d = defaults.split(u'|');
    font.Value1 = r.toLong(e[0], vb::CLng(d[0]));
    font.Size = r.convert<float>(e[1], float(vb::CDbl(d[1])), [](const QString& t) {
        const double v = vb::CDbl(t);
        if (std::abs(v) > 3.402823466e38)
            vb::raise(vb::ErrOverflow);
        return float(v);
    });
    font.Value2 = r.toInt(e[2], vb::CInt(d[2]));
    font.Value3 = r.toInt(e[3], vb::CInt(d[3]));
}

void readPair(Reader& r, const QString& key, const QString& defaults, InvoicePair& pair) {
    const QStringList e = barElements(r.value(SecInvoice, key), defaults, QStringLiteral("||||"), 2);
    const QStringList d = defaults.split(u'|');
    pair.Value1 = r.toLong(e[0], vb::CLng(d[0]));
    pair.Value2 = r.toLong(e[1], vb::CLng(d[1]));
}

QString boolText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

QString longText(qint64 value) {
    return QString::number(value);
}

} // namespace

QString settingKindKey(int kind) {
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
    return QString::fromUtf16(settingKindTable()[kind].defaults);
}

bool Fnc_GetBoolValue(const QVariant& varPara_Value, bool blnPara_Default) {
    try {
        if (varPara_Value.typeId() == QMetaType::Bool)
            return varPara_Value.toBool();
        const QString text = varPara_Value.toString();
        const QString word = text.trimmed().toUpper();
        if (word == u"TRUE")
            return true;
        if (word == u"FALSE")
            return false;
        if (vb::IsNumeric(text))
            return vb::CDbl(text) != 0;
        return blnPara_Default;
    } catch (const std::exception&) {
        return blnPara_Default;
    }
}

bool Fnc_SetDefaultColor() {
    CommonSetting& s = state().Setting;
    s.BackColor = vb::CLng(DefaultBackColor);
    s.NotInputColor = vb::CLng(DefaultNotInputColor);
    s.LostFocusColor = vb::CLng(DefaultLostFocusColor);
    s.InputColor = vb::CLng(QStringLiteral("&H80000012"));
    s.LabelNotInputColor = vb::CLng(DefaultLabelNotInputColor);
    return true;
}

bool readCommonSettingFile(const QString& path, CommonSetting& s, std::optional<platform::io::ReadFault>& fault) {
    Reader r(path);
    const auto done = [&] {
        fault = r.fault();
        return r.ok() && !fault;
    };
    try {
        const QString flat = vb::UCase(r.value(SecText, QStringLiteral("フラット表示")));
        s.FlatAppearance = flat == u"-1" || flat == u"1" || flat == u"TRUE";
        // The sizes the display menus offer.
        s.TextPoint = qint32(r.wholeOr(r.value(SecText, QStringLiteral("TextPoint")), 0, 5, 0));
        s.DispSize = qint32(r.wholeOr(r.value(SecText, QStringLiteral("DispSize")), 0, 2, 0));
        s.ForeColor = r.colourOr(r.value(SecText, QStringLiteral("ForeColor")), DefaultForeColor);
        s.BackColor = r.colourOr(r.value(SecText, QStringLiteral("BackColor")), DefaultBackColor);
        s.NotInputColor = r.colourOr(r.value(SecText, QStringLiteral("NotInputColor")), DefaultNotInputColor);
        s.LostFocusColor = r.colourOr(r.value(SecText, QStringLiteral("LostFocusColor")), DefaultLostFocusColor);
        s.InputColor = r.colourOr(r.value(SecLabel, QStringLiteral("InputColor")), DefaultInputColor);
        s.LabelNotInputColor =
            r.colourOr(r.value(SecLabel, QStringLiteral("NotInputColor")), DefaultLabelNotInputColor);

        s.WriteAfterNewData = r.boolNumberOr(r.value(SecRegister, QStringLiteral("WriteAfterNewData")), true);
        s.WriteLastData = r.boolNumberOr(r.value(SecRegister, QStringLiteral("WriteLastData")), true);

        s.SetCustomerLen = r.boolNumberOr(r.value(SecDigits, QStringLiteral("SetCustomerLen")), true);
        s.CustomerLen = r.intOr(r.value(SecDigits, QStringLiteral("CustomerLen")), 5);
        s.SetGoodsLen = r.boolNumberOr(r.value(SecDigits, QStringLiteral("SetGoodsLen")), true);
        s.GoodsLen = r.intOr(r.value(SecDigits, QStringLiteral("GoodsLen")), 5);

        s.TeiseiSuuOut = r.boolNumberOr(r.value(SecOutput, QStringLiteral("訂正数")), true);

        readFont(r, QStringLiteral("標準高さフォント"), DefaultHeightFont, s.InvoiceHeightFont);
        readFont(r, QStringLiteral("標準幅フォント"), DefaultWidthFont, s.InvoiceWidthFont);
        readPair(r, QStringLiteral("マージン"), DefaultMargin, s.InvoiceMargin);
        readPair(r, QStringLiteral("データ設定"), DefaultDataSetting, s.InvoiceDataSetting);
        {
            const QString value = r.value(SecInvoice, QStringLiteral("カンマ設定"));
            const QStringList parts =
                ((value.isEmpty() ? DefaultCommaSetting : value) + QStringLiteral("|||||||")).split(u'|');
            for (int i = 0; i <= 5; ++i) {
                const QString e = parts.value(i);
                qint16 flag = 1;
                if (vb::IsNumeric(e)) {
                    const double v = r.convert<double>(e, 1.0, [](const QString& t) { return vb::CDbl(t); });
                    if (v >= 0 && v <= 1)
                        flag = vb::CInt(v);
                }
                s.InvoiceCommaSetting[i] = flag;
            }
        }

        s.PrintAfterRegister = r.boolNumberOr(r.value(SecSlip, QStringLiteral("登録後印刷")), true);
        s.NewAfterChange = r.boolNumberOr(r.value(SecSlip, QStringLiteral("変更新規")), true);

        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (!kindEnabled(kind))
                continue;
            const int n = settingKindOptionCount(kind);
            const QString defaultList = settingKindDefaultOptions(kind);
            const QStringList defaults = defaultList.split(u'|');
            const QStringList highest = QString::fromUtf16(settingKindTable()[kind].highest).split(u'|');
            QString value = Fnc_StrNullCut(r.value(SecSlip, settingKindKey(kind)), TrimBoth);
            if (value.isEmpty())
                value = defaultList;
            const QStringList parts = (value + QString(n, u'|')).split(u'|');
            for (int j = 0; j < n; ++j) {
                // An option the calculation settings offer holds one of its choices; the others any 16-bit number.
                const QString top = highest.value(j);
                const bool offered = !top.isEmpty();
                const qint64 low = offered ? 0 : std::numeric_limits<qint16>::min();
                const qint64 high = offered ? top.toInt() : std::numeric_limits<qint16>::max();
                // An empty value counts 0.
                const QString& e = parts[j];
                s.DenpyouOption(kind, j) =
                    e.isEmpty() ? qint16(0) : qint16(r.wholeOf(e, low, high, defaults[j].toInt()));
            }
        }

        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (!kindEnabled(kind))
                continue;
            QString value = r.value(SecTax, settingKindKey(kind));
            if (Fnc_StrNullCut(value, TrimBoth).isEmpty())
                value = DefaultTax;
            // A lone rate without its bar ("8") is still the rate: close its element before the padding.
            if (!value.endsWith(u'|'))
                value += u'|';
            const QStringList parts = (value + QStringLiteral("0|0|0|0|")).split(u'|');
            // The rates and classes the calculation settings can store: a whole percentage, prices with or without
            // the tax. A rate of -100 would divide the line tax by zero.
            s.TaxRate[kind] = vb::Currency::fromInt(r.wholeOf(parts[0], 0, TaxRateHighest, 5));
            s.TaxPriceMode[kind] = qint32(r.wholeOf(parts[1], 0, 1, 0));
            s.TaxCalcOn[kind] = r.boolOf(parts[2]);
            s.NetCalcOn[kind] = r.boolOf(parts[3]);
        }
        return done();
    } catch (const std::exception&) {
        done();
        return false;
    }
}

bool commonSettingUnread() {
    return dataSetReadFault(state().CommonSettingPath).has_value();
}

bool Fnc_ReadCommonSetting() {
    State& st = state();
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

bool Fnc_WriteCommonSetting() {
    try {
        State& st = state();
        if (st.CommonSettingPath.isEmpty())
            st.CommonSettingPath = settingPath();
        const CommonSetting& s = st.Setting;
        // Every key in one rewrite of the file, with the bytes the key-by-key writes would leave: a crash leaves
        // the old settings or the new ones, never a mix, and a write that fails is reported.
        platform::ini::ProfileBatch batch(platform::fs::normalizePath(st.CommonSettingPath));
        bool written = true;
        auto put = [&](const QString& section, const QString& key, const QString& value) {
            if (!putIniString(batch, section, key, value))
                written = false;
        };
        auto list = [](const QStringList& elements) {
            QString out;
            for (const QString& e : elements)
                out += e + u'|';
            return out;
        };
        auto font = [&](const InvoiceFont& f) {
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
            for (int i = 0; i <= 5; ++i)
                flags << longText(s.InvoiceCommaSetting[i]);
            put(SecInvoice, QStringLiteral("カンマ設定"), list(flags));
        }
        put(SecSlip, QStringLiteral("登録後印刷"), boolText(s.PrintAfterRegister));
        put(SecSlip, QStringLiteral("変更新規"), boolText(s.NewAfterChange));
        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (!kindEnabled(kind))
                continue;
            QStringList options;
            for (int j = 0; j < settingKindOptionCount(kind); ++j)
                options << longText(s.DenpyouOption(kind, j));
            put(SecSlip, settingKindKey(kind), list(options));
        }
        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (!kindEnabled(kind))
                continue;
            put(SecTax, settingKindKey(kind),
                list({s.TaxRate[kind].toString(), longText(s.TaxPriceMode[kind]), boolText(s.TaxCalcOn[kind]),
                      boolText(s.NetCalcOn[kind])}));
        }
        return batch.commit() && written;
    } catch (const std::exception&) {
        return false;
    }
}

qint32 Fnc_ReadStartDenpyouKind() {
    try {
        state().CommonSettingPath = settingPath();
        QString value;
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

bool Fnc_GetDataFolder(QString& strPara_Folder) {
    try {
        QString value;
        if (!Fnc_GetIniString(dataFolderSettingPath(), DataFolderSection, DataFolderKey, value))
            return false;
        strPara_Folder = Fnc_StrNullCut(value, TrimBoth);
        return !strPara_Folder.isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

qint32 Fnc_GetIndexKindOption(qint32 lngPara_Kind) {
    const auto& opt = state().Setting.DenpyouOption;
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
    write = false;
    if (!enabled)
        return true;
    const QString trimmed = Fnc_StrNullCut(text, TrimBoth);
    if (trimmed.isEmpty()) {
        text.clear();
        write = true;
        return true;
    }
    if (trimmed.size() >= length)
        return true;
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
