/*
 * Tests how the common settings file is read and written: a CP932 file of INI-style sections,
 * found under the folder that an environment variable names. init resets the shared state, points
 * that variable at a temporary directory, deletes both settings files and enables kinds 0 to 8
 * before each slot. Most slots build a file from the default text with some keys changed and run
 * Fnc_ReadCommonSetting. They then check state().Setting, the lines Fnc_WriteCommonSetting writes,
 * or the read fault noted for the file. Each *_data slot supplies the rows for the slot of the
 * same name.
 */
#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/text/cp932.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "support/common_settings.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace common;
using platform::vb::Currency;

namespace {

// Every lone LF becomes CRLF before CP932 encoding, so text written here with "\n" gives the line
// ends the reader accepts. Text passed in should therefore hold only LF.
void writeCp932(const QString& path, const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    testsupport::writeBytes(path, platform::text::toCp932(crlf));
}

// The whole file the program writes with its defaults, with values set: each change "section|key|value".
QString settingsWith(const QStringList& changes) {
    // Starts from the program's default file text, so a change only needs to name the keys that
    // differ.
    QString text = testsupport::defaultCommonSettings();
    for (const QString& change : changes) {
        // Each change needs at least a section and a key. Everything after the second bar is
        // joined back with '|', so list values keep their bars. For example, "消費税|E様式|8|1|-1|0|"
        // sets key E様式 in 消費税 to "8|1|-1|0|".
        const QStringList parts = change.split(u'|');
        text = testsupport::withSetting(text, parts[0], parts[1], parts.mid(2).join(u'|'));
    }
    return text;
}

// The cause said for the file.
QString causeOf(const QString& path) {
    const std::optional<platform::io::ReadFault> fault = dataSetReadFault(path);
    // With no fault noted this gives an empty string, used as the QVERIFY2 message when a read
    // unexpectedly fails.
    return fault ? platform::io::readFaultCause(*fault) : QString();
}

// A text box of the control model as far as the zero fill uses it.
struct FakeBox {
    // Holds the box text that the zero fill reads and writes.
    QString value;
    // Counts setText calls, so zeroFill can tell a changed value from an unchanged one left
    // without a write.
    int writes = 0;
    QString text() const { return value; }
    void setText(const QString& t) {
        value = t;
        ++writes;
    }
};

} // namespace

class TestCommonSetting : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The settings path under the temporary directory; missingFileGivesDefaults checks that
    // state().CommonSettingPath resolves to it.
    QString file() const { return dir_.filePath(QStringLiteral("Common.VKT")); }

