#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/text/cp932.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace common;
using platform::vb::Currency;

namespace {

void writeCp932(const QString& path, const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    testsupport::writeBytes(path, platform::text::toCp932(crlf));
}

// A text box of the control model as far as the zero fill uses it.
struct FakeBox {
    QString value;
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
    QString file() const { return dir_.filePath(QStringLiteral("Common.VKT")); }

private slots:
    void init() {
        resetState();
        qputenv("QUILLORY_HOME", dir_.path().toLocal8Bit());
        QFile::remove(file());
        QFile::remove(dir_.filePath(QStringLiteral("CommonV2_5.INI")));
        state().isDenpyouKindEnabled = [](qint32 kind) { return kind >= 0 && kind <= 8; };
    }

    void missingFileGivesDefaults() {
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        QCOMPARE(state().CommonSettingPath, dir_.path() + QStringLiteral("/Common.VKT"));
        QCOMPARE(s.FlatAppearance, false);
        QCOMPARE(s.TextPoint, 0);
        QCOMPARE(s.DispSize, 0);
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
        for (int kind = 0; kind <= 8; ++kind) {
            const QStringList defaults = settingKindDefaultOptions(kind).split(u'|');
            for (int j = 0; j < settingKindOptionCount(kind); ++j)
                QCOMPARE(s.DenpyouOption(kind, j), qint16(defaults[j].toInt()));
            QCOMPARE(s.TaxRate[kind], Currency::fromInt(5));
            QCOMPARE(s.TaxPriceMode[kind], 0);
            QCOMPARE(s.TaxCalcOn[kind], false);
            QCOMPARE(s.NetCalcOn[kind], false);
        }
        QCOMPARE(s.DenpyouOption(4, 13), qint16(0));
        QCOMPARE(s.DenpyouOption(3, 0), qint16(0));
        QCOMPARE(s.DenpyouOption(6, 4), qint16(1));
        QVERIFY(!QFile::exists(file()));
    }

