// The reading of the common settings file Common.VKT: every key the program writes, each value checked against what
// the program's menus and dialogs can store.
#include "common/common_setting.h"
#include "common/common_setting_file.h"
#include "common/sjis_text.h"
#include "common/state.h"
#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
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
namespace ini = platform::ini;

namespace {

// How a value or a line is named in a message: at most this many characters of it.
constexpr qsizetype ShownValueLength = 24;

QString shown(const QString& text) {
    QString out = platform::text::escapeControls(text);
    if (out.size() > ShownValueLength)
        out = out.left(ShownValueLength) + QStringLiteral("…");
    return out;
}

io::ReadFault damaged(const QString& path, const QString& detail) {
    return io::ReadFault{io::ReadFault::Kind::Damaged, path, 0, -1, detail};
}

// The first line of the file that does not read as a line the program writes: one ended by a lone CR (a file cut
// between CR and LF, or two lines that another program reads as one) or by a lone LF, one holding a NUL byte or bytes
// that are no Shift-JIS text, a section line without its "]", an entry without its "=", one before the first section,
// or a section or key that an earlier line has already.
std::optional<QString> unreadableLine(const ini::ProfileSnapshot& file) {
    bool inSection = false;
    int number = 0;
    for (const ini::ProfileLine& line : file.lines()) {
        ++number;
        const QString text = shown(platform::text::fromCp932(line.bytes));
        if (line.end == "\r")
            return QStringLiteral("%1 行目「%2」の改行が CR だけです").arg(number).arg(text);
        // The program ends every line with CR LF: a lone LF is another program's line, or a file changed by hand.
        if (line.end == "\n")
            return QStringLiteral("%1 行目「%2」の改行が LF だけです").arg(number).arg(text);
        if (line.bytes.contains('\0') || !platform::text::isValidCp932(line.bytes) || !line.whole ||
            (line.kind == ini::ProfileLine::Kind::Entry && !inSection))
            return QStringLiteral("%1 行目「%2」を読めません").arg(number).arg(text);
        // A section or key written twice: only the first is ever read, and nothing says which value was meant.
        if (line.earlier > 0)
            return QStringLiteral("%1 行目「%2」は %3 行目と同じ%4です")
                .arg(number)
                .arg(text)
                .arg(line.earlier)
                .arg(line.kind == ini::ProfileLine::Kind::Section ? QStringLiteral("セクション")
                                                                  : QStringLiteral("キー"));
        if (line.kind == ini::ProfileLine::Kind::Section)
            inSection = true;
    }
    return std::nullopt;
}

// One read of the file for all its keys. A key's value that no menu or dialog of the program can store, or a key that
// the program always writes and the file lacks, takes the default; the first one is kept to be said with its section
// and key, and the read goes on, so one bad key never leaves later settings unread. A file that cannot be read as a
// whole (empty, cut, a line that does not read as written) is damaged: none of its keys is taken.
class Reader {
public:
    explicit Reader(const QString& path)
        : path_(path)
        , file_(platform::fs::normalizePath(path)) {
        fault_ = cutShortFault(file_, path_);
        if (!fault_ && file_.present() && file_.empty())
            fault_ = io::ReadFault{io::ReadFault::Kind::Short, path_, 0, 0};
        if (!fault_ && file_.present()) {
            if (const std::optional<QString> line = unreadableLine(file_))
                fault_ = damaged(path_, *line);
        }
        taken_ = file_.present() && !fault_;
    }

    // The value of a key that the program always writes; nothing when the file is not there or cannot be used (every
    // key then takes its default). A key missing from a file is damage.
    std::optional<QString> value(const QString& section, const QString& key) {
        std::optional<QString> v = optionalValue(section, key);
        if (taken_ && !v)
            note(u'[' + section + QStringLiteral("] ") + key + QStringLiteral(" がありません"));
        return v;
    }
    // The value of a key that the program writes only at times, with its section: a section without it is damage.
    std::optional<QString> valueOfSection(const QString& section, const QString& key) {
        if (taken_ && !file_.hasSection(section))
            return std::nullopt;
        return value(section, key);
    }

    // The text (the value of the key read last, or one of its elements) is no value its setting can hold.
    void refuse(const QString& text) {
        note(u'[' + section_ + QStringLiteral("] ") + key_ + QStringLiteral(" の値「") + shown(text) +
             QStringLiteral("」は設定できる値ではありません"));
    }