private slots:
    void init() {
        // Clears the state from the previous slot before the home folder and the kind filter are
        // set again.
        resetState();
        qputenv("QUILLORY_HOME", dir_.path().toLocal8Bit());
        // Both files are deleted so that each slot starts with no settings and no data-folder
        // file.
        QFile::remove(file());
        QFile::remove(dir_.filePath(QStringLiteral("CommonV2_5.INI")));
        // The filter decides which kinds' keys are read and written. Kinds 0 to 8 cover all nine
        // rows of the kind table.
        state().isDenpyouKindEnabled = [](qint32 kind) { return kind >= 0 && kind <= 8; };
    }

    void missingFileGivesDefaults() {
        // With no file, the read succeeds and every field takes its default.
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        QCOMPARE(state().CommonSettingPath, dir_.path() + QStringLiteral("/Common.VKT"));
        QCOMPARE(s.FlatAppearance, false);
        QCOMPARE(s.TextPoint, 0);
        QCOMPARE(s.DispSize, 0);
        // System colours are stored as signed 32-bit values with the top bit set. 0x80000008u cast
        // to qint32 is -2147483640, the decimal form in singleValues.
        QCOMPARE(s.ForeColor, qint32(0x80000008u));
        QCOMPARE(s.BackColor, 0xC0FFFF);
        QCOMPARE(s.NotInputColor, 0xC0C0C0);
        QCOMPARE(s.LostFocusColor, qint32(0x80000005u));
        QCOMPARE(s.InputColor, 0xFF0000);
        QCOMPARE(s.LabelNotInputColor, qint32(0x80000012u));
        QVERIFY(s.WriteAfterNewData && s.WriteLastData && s.TeiseiSuuOut && s.PrintAfterRegister && s.NewAfterChange);
        QVERIFY(s.SetCustomerLen);
        QVERIFY(s.SetGoodsLen);
        QCOMPARE(s.CustomerLen, qint16(5));
        QCOMPARE(s.GoodsLen, qint16(5));
        QCOMPARE(s.InvoiceHeightFont.Value1, 1);
        QCOMPARE(s.InvoiceHeightFont.Size, 12.0f);
        QCOMPARE(s.InvoiceHeightFont.Value3, qint16(240));
        QCOMPARE(s.InvoiceWidthFont.Size, 11.0f);
        QCOMPARE(s.InvoiceMargin.Value1, 480);
        QCOMPARE(s.InvoiceDataSetting.Value2, 19);
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(s.InvoiceCommaSetting[i], qint16(1));
        // Every option's default is the matching bar-separated field of settingKindDefaultOptions.
        // For kind 4, "1|8|0|…" gives option 1 the value 8.
        for (int kind = 0; kind <= 8; ++kind) {
            const QStringList defaults = settingKindDefaultOptions(kind).split(u'|');
            for (int j = 0; j < settingKindOptionCount(kind); ++j)
                QCOMPARE(s.DenpyouOption(kind, j), qint16(defaults[j].toInt()));
            // The tax defaults are the same for every kind: rate 5, mode 0, both switches off.
            QCOMPARE(s.TaxRate[kind], Currency::fromInt(5));
            QCOMPARE(s.TaxPriceMode[kind], 0);
            QCOMPARE(s.TaxCalcOn[kind], false);
            QCOMPARE(s.NetCalcOn[kind], false);
        }
        // Kind 4 has 14 options, so option 13 is its last one, and field 13 of its default string
        // is 0.
        QCOMPARE(s.DenpyouOption(4, 13), qint16(0));
        QCOMPARE(s.DenpyouOption(3, 0), qint16(0));
        QCOMPARE(s.DenpyouOption(6, 4), qint16(1));
        // Reading the defaults must not create the file.
        QVERIFY(!QFile::exists(file()));
    }

    void defaultsWrittenMatchGolden() {
        QVERIFY(Fnc_ReadCommonSetting());
        QVERIFY(Fnc_WriteCommonSetting());
        const QByteArray golden =
            testsupport::readBytes(QStringLiteral(QUILLORY_TEST_DATA "/common/Common_defaults.VKT"));
        QVERIFY(!golden.isEmpty());
        const QByteArray written = testsupport::readBytes(file());
        // On a mismatch, the decoded text is logged before the byte comparison so the difference
        // can be seen.
        if (written != golden)
            qWarning().noquote() << platform::text::fromCp932(written);
        QCOMPARE(written, golden);
        // reading it back and writing again changes nothing
        QVERIFY(Fnc_ReadCommonSetting());
        QVERIFY(Fnc_WriteCommonSetting());
        QCOMPARE(testsupport::readBytes(file()), golden);
    }

    // One read of the file per call, however large it is (a key-by-key reading read a 1 MB file some 40 times).
    void readTakesOneReadOfTheFile() {
        QString notes;
        for (int i = 0; i < 20000; ++i)
            notes += QStringLiteral("; note %1 of a large hand-kept file\r\n").arg(i);
        QString text = settingsWith({QStringLiteral("テキスト表示|TextPoint|3"), QStringLiteral("桁数|GoodsLen|7"),
                                     QStringLiteral("消費税|E様式|8|1|-1|0|")});
        // The notes go before [桁数], so keys on both sides of them must still be read.
        text.insert(text.indexOf(QStringLiteral("[桁数]")), notes);
        testsupport::writeBytes(file(), platform::text::toCp932(text));
        const qint64 size = QFileInfo(file()).size();
        QVERIFY(size > 700000);
        const qint64 before = testsupport::bytesReadSoFar();
        QVERIFY(Fnc_ReadCommonSetting());
        // The bytes read may exceed the file size by at most 4096, which allows a single pass and
        // no more.
        QVERIFY(testsupport::bytesReadSoFar() - before < size + 4096);
        QCOMPARE(state().Setting.TextPoint, 3);
        QCOMPARE(state().Setting.GoodsLen, qint16(7));
        // The key E様式 belongs to kind 6 (see kindTable), so the value "8|1|-1|0|" sets TaxRate[6]
        // to 8 and turns TaxCalcOn[6] on.
        QCOMPARE(state().Setting.TaxRate[6], Currency::fromInt(8));
        QCOMPARE(state().Setting.TaxCalcOn[6], true);
    }

    // All keys in one rewrite that leaves the bytes the key-by-key writes leave, on a file kept by hand: odd
    // spacing, comments, keys in another order and case, sections the program does not know.
    void writeIsOneRewriteOfTheKeyByKeyBytes() {
        QVERIFY(Fnc_ReadCommonSetting()); // the defaults
        state().Setting.DispSize = 2;
        state().Setting.TaxRate[3] = Currency::fromInt(10);
        const QString handKept = QStringLiteral("; kept by hand\n[ラベル表示]\n  notinputcolor = 5 \n\n[その他]\nx=1\n"
                                                "[テキスト表示]\nDispSize=1\n; colours\n[請求書]\n");
        // The same hand-kept text goes into both the settings file and the expected file, so any
        // difference comes from the writes alone.
        writeCp932(file(), handKept);
        const QString expected = dir_.filePath(QStringLiteral("expected.VKT"));
        writeCp932(expected, handKept);
        // The key-by-key writes: the default file's entries in their order, with the two changed values.
        QString golden = platform::text::fromCp932(
            testsupport::readBytes(QStringLiteral(QUILLORY_TEST_DATA "/common/Common_defaults.VKT")));
        golden.replace(QStringLiteral("DispSize=0"), QStringLiteral("DispSize=2"));
        // This checks that the default line exists, so the replacement below cannot silently do
        // nothing.
        QVERIFY(golden.contains(QStringLiteral("菓子統一=5|0|0|0|")));
        golden.replace(QStringLiteral("菓子統一=5|0|0|0|"), QStringLiteral("菓子統一=10|0|0|0|"));
        QString section;
        int puts = 0;
        // The golden text is CRLF-separated. SkipEmptyParts drops the empty part after the final
        // CRLF.
        for (const QString& line : golden.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (line.startsWith(u'[')) {
                // Drops the first and last characters, "[" and "]", to get the section name.
                section = line.mid(1, line.size() - 2);
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            // The key is everything before the first '=' and the value everything after, so values
            // containing '=' keep it.
            QVERIFY(Fnc_PutIniString(expected, section, line.left(equals), line.mid(equals + 1)));
            ++puts;
        }
        // Guards against a golden file that parses to no entries, which would make the comparison
        // pass trivially.
        QVERIFY(puts > 30);
        QVERIFY(Fnc_WriteCommonSetting());
        // The single rewrite must match, byte for byte, the result of the key-by-key puts on the
        // hand-kept file.
        QCOMPARE(testsupport::readBytes(file()), testsupport::readBytes(expected));
        QVERIFY(
            platform::text::fromCp932(testsupport::readBytes(file())).contains(QStringLiteral("菓子統一=10|0|0|0|")));
    }

    void failedWriteIsReported() {
        QVERIFY(Fnc_ReadCommonSetting());
        // A path whose folder does not exist must make the write return false.
        state().CommonSettingPath = dir_.filePath(QStringLiteral("missing/Common.VKT"));
        QVERIFY(!Fnc_WriteCommonSetting());
        // A directory standing where the file should be must also fail.
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("folder.VKT"))));
        state().CommonSettingPath = dir_.filePath(QStringLiteral("folder.VKT"));
        QVERIFY(!Fnc_WriteCommonSetting());
    }

    void onlyEnabledKinds() {
        // Only kind 6 is enabled, so only kind 6's keys may be read or written.
        state().isDenpyouKindEnabled = [](qint32 kind) { return kind == 6; };
        // The file as the program writes it with kind 6 alone, and a key of another kind that is not read.
        QString kept = settingsWith({QStringLiteral("伝票登録|E様式|0|0|0|0|2|1|1|")});
        for (int kind = 0; kind < SettingKindCount; ++kind) {
            if (kind != 6) {
                // Removes every other kind's key from both kind sections, which leaves the file
                // the program writes when kind 6 is the only kind enabled.
                kept = testsupport::withoutSetting(kept, QStringLiteral("伝票登録"), settingKindKey(kind));
                kept = testsupport::withoutSetting(kept, QStringLiteral("消費税"), settingKindKey(kind));
            }
        }
        // C様式 belongs to a disabled kind, so its odd value must be neither read nor rewritten.
        kept =
            testsupport::withSetting(kept, QStringLiteral("伝票登録"), QStringLiteral("C様式"), QStringLiteral("9|9|"));
        testsupport::writeBytes(file(), platform::text::toCp932(kept));
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        // Kind 5 is disabled, so its option keeps the 0 that resetState left instead of a value
        // from the file.
        QCOMPARE(s.DenpyouOption(5, 0), qint16(0));
        QCOMPARE(s.DenpyouOption(6, 4), qint16(2));
        QVERIFY(Fnc_WriteCommonSetting());
        const QString text = platform::text::fromCp932(testsupport::readBytes(file()));
        QVERIFY(text.contains(QStringLiteral("E様式=0|0|0|0|2|1|1|\r\n")));
        QVERIFY(text.contains(QStringLiteral("C様式=9|9|\r\n"))); // kept as it stood, not rewritten
        // A disabled kind's key that is not in the file must not be added by the write.
        QVERIFY(!text.contains(QStringLiteral("家具統一")));
        // Kind 6's tax line keeps its default list right after the section header.
        QVERIFY(text.contains(QStringLiteral("[消費税]\r\nE様式=5|0|0|0|\r\n")));
    }

    void singleValues_data() {
        QTest::addColumn<QString>("change"); // section|key|value
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<QString>("writtenLine");
        // Hex written as "&HFF" is read as 255 and written back in decimal.
        QTest::newRow("hex colour") << "テキスト表示|BackColor|&HFF"
                                    << "BackColor" << qint64(255) << "BackColor=255";
        QTest::newRow("system colour decimal") << "テキスト表示|ForeColor|-2147483640"
                                               << "ForeColor" << qint64(qint32(0x80000008u)) << "ForeColor=-2147483640";
        QTest::newRow("text point 3") << "テキスト表示|TextPoint|3"
                                      << "TextPoint" << qint64(3) << "TextPoint=3";
        QTest::newRow("disp size 2") << "テキスト表示|DispSize|2"
                                     << "DispSize" << qint64(2) << "DispSize=2";
        // Boolean words and -1 are read as true, and each is written back as 1.
        QTest::newRow("flat true lower") << "テキスト表示|フラット表示|true"
                                         << "FlatAppearance" << qint64(1) << QStringLiteral("フラット表示=1");
        QTest::newRow("flat -1") << "テキスト表示|フラット表示|-1"
                                 << "FlatAppearance" << qint64(1) << QStringLiteral("フラット表示=1");
        QTest::newRow("customer len") << "桁数|CustomerLen|8"
                                      << "CustomerLen" << qint64(8) << "CustomerLen=8";
        QTest::newRow("zero fill off") << "桁数|SetCustomerLen|0"
                                       << "SetCustomerLen" << qint64(0) << "SetCustomerLen=0";
    }
    void singleValues() {
        QFETCH(QString, change);
        QFETCH(QString, field);
        QFETCH(qint64, expected);
        QFETCH(QString, writtenLine);
        // The file holds the defaults except for the single change in this row.
        testsupport::writeBytes(file(), platform::text::toCp932(settingsWith({change})));
        QVERIFY2(Fnc_ReadCommonSetting(), qPrintable(causeOf(file())));
        const CommonSetting& s = state().Setting;
        // The value stays -999 if the field name matches no branch, so a mistyped row fails the
        // comparison.
        qint64 value = -999;
        if (field == u"BackColor")
            value = s.BackColor;
        else if (field == u"ForeColor")
            value = s.ForeColor;
        else if (field == u"TextPoint")
            value = s.TextPoint;
        else if (field == u"DispSize")
            value = s.DispSize;
        else if (field == u"FlatAppearance")
            value = s.FlatAppearance ? 1 : 0;
        else if (field == u"CustomerLen")
            value = s.CustomerLen;
        else if (field == u"SetCustomerLen")
            value = s.SetCustomerLen ? 1 : 0;
        QCOMPARE(value, expected);
        QVERIFY(Fnc_WriteCommonSetting());
        const QString text = platform::text::fromCp932(testsupport::readBytes(file()));
        // The written line must be a whole line, ended by CRLF.
        QVERIFY2(text.contains(writtenLine + QStringLiteral("\r\n")), qPrintable(text));
    }

    void taxValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("calc");
        QTest::addColumn<bool>("net");
        // A tax list has four fields: rate, price mode, tax switch and net switch. Both switches
        // accept -1 or 0 and word forms.
        QTest::newRow("as written") << "8|1|-1|0|"
                                    << "8" << 1 << true << false;
        QTest::newRow("flags as words") << "10|1|True|false|"
                                        << "10" << 1 << true << false;
    }
    void taxValues() {
        QFETCH(QString, value);
        QFETCH(QString, rate);
        QFETCH(int, mode);
        QFETCH(bool, calc);
        QFETCH(bool, net);
        testsupport::writeBytes(file(),
                                platform::text::toCp932(settingsWith({QStringLiteral("消費税|E様式|") + value})));
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        QCOMPARE(s.TaxRate[6], Currency::parse(rate));
        QCOMPARE(s.TaxPriceMode[6], mode);
        QCOMPARE(s.TaxCalcOn[6], calc);
        QCOMPARE(s.NetCalcOn[6], net);
    }

    void badKeyTakesDefaultAndReadGoesOn() {
        // Set to 0 so the 7 read later shows the read went on past the refused CustomerLen key.
        state().Setting.GoodsLen = 0;
        testsupport::writeBytes(
            file(), platform::text::toCp932(settingsWith(
                        {QStringLiteral("テキスト表示|BackColor|99999999999"), QStringLiteral("桁数|CustomerLen|70000"),
                         QStringLiteral("桁数|GoodsLen|7"), QStringLiteral("消費税|E様式|abc|1|-1|-1|")})));
        // Any refused value makes the whole read return false, even though the other keys are
        // taken.
        QVERIFY(!Fnc_ReadCommonSetting());
        // The first value refused is the one said.
        const std::optional<platform::io::ReadFault> fault = dataSetReadFault(file());
        QVERIFY(fault);
        QCOMPARE(fault->detail,
                 QStringLiteral("[テキスト表示] BackColor の値「99999999999」は設定できる値ではありません"));
        const CommonSetting& s = state().Setting;
        QCOMPARE(s.BackColor, 0xC0FFFF);
        // 70000 does not fit in the qint16 field, so CustomerLen keeps its default of 5.
        QCOMPARE(s.CustomerLen, qint16(5));
        QCOMPARE(s.GoodsLen, qint16(7));
        // Only the refused field of the tax list falls back: the rate stays 5 while mode 1 and the
        // switch -1 are taken.
        QCOMPARE(s.TaxRate[6], Currency::fromInt(5));
        QCOMPARE(s.TaxPriceMode[6], 1);
        QVERIFY(s.TaxCalcOn[6]);
        QCOMPARE(s.InputColor, 0xFF0000);
    }

    // A value that no menu or dialog of the program can store is refused with the file, its section and its key: the
    // read fails, the fault is noted for the file, and the setting keeps its default, so nothing is computed with the
    // value. The ranges are the choices the display menus, the colour dialog and the calculation settings offer; a key
    // that nothing changes holds a value of its kind as the program writes it (a Boolean -1 or 0, a list of exactly its
    // elements, a number its field holds), and a code length the code boxes can hold.
    void valueNoSettingHoldsIsRefused_data() {
        QTest::addColumn<QString>("change"); // section|key|value
        QTest::addColumn<QString>("named");  // section, key and value as the message names them
        // Source literals are UTF-8, so both columns are filled through fromUtf8.
        const auto row = [](const char* tag, const char* change, const char* named) {
            QTest::newRow(tag) << QString::fromUtf8(change) << QString::fromUtf8(named);
        };
        row("tax rate -100", "消費税|E様式|-100|0|0|0|", "[消費税] E様式 の値「-100」");
        row("tax rate 8.5", "消費税|E様式|8.5|1|-1|0|", "[消費税] E様式 の値「8.5」");
        row("tax rate 99999", "消費税|E様式|99999|0|0|0|", "[消費税] E様式 の値「99999」");
        row("tax rate abc", "消費税|E様式|abc|0|0|0|", "[消費税] E様式 の値「abc」");
        row("tax rate empty", "消費税|E様式||1|0|0|", "[消費税] E様式 の値「」");
        row("tax class 2", "消費税|E様式|8|2|0|0|", "[消費税] E様式 の値「2」");
        row("tax switch not a flag", "消費税|E様式|10|1|x|1|", "[消費税] E様式 の値「x」");
        row("tax switch 7", "消費税|E様式|10|1|7|0|", "[消費税] E様式 の値「7」");
        // A list field or its trailing bar is missing, so the whole value is quoted, not a single
        // field.
        row("tax rate alone", "消費税|E様式|8", "[消費税] E様式 の値「8」");
        row("tax rate alone with its bar", "消費税|E様式|8|", "[消費税] E様式 の値「8|」");
        row("tax list empty", "消費税|E様式|", "[消費税] E様式 の値「」");
        row("cost rounding 3", "伝票登録|E様式|1|8|0|1|3|0|0|", "[伝票登録] E様式 の値「3」");
        row("check digit -1", "伝票登録|E様式|1|8|0|1|1|0|-1|", "[伝票登録] E様式 の値「-1」");
        row("option past 16 bits", "伝票登録|E様式|1|70000|0|1|1|0|0|", "[伝票登録] E様式 の値「70000」");
        row("option with decimals", "伝票登録|E様式|1|8.5|0|1|1|0|0|", "[伝票登録] E様式 の値「8.5」");
        row("option empty", "伝票登録|E様式|1|8||1|1|0|0|", "[伝票登録] E様式 の値「」");
        // Nine fields for a kind with seven options fail the count, so the message quotes the
        // whole list.
        row("options nine fields", "伝票登録|E様式|1|8|0|1|1|0|0|0|0|", "[伝票登録] E様式 の値「1|8|0|1|1|0|0|0|0|」");
        row("options without the last bar", "伝票登録|E様式|1|8|0|1|2", "[伝票登録] E様式 の値「1|8|0|1|2」");
        row("text point 7", "テキスト表示|TextPoint|7", "[テキスト表示] TextPoint の値「7」");
        row("text point word", "テキスト表示|TextPoint|big", "[テキスト表示] TextPoint の値「big」");
        row("display size -1", "テキスト表示|DispSize|-1", "[テキスト表示] DispSize の値「-1」");
        row("flat 2", "テキスト表示|フラット表示|2", "[テキスト表示] フラット表示 の値「2」");
        row("fore colour empty", "テキスト表示|ForeColor|", "[テキスト表示] ForeColor の値「」");
        row("colour word", "ラベル表示|InputColor|red", "[ラベル表示] InputColor の値「red」");
        row("colour past the system colours", "テキスト表示|LostFocusColor|-2147483623",
            "[テキスト表示] LostFocusColor の値「-2147483623」");
        row("colour with a fourth byte", "ラベル表示|NotInputColor|16777216",
            "[ラベル表示] NotInputColor の値「16777216」");
        row("WriteLastData 7", "登録|WriteLastData|7", "[登録] WriteLastData の値「7」");
        row("zero fill word", "桁数|SetCustomerLen|yes", "[桁数] SetCustomerLen の値「yes」");
        row("customer length 99", "桁数|CustomerLen|99", "[桁数] CustomerLen の値「99」");
        row("goods length -1", "桁数|GoodsLen|-1", "[桁数] GoodsLen の値「-1」");
        row("corrected quantities 2", "出力|訂正数|2", "[出力] 訂正数 の値「2」");
        row("margin -99999", "請求書|マージン|-99999", "[請求書] マージン の値「-99999」");
        row("margin below 0", "請求書|マージン|-1|0|", "[請求書] マージン の値「-1」");
        row("margin past its range", "請求書|マージン|480|32768|", "[請求書] マージン の値「32768」");
        row("tax rate 101", "消費税|E様式|101|0|0|0|", "[消費税] E様式 の値「101」");
        row("margin not a number", "請求書|マージン|x|7|", "[請求書] マージン の値「x」");
        row("font size word", "請求書|標準高さフォント|1|big|0|240|", "[請求書] 標準高さフォント の値「big」");
        row("comma setting of two fields", "請求書|カンマ設定|1|1|", "[請求書] カンマ設定 の値「1|1|」");
        row("comma flag 2", "請求書|カンマ設定|0|2|1|1|1|1|", "[請求書] カンマ設定 の値「2」");
        row("print after register 5", "伝票登録|登録後印刷|5", "[伝票登録] 登録後印刷 の値「5」");
        row("start kind 42", "伝票種類|開始伝票種類|42", "[伝票種類] 開始伝票種類 の値「42」");
        row("start kind empty", "伝票種類|開始伝票種類|", "[伝票種類] 開始伝票種類 の値「」");
        // Values longer than 24 characters are cut to their first 24 followed by "…".
        row("long value cut in the message", "消費税|E様式|1234567890123456789012345678901234567890|0|0|0|",
            "[消費税] E様式 の値「123456789012345678901234…」");
    }
    void valueNoSettingHoldsIsRefused() {
        QFETCH(QString, change);
        QFETCH(QString, named);
        testsupport::writeBytes(file(), platform::text::toCp932(settingsWith({change})));
        QVERIFY(!Fnc_ReadCommonSetting());
        const std::optional<platform::io::ReadFault> fault = dataSetReadFault(file());
        QVERIFY(fault);
        QCOMPARE(fault->path, file());
        QCOMPARE(platform::io::readFaultCause(*fault),
                 QStringLiteral("壊れています（") + named + QStringLiteral("は設定できる値ではありません）"));
        // Nothing is computed with the value: its setting holds a value it can hold.
        const CommonSetting& s = state().Setting;
        // After a refusal, each checked field must still be inside its allowed range: a rate from
        // 0 to 100, a mode of 0 or 1, and so on.
        QVERIFY(s.TaxRate[6] >= Currency::fromInt(0) && s.TaxRate[6] <= Currency::fromInt(100));
        QVERIFY(s.TaxPriceMode[6] == 0 || s.TaxPriceMode[6] == 1);
        QVERIFY(s.DenpyouOption(6, 4) >= 0 && s.DenpyouOption(6, 4) <= 2);
        QVERIFY(s.TextPoint >= 0 && s.TextPoint <= 5);
        QVERIFY(s.DispSize >= 0 && s.DispSize <= 2);
        QVERIFY(s.CustomerLen >= 0 && s.CustomerLen <= 8);
        // Only the margin row changes this key, and the refused value must leave 480.
        QVERIFY(s.InvoiceMargin.Value1 == 480);
        // The file put right reads again, and the fault goes: every choice the display menus and the dialogs store is
        // taken as it stands.
        testsupport::writeBytes(
            file(),
            platform::text::toCp932(settingsWith(
                {QStringLiteral("テキスト表示|TextPoint|5"), QStringLiteral("テキスト表示|DispSize|2"),
                 QStringLiteral("テキスト表示|BackColor|&H80000005"), QStringLiteral("テキスト表示|フラット表示|TRUE"),
                 QStringLiteral("ラベル表示|InputColor|16777215"), QStringLiteral("登録|WriteLastData|0"),
                 QStringLiteral("桁数|CustomerLen|8"), QStringLiteral("桁数|GoodsLen|0"),
                 QStringLiteral("請求書|カンマ設定|0|1|0|1|0|1|"), QStringLiteral("請求書|マージン|32767|0|"),
                 QStringLiteral("伝票登録|E様式|-3|8|0|1|2|1|1|"), QStringLiteral("伝票登録|菓子統一|1|1|8|0|1|2|0|1|"),
                 QStringLiteral("消費税|E様式|100|1|True|-1|"), QStringLiteral("消費税|百貨店1仕入|0|0|0|0|"),
                 QStringLiteral("伝票種類|開始伝票種類|6")})));
        QVERIFY2(Fnc_ReadCommonSetting(), qPrintable(causeOf(file())));
        // A clean read clears the fault noted for the file.
        QVERIFY(!dataSetReadFault(file()));
        QCOMPARE(s.TextPoint, 5);
        QCOMPARE(s.DispSize, 2);
        QCOMPARE(s.BackColor, qint32(0x80000005u));
        QVERIFY(s.FlatAppearance);
        QCOMPARE(s.InputColor, 0xFFFFFF);
        QVERIFY(!s.WriteLastData);
        QVERIFY(s.SetCustomerLen);
        QCOMPARE(s.CustomerLen, qint16(8));
        QCOMPARE(s.GoodsLen, qint16(0));
        QCOMPARE(s.InvoiceCommaSetting[0], qint16(0));
        QCOMPARE(s.InvoiceCommaSetting[5], qint16(1));
        QCOMPARE(s.InvoiceMargin.Value1, 32767);
        QCOMPARE(s.DenpyouOption(6, 0), qint16(-3));
        QCOMPARE(s.DenpyouOption(6, 4), qint16(2));
        QCOMPARE(s.DenpyouOption(6, 6), qint16(1));
        // The 菓子統一 list in 伝票登録 sets kind 3's options, so field 0 is 1 and field 5 is 2.
        QCOMPARE(s.DenpyouOption(3, 0), qint16(1));
        QCOMPARE(s.DenpyouOption(3, 5), qint16(2));
        QCOMPARE(s.TaxRate[6], Currency::fromInt(100));
        QVERIFY(s.TaxCalcOn[6] && s.NetCalcOn[6]);
        // 百貨店1仕入 is kind 0, so its tax rate of 0 is accepted.
        QCOMPARE(s.TaxRate[0], Currency::fromInt(0));
    }

    // A settings file with nothing in it, whose last line has no line end (a write or a copy cut short), or with a line
    // the program never writes, is damaged: none of its keys is taken, and the fault names the file.
    void damagedFileIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause");
        const QString cut = QStringLiteral("壊れています（最後の行に改行がありません）");
        // An empty file gets its own cause, which names zero bytes, in place of the cut-line
        // cause.
        QTest::newRow("empty") << QByteArray() << QStringLiteral("壊れています（0 バイトしかありません）");
        QTest::newRow("cut in a line") << platform::text::toCp932(
                                              QStringLiteral("[消費税]\r\nE様式=8|1|-1|0|\r\n[伝票"))
                                       << cut;
        QTest::newRow("cut in a value") << platform::text::toCp932(QStringLiteral("[消費税]\r\nE様式=8|1|0")) << cut;
        // A file that ends right after the last value, with no CRLF, counts as cut short.
        QTest::newRow("cut before the line end")
            << platform::text::toCp932(QStringLiteral("[消費税]\r\nE様式=8|1|-1|0|")) << cut;
        // Lines the program never writes: ended by a lone LF (a file changed by another program), a key or a section
        // that the file has already (the reader would take the first and say nothing of the other).
        QTest::newRow("lines ended by LF")
            << platform::text::toCp932(settingsWith({}).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
            << QStringLiteral("壊れています（1 行目「[テキスト表示]」の改行が LF だけです）");
        QTest::newRow("a key twice")
            << platform::text::toCp932(settingsWith({}).replace(QStringLiteral("CustomerLen=5\r\n"),
                                                                QStringLiteral("CustomerLen=5\r\ncustomerlen = 7\r\n")))
            << QStringLiteral("壊れています（18 行目「customerlen = 7」は 17 行目と同じキーです）");
        QTest::newRow("a section twice") << platform::text::toCp932(settingsWith({}) + QStringLiteral("[桁数]\r\n"))
                                         << QStringLiteral(
                                                "壊れています（%1 行目「[桁数]」は 15 行目と同じセクションです）")
                                                .arg(settingsWith({}).count(QStringLiteral("\r\n")) + 1);
    }
    void damagedFileIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        testsupport::writeBytes(file(), bytes);
        QVERIFY(!Fnc_ReadCommonSetting());
        const std::optional<platform::io::ReadFault> fault = dataSetReadFault(file());
        QVERIFY(fault);
        QCOMPARE(fault->path, file());
        QCOMPARE(platform::io::readFaultCause(*fault), cause);
        // Kind 6's tax values are checked to show that none of the damaged file's keys were taken,
        // including the E様式 line that came before the damage.
        QCOMPARE(state().Setting.TaxRate[6], Currency::fromInt(5));
        QCOMPARE(state().Setting.TaxPriceMode[6], 0);
        QVERIFY(!state().Setting.TaxCalcOn[6]);
        // The file put right reads again.
        testsupport::writeBytes(file(),
                                platform::text::toCp932(settingsWith({QStringLiteral("消費税|E様式|8|1|-1|0|")})));
        // Rewriting the file whole makes the next read succeed and clears the fault.
        QVERIFY2(Fnc_ReadCommonSetting(), qPrintable(causeOf(file())));
        QVERIFY(!dataSetReadFault(file()));
        QCOMPARE(state().Setting.TaxRate[6], Currency::fromInt(8));
    }

    void invoiceLists() {
        testsupport::writeBytes(
            file(), platform::text::toCp932(settingsWith({QStringLiteral("請求書|標準高さフォント|2|10.5|0|240|"),
                                                          QStringLiteral("請求書|マージン|720|7|"),
                                                          QStringLiteral("請求書|カンマ設定|0|1|1|1|1|0|")})));
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        QCOMPARE(s.InvoiceHeightFont.Value1, 2);
        QCOMPARE(s.InvoiceHeightFont.Size, 10.5f);
        QCOMPARE(s.InvoiceHeightFont.Value2, qint16(0));
        QCOMPARE(s.InvoiceHeightFont.Value3, qint16(240));
        QCOMPARE(s.InvoiceMargin.Value1, 720);
        QCOMPARE(s.InvoiceMargin.Value2, 7);
        const qint16 flags[6] = {0, 1, 1, 1, 1, 0};
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(s.InvoiceCommaSetting[i], flags[i]);
        QVERIFY(Fnc_WriteCommonSetting());
        const QString text = platform::text::fromCp932(testsupport::readBytes(file()));
        // Lists are written back with a trailing bar, and 10.5 keeps its decimal.
        QVERIFY(text.contains(QStringLiteral("標準高さフォント=2|10.5|0|240|\r\n")));
        QVERIFY(text.contains(QStringLiteral("マージン=720|7|\r\n")));
        QVERIFY(text.contains(QStringLiteral("カンマ設定=0|1|1|1|1|0|\r\n")));
    }

    void startKind() {
        // With no settings file, the start kind is -1.
        QCOMPARE(Fnc_ReadStartDenpyouKind(), -1);
        QVERIFY(Fnc_WriteStartDenpyouKind(6));
        QCOMPARE(Fnc_ReadStartDenpyouKind(), 6);
        writeCp932(file(), QStringLiteral("[伝票種類]\n開始伝票種類=abc\n"));
        // A start kind that is not a number also gives -1.
        QCOMPARE(Fnc_ReadStartDenpyouKind(), -1);
    }

    void dataFolder() {
        QString folder = QStringLiteral("before");
        // With no data-folder file, the call returns false and empties the out parameter.
        QVERIFY(!Fnc_GetDataFolder(folder));
        QCOMPARE(folder, QString());
        // writeCp932 turns the LFs into CRLFs, and the blanks around the folder value are trimmed
        // when it is read.
        writeCp932(dir_.filePath(QStringLiteral("CommonV2_5.INI")), QStringLiteral("[FILE]\nFOLDER=  /x/DATA  \n"));
        QVERIFY(Fnc_GetDataFolder(folder));
        QCOMPARE(folder, QStringLiteral("/x/DATA"));
    }

    void defaultColours() {
        CommonSetting& s = state().Setting;
        s.ForeColor = 1;
        s.BackColor = 2;
        // Resets every colour except ForeColor, which keeps the 1 set above.
        QVERIFY(Fnc_SetDefaultColor());
        QCOMPARE(s.ForeColor, 1);
        QCOMPARE(s.BackColor, 0xC0FFFF);
        QCOMPARE(s.NotInputColor, 0xC0C0C0);
        QCOMPARE(s.LostFocusColor, qint32(0x80000005u));
        // Unlike the read default of 0xFF0000, the colour reset gives InputColor the system colour
        // 0x80000012.
        QCOMPARE(s.InputColor, qint32(0x80000012u));
        QCOMPARE(s.LabelNotInputColor, qint32(0x80000012u));
    }

    void boolValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deflt");
        QTest::addColumn<bool>("expected");
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        // This reader is lenient: 2.5 is true here, while settingFlag refuses a non-integer.
        QTest::newRow("2.5") << "2.5" << false << true;
        QTest::newRow("TRUE") << "TRUE" << false << true;
        QTest::newRow("false") << "false" << true << false;
        // With the default true, an unknown word gives true.
        QTest::newRow("word") << "maybe" << true << true;
        QTest::newRow("empty") << "" << false << false;
    }
    void boolValue() {
        QFETCH(QString, text);
        QFETCH(bool, deflt);
        QFETCH(bool, expected);
        QCOMPARE(Fnc_GetBoolValue(text, deflt), expected);
    }

    // The Booleans of the file: the forms the program and the runtime write, and nothing else.
    void flagOfASetting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 1 True, 0 False, -1 refused
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("TRUE") << "TRUE" << 1;
        QTest::newRow("false") << "false" << 0;
        QTest::newRow("2") << "2" << -1;
        QTest::newRow("7") << "7" << -1;
        QTest::newRow("a half") << "0.5" << -1;
        QTest::newRow("word") << "yes" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void flagOfASetting() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<bool> flag = settingFlag(text);
        // A refused text (nullopt) maps to -1 so it can be compared in the same int column.
        QCOMPARE(flag ? int(*flag) : -1, expected);
    }

    // The data folder's setting cut short is said as the file it is; a whole one, or none, is not.
    void dataFolderSettingCutShort() {
        const QString path = dir_.filePath(QStringLiteral("CommonV2_5.INI"));
        // With no data-folder file, no fault is reported.
        QVERIFY(!dataFolderSettingFault());
        // The value has no final CRLF, so the file counts as cut short.
        testsupport::writeBytes(path, QByteArray("[FILE]\r\nFOLDER=/tmp"));
        const std::optional<platform::io::ReadFault> fault = dataFolderSettingFault();
        QVERIFY(fault);
        QCOMPARE(fault->path, path);
        QCOMPARE(platform::io::readFaultCause(*fault), QStringLiteral("壊れています（最後の行に改行がありません）"));
        testsupport::writeBytes(path, QByteArray("[FILE]\r\nFOLDER=/tmp/x/DATA\r\n"));
        QVERIFY(!dataFolderSettingFault());
    }

    void zeroFill_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("len");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("writes");
        // The text is trimmed and padded with zeros on the left to the length, with one write.
        QTest::newRow("12 between blanks") << true << 5 << " 12 "
                                           << "00012" << 1;
        QTest::newRow("six digits as typed") << true << 5 << "123456"
                                             << "123456" << 0;
        // " 12345 " is 7 characters, longer than 5, so it is left as typed with no write.
        QTest::newRow("long text untrimmed") << true << 5 << " 12345 "
                                             << " 12345 " << 0;
        // A box holding only blanks is cleared, which takes one write.
        QTest::newRow("blanks cleared") << true << 5 << "   "
                                        << "" << 1;
        QTest::newRow("off") << false << 5 << "12"
                             << "12" << 0;
        // A length of 0 turns the fill off just as the switch does.
        QTest::newRow("length 0") << true << 0 << "12"
                                  << "12" << 0;
    }
    void zeroFill() {
        QFETCH(bool, on);
        QFETCH(int, len);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, writes);
        state().Setting.SetCustomerLen = on;
        state().Setting.CustomerLen = qint16(len);
        state().Setting.SetGoodsLen = on;
        state().Setting.GoodsLen = qint16(len);
        // The fills take any box with text() and setText, so FakeBox can count the writes.
        FakeBox box{text, 0};
        QVERIFY(Fnc_ZeroFillCustomerCode(box));
        QCOMPARE(box.value, expected);
        QCOMPARE(box.writes, writes);
        // The goods fill uses its own switch and length, set equal above, so the same expected
        // text applies.
        FakeBox goods{text, 0};
        QVERIFY(Fnc_ZeroFillGoodsCode(goods));
        QCOMPARE(goods.value, expected);
    }

    void zeroFillOnEntryBox() {
        platform::ui::Form form(QStringLiteral("Form1"));
        platform::ui::TextBox box(&form, QStringLiteral("Txt_Head1"), 0);
        int changes = 0;
        box.onChange = [&] { ++changes; };
        state().Setting.SetCustomerLen = true;
        state().Setting.CustomerLen = 5;
        state().Setting.SetGoodsLen = true;
        state().Setting.GoodsLen = 8;
        box.setText(QStringLiteral(" 12 "));
        // The initial setText fires onChange too, so the counter is reset before the fills.
        changes = 0;
        QVERIFY(Fnc_ZeroFillCustomerCode(box));
        QCOMPARE(box.text(), QStringLiteral("00012"));
        QCOMPARE(changes, 1);
        // The goods length of 8 pads the customer result "00012" to eight digits.
        QVERIFY(Fnc_ZeroFillGoodsCode(box));
        QCOMPARE(box.text(), QStringLiteral("00000012"));
        QCOMPARE(changes, 2);
    }

    void indexKindOption() {
        QVERIFY(Fnc_ReadCommonSetting());
        CommonSetting& s = state().Setting;
        // The option that holds the index varies by kind: option 6 for kinds 0 and 3, option 7 for
        // kinds 1 and 2, and option 12 for kind 4.
        s.DenpyouOption(0, 6) = 1;
        s.DenpyouOption(3, 6) = 2;
        s.DenpyouOption(1, 7) = 1;
        s.DenpyouOption(2, 7) = 2;
        s.DenpyouOption(4, 12) = 1;
        s.DenpyouOption(5, 6) = 2;
        QCOMPARE(Fnc_GetIndexKindOption(0), 1);
        QCOMPARE(Fnc_GetIndexKindOption(3), 2);
        QCOMPARE(Fnc_GetIndexKindOption(1), 1);
        QCOMPARE(Fnc_GetIndexKindOption(2), 2);
        QCOMPARE(Fnc_GetIndexKindOption(4), 1);
        // Kind 5 gives 0 even though its option 6 is set, and so does an unknown kind.
        QCOMPARE(Fnc_GetIndexKindOption(5), 0);
        QCOMPARE(Fnc_GetIndexKindOption(99), 0);
    }

    void savedColourReadAtNextStart() {
        testsupport::writeBytes(file(),
                                platform::text::toCp932(settingsWith({QStringLiteral("テキスト表示|BackColor|1")})));
        QVERIFY(Fnc_ReadCommonSetting());
        state().Setting.ForeColor = 0x123456;
        QVERIFY(Fnc_WriteCommonSetting());
        const QString text = platform::text::fromCp932(testsupport::readBytes(file()));
        // 0x123456 is written in decimal as 1193046.
        QVERIFY(text.contains(QStringLiteral("ForeColor=1193046\r\n")));
        QVERIFY(text.contains(QStringLiteral("BackColor=1\r\n")));
        // After the reset, the values must come from the file alone.
        resetState();
        state().isDenpyouKindEnabled = [](qint32 kind) { return kind == 6; };
        QVERIFY(Fnc_ReadCommonSetting());
        QCOMPARE(state().Setting.ForeColor, 0x123456);
        QCOMPARE(state().Setting.BackColor, 1);
    }

    void kindTable() {
        QCOMPARE(SettingKindCount, 9);
        QCOMPARE(settingKindKey(0), QStringLiteral("百貨店1仕入"));
        QCOMPARE(settingKindKey(6), QStringLiteral("E様式"));
        QCOMPARE(settingKindKey(8), QStringLiteral("Ⅱ型スポーツ"));
        // A kind past the table returns an empty key.
        QCOMPARE(settingKindKey(9), QString());
        const int counts[9] = {8, 9, 9, 8, 14, 6, 7, 5, 5};
        for (int kind = 0; kind < 9; ++kind) {
            QCOMPARE(settingKindOptionCount(kind), counts[kind]);
            // Each default string ends with a bar, so its bar count equals the option count.
            QCOMPARE(settingKindDefaultOptions(kind).count(u'|'), counts[kind]);
        }
        QCOMPARE(settingKindDefaultOptions(4), QStringLiteral("1|8|0|1|1|1|1|0|0|1|1|1|0|0|"));
        // The choices the calculation settings offer: kind 6's cost rounding, corrected quantities and check digit.
        const SettingKindRow& e = settingKindTable()[6];
        // The option ranges come from each kind's choice list: cost rounding goes up to 2, and the
        // next two options up to 1.
        QCOMPARE(optionHighest(e.list[4].choices), qint16(2));
        QCOMPARE(optionHighest(e.list[5].choices), qint16(1));
        QCOMPARE(optionHighest(e.list[6].choices), qint16(1));
        // Option 0 of kind 6 takes the whole qint16 range, which is why -3 is accepted earlier.
        QCOMPARE(optionLowest(e.list[0].choices), qint16(-32768));
        QCOMPARE(optionHighest(e.list[0].choices), qint16(32767));
        QCOMPARE(optionHighest(settingKindTable()[3].list[0].choices), qint16(1));
    }

    void flatOptionTableOrder() {
        // element option x 11 + kind of the flat table, as the other parts address it
        CommonSetting& s = state().Setting;
        s.DenpyouOption(6, 4) = 9;
        // The flat table is indexed as option × 11 + kind, so option 4 of kind 6 is at 4 × 11 + 6
        // = 50.
        QCOMPARE(s.DenpyouOption.data()[4 * 11 + 6], qint16(9));
    }
};

// Generates main for the test class. The moc include below is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCommonSetting)
#include "test_common_setting.moc"