    void defaultsWrittenMatchGolden() {
        QVERIFY(Fnc_ReadCommonSetting());
        QVERIFY(Fnc_WriteCommonSetting());
        const QByteArray golden =
            testsupport::readBytes(QStringLiteral(QUILLORY_TEST_DATA "/common/Common_defaults.VKT"));
        QVERIFY(!golden.isEmpty());
        const QByteArray written = testsupport::readBytes(file());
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
        QString text = QStringLiteral("[テキスト表示]\nTextPoint=3\n");
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("; note %1 of a large hand-kept file\n").arg(i);
        text += QStringLiteral("[桁数]\nGoodsLen=7\n[消費税]\nE様式=8|1|-1|0|\n");
        writeCp932(file(), text);
        const qint64 size = QFileInfo(file()).size();
        QVERIFY(size > 700000);
        const qint64 before = testsupport::bytesReadSoFar();
        QVERIFY(Fnc_ReadCommonSetting());
        QVERIFY(testsupport::bytesReadSoFar() - before < size + 4096);
        QCOMPARE(state().Setting.TextPoint, 3);
        QCOMPARE(state().Setting.GoodsLen, qint16(7));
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
        writeCp932(file(), handKept);
        const QString expected = dir_.filePath(QStringLiteral("expected.VKT"));
        writeCp932(expected, handKept);
        // The key-by-key writes: the default file's entries in their order, with the two changed values.
        QString golden = platform::text::fromCp932(
            testsupport::readBytes(QStringLiteral(QUILLORY_TEST_DATA "/common/Common_defaults.VKT")));
        golden.replace(QStringLiteral("DispSize=0"), QStringLiteral("DispSize=2"));
        QVERIFY(golden.contains(QStringLiteral("菓子統一=5|0|0|0|")));
        golden.replace(QStringLiteral("菓子統一=5|0|0|0|"), QStringLiteral("菓子統一=10|0|0|0|"));
        QString section;
        int puts = 0;
        for (const QString& line : golden.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (line.startsWith(u'[')) {
                section = line.mid(1, line.size() - 2);
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            QVERIFY(Fnc_PutIniString(expected, section, line.left(equals), line.mid(equals + 1)));
            ++puts;
        }
        QVERIFY(puts > 30);
        QVERIFY(Fnc_WriteCommonSetting());
        QCOMPARE(testsupport::readBytes(file()), testsupport::readBytes(expected));
        QVERIFY(
            platform::text::fromCp932(testsupport::readBytes(file())).contains(QStringLiteral("菓子統一=10|0|0|0|")));
    }

    void failedWriteIsReported() {
        QVERIFY(Fnc_ReadCommonSetting());
        state().CommonSettingPath = dir_.filePath(QStringLiteral("missing/Common.VKT"));
        QVERIFY(!Fnc_WriteCommonSetting());
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("folder.VKT"))));
        state().CommonSettingPath = dir_.filePath(QStringLiteral("folder.VKT"));
        QVERIFY(!Fnc_WriteCommonSetting());
    }

    void onlyEnabledKinds() {
        state().isDenpyouKindEnabled = [](qint32 kind) { return kind == 6; };
        writeCp932(file(), QStringLiteral("[伝票登録]\nC様式=1|1|1|1|1|1|\nE様式=0|0|0|0|2|1|1|\n"));
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        QCOMPARE(s.DenpyouOption(5, 0), qint16(0));
        QCOMPARE(s.DenpyouOption(6, 4), qint16(2));
        QVERIFY(Fnc_WriteCommonSetting());
        const QString text = platform::text::fromCp932(testsupport::readBytes(file()));
        QVERIFY(text.contains(QStringLiteral("E様式=0|0|0|0|2|1|1|\r\n")));
        QVERIFY(text.contains(QStringLiteral("C様式=1|1|1|1|1|1|\r\n"))); // kept as it stood, not rewritten
        QVERIFY(!text.contains(QStringLiteral("家具統一")));
        QVERIFY(text.contains(QStringLiteral("[消費税]\r\nE様式=5|0|0|0|\r\n")));
    }

    void singleValues_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<QString>("writtenLine");
        QTest::newRow("hex colour") << "[テキスト表示]\nBackColor=&HFF\n"
                                    << "BackColor" << qint64(255) << "BackColor=255";
        QTest::newRow("system colour decimal") << "[テキスト表示]\nForeColor=-2147483640\n"
                                               << "ForeColor" << qint64(qint32(0x80000008u)) << "ForeColor=-2147483640";
        QTest::newRow("text point 3") << "[テキスト表示]\nTextPoint=3\n"
                                      << "TextPoint" << qint64(3) << "TextPoint=3";
        QTest::newRow("disp size 2") << "[テキスト表示]\nDispSize=2\n"
                                     << "DispSize" << qint64(2) << "DispSize=2";
        QTest::newRow("flat true lower") << "[テキスト表示]\nフラット表示=true\n"
                                         << "FlatAppearance" << qint64(1) << QStringLiteral("フラット表示=1");
        QTest::newRow("flat -1") << "[テキスト表示]\nフラット表示=-1\n"
                                 << "FlatAppearance" << qint64(1) << QStringLiteral("フラット表示=1");
        QTest::newRow("flat 2") << "[テキスト表示]\nフラット表示=2\n"
                                << "FlatAppearance" << qint64(0) << QStringLiteral("フラット表示=0");
        QTest::newRow("customer len") << "[桁数]\nCustomerLen=8\n"
                                      << "CustomerLen" << qint64(8) << "CustomerLen=8";
        QTest::newRow("zero fill off") << "[桁数]\nSetCustomerLen=0\n"
                                       << "SetCustomerLen" << qint64(0) << "SetCustomerLen=0";
        QTest::newRow("zero fill word") << "[桁数]\nSetCustomerLen=yes\n"
                                        << "SetCustomerLen" << qint64(1) << "SetCustomerLen=-1";
    }
    void singleValues() {
        QFETCH(QString, content);
        QFETCH(QString, field);
        QFETCH(qint64, expected);
        QFETCH(QString, writtenLine);
        writeCp932(file(), content);
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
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
        QVERIFY2(text.contains(writtenLine + QStringLiteral("\r\n")), qPrintable(text));
    }

    void optionListWithoutTrailingBar() {
        writeCp932(file(), QStringLiteral("[伝票登録]\nE様式=1|8|0|1|2\n業際統一= |  |\n"));
        // blanks-only elements are no number: they take the kind's default and the read reports it
        QVERIFY(!Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        QCOMPARE(s.DenpyouOption(6, 4), qint16(2));
        QCOMPARE(s.DenpyouOption(6, 5), qint16(0));
        QCOMPARE(s.DenpyouOption(6, 6), qint16(0));
        QCOMPARE(s.DenpyouOption(4, 0), qint16(0)); // empty reads as 0 (the file's blanks are trimmed off)
        QCOMPARE(s.DenpyouOption(4, 1), qint16(8)); // blanks: the default
        QCOMPARE(s.DenpyouOption(4, 2), qint16(0)); // empty after the last bar reads as 0
        QCOMPARE(s.DenpyouOption(4, 13), qint16(0));
        // later keys are still read
        QCOMPARE(s.TaxRate[8], Currency::fromInt(5));
    }

    void taxValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("calc");
        QTest::addColumn<bool>("net");
        QTest::newRow("lone 8 without bar") << "8"
                                            << "8" << 0 << false << false;
        QTest::newRow("8 with bar") << "8|"
                                    << "8" << 0 << false << false;
        QTest::newRow("blank") << "   "
                               << "5" << 0 << false << false;
        QTest::newRow("flags as words") << "10|1|True|false|"
                                        << "10" << 1 << true << false;
    }
    void taxValues() {
        QFETCH(QString, value);
        QFETCH(QString, rate);
        QFETCH(int, mode);
        QFETCH(bool, calc);
        QFETCH(bool, net);
        writeCp932(file(), QStringLiteral("[消費税]\nE様式=") + value + u'\n');
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        QCOMPARE(s.TaxRate[6], Currency::parse(rate));
        QCOMPARE(s.TaxPriceMode[6], mode);
        QCOMPARE(s.TaxCalcOn[6], calc);
        QCOMPARE(s.NetCalcOn[6], net);
    }

    void badKeyTakesDefaultAndReadGoesOn() {
        state().Setting.GoodsLen = 0;
        writeCp932(file(),
                   QStringLiteral("[テキスト表示]\nBackColor=99999999999\n[桁数]\nCustomerLen=70000\nGoodsLen=7\n"
                                  "[消費税]\nE様式=abc|1|-1|-1|\n"));
        QVERIFY(!Fnc_ReadCommonSetting());
        // The first value refused is the one said.
        const std::optional<platform::io::ReadFault> fault = dataSetReadFault(file());
        QVERIFY(fault);
        QCOMPARE(fault->detail,
                 QStringLiteral("[テキスト表示] BackColor の値「99999999999」は設定できる値ではありません"));
        const CommonSetting& s = state().Setting;
        QCOMPARE(s.BackColor, 0xC0FFFF);
        QCOMPARE(s.CustomerLen, qint16(5));
        QCOMPARE(s.GoodsLen, qint16(7));
        QCOMPARE(s.TaxRate[6], Currency::fromInt(5));
        QCOMPARE(s.TaxPriceMode[6], 1);
        QVERIFY(s.TaxCalcOn[6]);
        QCOMPARE(s.InputColor, 0xFF0000);
    }

    // A value that its setting cannot hold (one that no menu or dialog of the program can store) is refused with
    // the file, its section and its key: the read fails, the fault is noted for the file, and the setting keeps its
    // default, so nothing is computed with the value. The ranges are the choices the display menus and the
    // calculation settings offer.
    void valueNoSettingHoldsIsRefused_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("named"); // section, key and value as the message names them
        const auto tax = [](const char* value) {
            return QStringLiteral("[消費税]\nE様式=") + QString::fromUtf8(value);
        };
        const auto options = [](const char* value) {
            return QStringLiteral("[伝票登録]\nE様式=") + QString::fromUtf8(value);
        };
        QTest::newRow("tax rate -100") << tax("-100|0|0|0|\n") << QStringLiteral("[消費税] E様式 の値「-100」");
        QTest::newRow("tax rate 8.5") << tax("8.5|1|-1|0|\n") << QStringLiteral("[消費税] E様式 の値「8.5」");
        QTest::newRow("tax rate 99999") << tax("99999|0|0|0|\n") << QStringLiteral("[消費税] E様式 の値「99999」");
        QTest::newRow("tax rate abc") << tax("abc|0|0|0|\n") << QStringLiteral("[消費税] E様式 の値「abc」");
        QTest::newRow("tax rate empty") << tax("|1|0|0|\n") << QStringLiteral("[消費税] E様式 の値「」");
        QTest::newRow("tax class 2") << tax("8|2|0|0|\n") << QStringLiteral("[消費税] E様式 の値「2」");
        QTest::newRow("tax switch not a flag") << tax("10|1|x|1|\n") << QStringLiteral("[消費税] E様式 の値「x」");
        QTest::newRow("cost rounding 3") << options("1|8|0|1|3|0|0|\n") << QStringLiteral("[伝票登録] E様式 の値「3」");
        QTest::newRow("check digit -1") << options("1|8|0|1|1|0|-1|\n")
                                        << QStringLiteral("[伝票登録] E様式 の値「-1」");
        QTest::newRow("option past 16 bits")
            << options("1|70000|0|1|1|0|0|\n") << QStringLiteral("[伝票登録] E様式 の値「70000」");
        QTest::newRow("option with decimals")
            << options("1|8.5|0|1|1|0|0|\n") << QStringLiteral("[伝票登録] E様式 の値「8.5」");
        QTest::newRow("text point 7") << QStringLiteral("[テキスト表示]\nTextPoint=7\n")
                                      << QStringLiteral("[テキスト表示] TextPoint の値「7」");
        QTest::newRow("text point word") << QStringLiteral("[テキスト表示]\nTextPoint=big\n")
                                         << QStringLiteral("[テキスト表示] TextPoint の値「big」");
        QTest::newRow("display size -1") << QStringLiteral("[テキスト表示]\nDispSize=-1\n")
                                         << QStringLiteral("[テキスト表示] DispSize の値「-1」");
        QTest::newRow("colour word") << QStringLiteral("[ラベル表示]\nInputColor=red\n")
                                     << QStringLiteral("[ラベル表示] InputColor の値「red」");
        QTest::newRow("long value cut in the message")
            << tax("1234567890123456789012345678901234567890|0|0|0|\n")
            << QStringLiteral("[消費税] E様式 の値「123456789012345678901234…」");
    }
    void valueNoSettingHoldsIsRefused() {
        QFETCH(QString, content);
        QFETCH(QString, named);
        writeCp932(file(), content);
        QVERIFY(!Fnc_ReadCommonSetting());
        const std::optional<platform::io::ReadFault> fault = dataSetReadFault(file());
        QVERIFY(fault);
        QCOMPARE(fault->path, file());
        QCOMPARE(platform::io::readFaultCause(*fault),
                 QStringLiteral("壊れています（") + named + QStringLiteral("は設定できる値ではありません）"));
        // Nothing is computed with the value: its setting holds a value it can hold.
        const CommonSetting& s = state().Setting;
        QVERIFY(s.TaxRate[6] >= Currency::fromInt(0) && s.TaxRate[6] <= Currency::fromInt(32767));
        QVERIFY(s.TaxPriceMode[6] == 0 || s.TaxPriceMode[6] == 1);
        QVERIFY(s.DenpyouOption(6, 4) >= 0 && s.DenpyouOption(6, 4) <= 2);
        QVERIFY(s.TextPoint >= 0 && s.TextPoint <= 5);
        QVERIFY(s.DispSize >= 0 && s.DispSize <= 2);
        // The file put right reads again, and the fault goes: every choice the display menus and the calculation
        // settings store is taken as it stands.
        writeCp932(file(), QStringLiteral("[テキスト表示]\nTextPoint=5\nDispSize=2\nBackColor=&H80000005\n"
                                          "[伝票登録]\nE様式=-3|8|0|1|2|1|1|\n菓子統一=1|1|8|0|1|2|0|1|\n"
                                          "[消費税]\nE様式=32767|1|True|-1|\n百貨店1仕入=0|0|0|0|\n"));
        QVERIFY(Fnc_ReadCommonSetting());
        QVERIFY(!dataSetReadFault(file()));
        QCOMPARE(s.TextPoint, 5);
        QCOMPARE(s.DispSize, 2);
        QCOMPARE(s.BackColor, qint32(0x80000005u));
        QCOMPARE(s.DenpyouOption(6, 0), qint16(-3));
        QCOMPARE(s.DenpyouOption(6, 4), qint16(2));
        QCOMPARE(s.DenpyouOption(6, 6), qint16(1));
        QCOMPARE(s.DenpyouOption(3, 0), qint16(1));
        QCOMPARE(s.DenpyouOption(3, 5), qint16(2));
        QCOMPARE(s.TaxRate[6], Currency::fromInt(32767));
        QVERIFY(s.TaxCalcOn[6] && s.NetCalcOn[6]);
        QCOMPARE(s.TaxRate[0], Currency::fromInt(0));
    }

    // A settings file with nothing in it, or whose last line has no line end (a write or a copy cut short), is
    // damaged: none of its keys is taken, and the fault names the file.
    void damagedFileIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause");
        const QString cut = QStringLiteral("壊れています（最後の行に改行がありません）");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("壊れています（0 バイトしかありません）");
        QTest::newRow("cut in a line") << platform::text::toCp932(
                                              QStringLiteral("[消費税]\r\nE様式=8|1|-1|0|\r\n[伝票"))
                                       << cut;
        QTest::newRow("cut in a value") << platform::text::toCp932(QStringLiteral("[消費税]\r\nE様式=8|1|0")) << cut;
        QTest::newRow("cut before the line end")
            << platform::text::toCp932(QStringLiteral("[消費税]\r\nE様式=8|1|-1|0|")) << cut;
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
        QCOMPARE(state().Setting.TaxRate[6], Currency::fromInt(5));
        QCOMPARE(state().Setting.TaxPriceMode[6], 0);
        QVERIFY(!state().Setting.TaxCalcOn[6]);
        // A file whose last line ends with a lone CR or LF is whole.
        testsupport::writeBytes(file(), platform::text::toCp932(QStringLiteral("[消費税]\r\nE様式=8|1|-1|0|\n")));
        QVERIFY(Fnc_ReadCommonSetting());
        QVERIFY(!dataSetReadFault(file()));
    }

    void invoiceLists() {
        writeCp932(file(), QStringLiteral("[請求書]\n標準高さフォント=2|10.5\nマージン=x|7|\nカンマ設定=0|2|a|1\n"));
        QVERIFY(Fnc_ReadCommonSetting());
        const CommonSetting& s = state().Setting;
        QCOMPARE(s.InvoiceHeightFont.Value1, 2);
        QCOMPARE(s.InvoiceHeightFont.Size, 10.5f);
        QCOMPARE(s.InvoiceHeightFont.Value2, qint16(0));
        QCOMPARE(s.InvoiceHeightFont.Value3, qint16(240));
        QCOMPARE(s.InvoiceMargin.Value1, 480);
        QCOMPARE(s.InvoiceMargin.Value2, 7);
        const qint16 flags[6] = {0, 1, 1, 1, 1, 1};
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(s.InvoiceCommaSetting[i], flags[i]);
        QVERIFY(Fnc_WriteCommonSetting());
        const QString text = platform::text::fromCp932(testsupport::readBytes(file()));
        QVERIFY(text.contains(QStringLiteral("標準高さフォント=2|10.5|0|240|\r\n")));
    }

    void startKind() {
        QCOMPARE(Fnc_ReadStartDenpyouKind(), -1);
        QVERIFY(Fnc_WriteStartDenpyouKind(6));
        QCOMPARE(Fnc_ReadStartDenpyouKind(), 6);
        writeCp932(file(), QStringLiteral("[伝票種類]\n開始伝票種類=abc\n"));
        QCOMPARE(Fnc_ReadStartDenpyouKind(), -1);
    }

    void dataFolder() {
        QString folder = QStringLiteral("before");
        QVERIFY(!Fnc_GetDataFolder(folder));
        QCOMPARE(folder, QString());
        writeCp932(dir_.filePath(QStringLiteral("CommonV2_5.INI")), QStringLiteral("[FILE]\nFOLDER=  /x/DATA  \n"));
        QVERIFY(Fnc_GetDataFolder(folder));
        QCOMPARE(folder, QStringLiteral("/x/DATA"));
    }

    void defaultColours() {
        CommonSetting& s = state().Setting;
        s.ForeColor = 1;
        s.BackColor = 2;
        QVERIFY(Fnc_SetDefaultColor());
        QCOMPARE(s.ForeColor, 1);
        QCOMPARE(s.BackColor, 0xC0FFFF);
        QCOMPARE(s.NotInputColor, 0xC0C0C0);
        QCOMPARE(s.LostFocusColor, qint32(0x80000005u));
        QCOMPARE(s.InputColor, qint32(0x80000012u));
        QCOMPARE(s.LabelNotInputColor, qint32(0x80000012u));
    }

    void boolValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deflt");
        QTest::addColumn<bool>("expected");
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("2.5") << "2.5" << false << true;
        QTest::newRow("TRUE") << "TRUE" << false << true;
        QTest::newRow("false") << "false" << true << false;
        QTest::newRow("word") << "maybe" << true << true;
        QTest::newRow("empty") << "" << false << false;
    }
    void boolValue() {
        QFETCH(QString, text);
        QFETCH(bool, deflt);
        QFETCH(bool, expected);
        QCOMPARE(Fnc_GetBoolValue(text, deflt), expected);
    }

    void zeroFill_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("len");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("writes");
        QTest::newRow("12 between blanks") << true << 5 << " 12 "
                                           << "00012" << 1;
        QTest::newRow("six digits as typed") << true << 5 << "123456"
                                             << "123456" << 0;
        QTest::newRow("long text untrimmed") << true << 5 << " 12345 "
                                             << " 12345 " << 0;
        QTest::newRow("blanks cleared") << true << 5 << "   "
                                        << "" << 1;
        QTest::newRow("off") << false << 5 << "12"
                             << "12" << 0;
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
        FakeBox box{text, 0};
        QVERIFY(Fnc_ZeroFillCustomerCode(box));
        QCOMPARE(box.value, expected);
        QCOMPARE(box.writes, writes);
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
        changes = 0;
        QVERIFY(Fnc_ZeroFillCustomerCode(box));
        QCOMPARE(box.text(), QStringLiteral("00012"));
        QCOMPARE(changes, 1);
        QVERIFY(Fnc_ZeroFillGoodsCode(box));
        QCOMPARE(box.text(), QStringLiteral("00000012"));
        QCOMPARE(changes, 2);
    }

    void indexKindOption() {
        QVERIFY(Fnc_ReadCommonSetting());
        CommonSetting& s = state().Setting;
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
        QCOMPARE(Fnc_GetIndexKindOption(5), 0);
        QCOMPARE(Fnc_GetIndexKindOption(99), 0);
    }

    void savedColourReadAtNextStart() {
        writeCp932(file(), QStringLiteral("[テキスト表示]\nBackColor=1\n"));
        QVERIFY(Fnc_ReadCommonSetting());
        state().Setting.ForeColor = 0x123456;
        QVERIFY(Fnc_WriteCommonSetting());
        const QString text = platform::text::fromCp932(testsupport::readBytes(file()));
        QVERIFY(text.contains(QStringLiteral("ForeColor=1193046\r\n")));
        QVERIFY(text.contains(QStringLiteral("BackColor=1\r\n")));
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
        QCOMPARE(settingKindKey(9), QString());
        const int counts[9] = {8, 9, 9, 8, 14, 6, 7, 5, 5};
        for (int kind = 0; kind < 9; ++kind) {
            QCOMPARE(settingKindOptionCount(kind), counts[kind]);
            QCOMPARE(settingKindDefaultOptions(kind).count(u'|'), counts[kind]);
        }
        QCOMPARE(settingKindDefaultOptions(4), QStringLiteral("1|8|0|1|1|1|1|0|0|1|1|1|0|0|"));
    }

    void flatOptionTableOrder() {
        // element option x 11 + kind of the flat table, as the other parts address it
        CommonSetting& s = state().Setting;
        s.DenpyouOption(6, 4) = 9;
        QCOMPARE(s.DenpyouOption.data()[4 * 11 + 6], qint16(9));
    }
};

QTEST_GUILESS_MAIN(TestCommonSetting)
#include "test_common_setting.moc"