    // A whole number between `low` and `high`; anything else is refused and gives the default.
    qint64 whole(const QString& text, qint64 low, qint64 high, qint64 fallback) {
        const std::optional<qint64> v = wholeNumberIn(text, low, high);
        if (!v)
            refuse(text);
        return v.value_or(fallback);
    }
    // The same for a single key's value.
    qint64 wholeKey(const QString& section, const QString& key, qint64 low, qint64 high, qint64 fallback) {
        const std::optional<QString> v = value(section, key);
        return v ? whole(*v, low, high, fallback) : fallback;
    }
    bool flag(const QString& text, bool fallback) {
        const std::optional<bool> v = settingFlag(text);
        if (!v)
            refuse(text);
        return v.value_or(fallback);
    }
    bool flagKey(const QString& section, const QString& key, bool fallback) {
        const std::optional<QString> v = value(section, key);
        return v ? flag(*v, fallback) : fallback;
    }
    // A colour the window can show: a colour the colour dialog gives (0x00BBGGRR), or one of the system colours the
    // defaults name (0x80000000 + n), in decimal or with "&H".
    qint32 colourKey(const QString& section, const QString& key, qint32 fallback) {
        const std::optional<QString> v = value(section, key);
        if (!v)
            return fallback;
        const std::optional<qint64> n =
            wholeNumberIn(*v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        const quint32 colour = n ? quint32(qint32(*n)) : 0;
        if (!n || !(colour <= 0xFFFFFFu || (colour >= SystemColourFirst && colour <= SystemColourLast))) {
            refuse(*v);
            return fallback;
        }
        return qint32(colour);
    }
    // A bar list as the program writes it: exactly `count` elements, each followed by "|". Anything else is refused
    // whole (nothing then).
    std::optional<QStringList> elements(const QString& text, int count) {
        QStringList parts = text.split(u'|');
        if (parts.size() != count + 1 || !parts.last().isEmpty()) {
            refuse(text);
            return std::nullopt;
        }
        parts.removeLast();
        return parts;
    }
    std::optional<QStringList> listKey(const QString& section, const QString& key, int count) {
        const std::optional<QString> v = value(section, key);
        return v ? elements(*v, count) : std::nullopt;
    }

    // Why the file cannot be used as it stands.
    const std::optional<io::ReadFault>& fault() const { return fault_; }

private:
    // The key's value as the profile functions give it; nothing when the file is not taken or lacks the key.
    std::optional<QString> optionalValue(const QString& section, const QString& key) {
        section_ = section;
        key_ = key;
        if (!taken_)
            return std::nullopt;
        const std::optional<QString> v = file_.value(section, key);
        if (!v)
            return std::nullopt;
        return Fnc_StrNullCut(*v, TrimRight);
    }

    void note(const QString& detail) {
        if (!fault_)
            fault_ = damaged(path_, detail);
    }

    // The system colours the window resolves (platform/ui): numbers 0 to 24.
    static constexpr quint32 SystemColourFirst = 0x80000000u;
    static constexpr quint32 SystemColourLast = 0x80000018u;

    QString path_;
    ini::ProfileSnapshot file_;
    std::optional<io::ReadFault> fault_;
    bool taken_ = false; // the file is there and whole: its keys are read
    QString section_;
    QString key_;
};

void readFont(Reader& r, const QString& key, const InvoiceFont& fallback, InvoiceFont& font) {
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
void readPair(Reader& r, const QString& key, qint64 low, qint64 high, const InvoicePair& fallback, InvoicePair& pair) {
    pair = fallback;
    const std::optional<QStringList> e = r.listKey(SecInvoice, key, 2);
    if (!e)
        return;
    pair.Value1 = qint32(r.whole((*e)[0], low, high, fallback.Value1));
    pair.Value2 = qint32(r.whole((*e)[1], low, high, fallback.Value2));
}

} // namespace

std::optional<io::ReadFault> cutShortFault(const ini::ProfileSnapshot& file, const QString& path) {
    if (std::optional<io::ReadFault> fault = file.readFault())
        return fault;
    if (file.present() && !file.lastLineEnded())
        return damaged(path, QStringLiteral("最後の行に改行がありません"));
    return std::nullopt;
}

bool readCommonSettingFile(const QString& path, CommonSetting& s, std::optional<io::ReadFault>& fault) {
    Reader r(path);
    try {
        if (const std::optional<QString> flat = r.value(SecText, QStringLiteral("フラット表示")))
            s.FlatAppearance = r.flag(*flat, false);
        else
            s.FlatAppearance = false;
        // The sizes the display menus offer.
        s.TextPoint = qint32(r.wholeKey(SecText, QStringLiteral("TextPoint"), 0, 5, 0));
        s.DispSize = qint32(r.wholeKey(SecText, QStringLiteral("DispSize"), 0, 2, 0));
        s.ForeColor = r.colourKey(SecText, QStringLiteral("ForeColor"), DefaultForeColor);
        s.BackColor = r.colourKey(SecText, QStringLiteral("BackColor"), DefaultBackColor);
        s.NotInputColor = r.colourKey(SecText, QStringLiteral("NotInputColor"), DefaultNotInputColor);
        s.LostFocusColor = r.colourKey(SecText, QStringLiteral("LostFocusColor"), DefaultLostFocusColor);
        s.InputColor = r.colourKey(SecLabel, QStringLiteral("InputColor"), DefaultInputColor);
        s.LabelNotInputColor = r.colourKey(SecLabel, QStringLiteral("NotInputColor"), DefaultLabelNotInputColor);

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
        fault = r.fault().value_or(damaged(path, QString()));
        return false;
    }
    fault = r.fault();
    return !fault;
}

} // namespace common
