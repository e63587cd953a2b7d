#include "common/state.h"
#include "platform/ui/lists.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <limits>
#include <optional>

using namespace slipmodel;

class TestCatalogue : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    void writePicFile(const QByteArray& cp932Text) {
        testsupport::writeBytes(home_.filePath(QStringLiteral("PicFile.ini")), cp932Text);
    }

    void setEdition(std::initializer_list<int> kinds) {
        state().EditionKinds.fill(false);
        for (int k : kinds)
            state().EditionKinds[static_cast<std::size_t>(k)] = true;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
    }

    void init() {
        resetState();
        QFile::remove(home_.filePath(QStringLiteral("PicFile.ini")));
    }

    void thisEdition() {
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        const SlipModelState& s = state();
        QCOMPARE(s.UseDenpyouGroup, 6);
        QCOMPARE(s.UseDenpyouKind.lbound(), -1);
        QCOMPARE(s.UseDenpyouKind.ubound(), 10);
        for (int k = -1; k <= 10; ++k)
            QCOMPARE(bool(s.UseDenpyouKind[k]), k == 6);
        for (int t = 0; t <= 16; ++t) {
            QCOMPARE(bool(s.UsePrintDenpyou[t]), t == 12);
            // Only the forms of enabled kinds get a bitmap path.
            QCOMPARE(s.DenpyouImageFile[t].isEmpty(), t != 12);
        }
        QCOMPARE(s.PrintDenpyouKind[16], -1);
        QCOMPARE(s.PrintDenpyouKind[15], 0);
        QCOMPARE(s.PrintDenpyouKind[12], 6);
        QCOMPARE(s.PrintDenpyouName[12], QStringLiteral("統一伝票E様式4枚,5枚 (家電NB03)"));
        QCOMPARE(s.PrintDenpyouName[0], QStringLiteral("百貨店統一伝票仕入伝票買取5行 (H-01)"));
        QCOMPARE(s.PrintDenpyouName[1], QStringLiteral("百貨店統一伝票仕入伝票委託5行 (H -02)"));
        QCOMPARE(s.PrintDenpyouName[16], QString());
        // Without a screen: 15 twips per pixel.
        QCOMPARE(s.DenpyouImageWidth[12], 960 * 15);
        QCOMPARE(s.DenpyouImageHeight[12], 479 * 15);
        QCOMPARE(s.DenpyouImageHeight[7], 576 * 15);
        QCOMPARE(s.DenpyouImageWidth[16], 0);
        // A missing PicFile.ini leaves the program folder and a separator.
        QCOMPARE(s.DenpyouImageFile[12], home_.path() + QLatin1Char('/'));
    }

    void groups_data() {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("group");
        QTest::newRow("none") << QList<int>{} << 11 << -1;
        QTest::newRow("department stores") << QList<int>{0, 1} << 0 << 1;
        QTest::newRow("type II alone") << QList<int>{1} << 1 << 1;
        QTest::newRow("furniture alone") << QList<int>{2} << 2 << 2;
        QTest::newRow("two of 2..6") << QList<int>{3, 5} << 3 << 0;
        QTest::newRow("sports") << QList<int>{7, 8} << 7 << 7;
        QTest::newRow("sports II alone") << QList<int>{8} << 8 << 7;
        QTest::newRow("mixed families") << QList<int>{1, 7} << 1 << 0;
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 0 << 0;
    }
    void groups() {
        QFETCH(QList<int>, kinds);
        QFETCH(int, first);
        QFETCH(int, group);
        state().EditionKinds.fill(false);
        for (int k : kinds)
            state().EditionKinds[static_cast<std::size_t>(k)] = true;
        common::state().isDenpyouKindEnabled = nullptr;
        QCOMPARE(Fnc_InitDenpyouKind(), first);
        QCOMPARE(state().UseDenpyouGroup, group);
        // The common settings ask the catalogue which kinds are offered.
        const auto& enabled = common::state().isDenpyouKindEnabled;
        QVERIFY(enabled);
        for (int k = -2; k <= 11; ++k)
            QCOMPARE(enabled(k), kinds.contains(k));
        QVERIFY(!state().UseDenpyouKind[9]);
        QVERIFY(!state().UseDenpyouKind[10]);
        QVERIFY(!state().UseDenpyouKind[-1]);
    }

    // Every slot on, the kinds outside the slots (also where the distance to them overflows an int) and any kind
    // before the catalogue is built are off.
    void kindEnabledOutsideTheSlots_data() {
        QTest::addColumn<bool>("built");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("first slot") << true << -1 << true;
        QTest::newRow("last slot") << true << 10 << true;
        QTest::newRow("below the first") << true << -2 << false;
        QTest::newRow("above the last") << true << 11 << false;
        QTest::newRow("lowest int") << true << std::numeric_limits<int>::min() << false;
        QTest::newRow("highest int") << true << std::numeric_limits<int>::max() << false;
        QTest::newRow("kind 6, catalogue not built") << false << 6 << false;
    }
    void kindEnabledOutsideTheSlots() {
        QFETCH(bool, built);
        QFETCH(int, kind);
        QFETCH(bool, enabled);
        if (built) {
            state().UseDenpyouKind.redim(-1, 10);
            for (int k = -1; k <= 10; ++k)
                state().UseDenpyouKind[k] = true;
        } else {
            state().UseDenpyouKind.erase();
        }
        QCOMPARE(isDenpyouKindEnabled(kind), enabled);
    }

    void kindZeroFormsFollowKindZero() {
        setEdition({0});
        QCOMPARE(Fnc_InitDenpyouKind(), 0);
        for (int t = 0; t <= 16; ++t) {
            const bool kind0Form = t <= 6 || t == 15;
            QCOMPARE(bool(state().UsePrintDenpyou[t]), kind0Form);
            QCOMPARE(state().DenpyouImageFile[t].isEmpty(), !kind0Form);
        }
    }

    void meisaiLineCount_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lines");
        const int expected[] = {5, 5, 6, 5, 5, 5, 6, 8, 6, 6, 8, 6, 6, 8, 8, 6};
        for (int t = 0; t <= 15; ++t)
            QTest::addRow("type %d", t) << t << expected[t];
        QTest::newRow("spare 16") << 16 << 0;
        QTest::newRow("-2") << -2 << 0;
        QTest::newRow("100") << 100 << 0;
    }
    void meisaiLineCount() {
        QFETCH(int, type);
        QFETCH(int, lines);
        QCOMPARE(int(Fnc_GetMeisaiLineCount(type)), lines);
    }

    void meisaiLineCountOfCurrentForm() {
        state().DispPrintDenpyou = 12;
        QCOMPARE(int(Fnc_GetMeisaiLineCount(-1)), 6);
        state().DispPrintDenpyou = 0;
        QCOMPARE(int(Fnc_GetMeisaiLineCount(-1)), 5);
        state().DispPrintDenpyou = 13;
        QCOMPARE(int(Fnc_GetMeisaiLineCount(-1)), 8);
    }

    void printDenpyou_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("type");
        for (int sub = 1; sub <= 6; ++sub)
            QTest::addRow("kind 0 sub %d", sub) << 0 << sub << sub;
        QTest::newRow("kind 0 sub 7") << 0 << 7 << 15;
        QTest::newRow("kind 0 sub 0") << 0 << 0 << 0;
        QTest::newRow("kind 0 sub 8") << 0 << 8 << 0;
        QTest::newRow("kind 0 sub -1") << 0 << -1 << 0;
        for (int k = 1; k <= 8; ++k)
            QTest::addRow("kind %d", k) << k << 3 << k + 6;
        QTest::newRow("kind 6 sub 0") << 6 << 0 << 12;
        QTest::newRow("kind 6 sub 99") << 6 << 99 << 12;
        QTest::newRow("kind 9") << 9 << 1 << 0;
        QTest::newRow("kind -1") << -1 << 1 << 0;
    }
    void printDenpyou() {
        QFETCH(int, kind);
        QFETCH(int, sub);
        QFETCH(int, type);
        QCOMPARE(Fnc_GetPrintDenpyou(kind, sub), type);
    }

    // Each form's kind and, for the department-store purchase slip, its sub-type digit: the inverse of
    // Fnc_GetPrintDenpyou.
    void kindAndSubTypeOfForm_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("digit");
        for (int t = 0; t <= 6; ++t)
            QTest::addRow("type %d", t) << t << 0 << QString::number(t);
        for (int t = 7; t <= 14; ++t)
            QTest::addRow("type %d", t) << t << t - 6 << QString();
        QTest::newRow("type 15") << 15 << 0 << QStringLiteral("7");
        QTest::newRow("spare 16") << 16 << -1 << QString();
        QTest::newRow("-1") << -1 << -1 << QString();
    }
    void kindAndSubTypeOfForm() {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(QString, digit);
        QCOMPARE(printDenpyouKindOf(type), kind);
        QCOMPARE(kindOfPrintDenpyou(type), std::max(kind, 0)); // the item addressing takes kind 0 for the others
        QCOMPARE(subTypeDigitOf(type), digit);
        if (kind >= 0)
            QCOMPARE(Fnc_GetPrintDenpyou(kind, digit.isEmpty() ? 0 : digit.toInt()), type);
    }

    // The department-store sub-type that the text of its box gives: a whole number, halves to even, read as any
    // number box reads (blanks around it, full-width digits); none for a text that is no number.
    void subTypeOfBoxText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("subType"); // -1: none
        QTest::addColumn<int>("error");
        QTest::newRow("7") << "7" << 7 << 0;
        QTest::newRow("07") << "07" << 7 << 0;
        QTest::newRow("7.0") << "7.0" << 7 << 0;
        QTest::newRow("blanks around") << " 7 " << 7 << 0;
        QTest::newRow("full-width") << "７" << 7 << 0;
        QTest::newRow("7.4") << "7.4" << 7 << 0;
        QTest::newRow("6.5 to even") << "6.5" << 6 << 0;
        QTest::newRow("7.5 to even") << "7.5" << 8 << 0;
        QTest::newRow("hex") << "&H7" << 7 << 0;
        QTest::newRow("0") << "0" << 0 << 0;
        QTest::newRow("letter") << "A" << -1 << 0;
        QTest::newRow("digit and letter") << "7A" << -1 << 0;
        QTest::newRow("empty") << "" << -1 << 0;
        QTest::newRow("beyond an Integer") << "99999" << -1 << 6;
    }
    void subTypeOfBoxText() {
        QFETCH(QString, text);
        QFETCH(int, subType);
        QFETCH(int, error);
        std::optional<qint16> read;
        QCOMPARE(testsupport::errorOf([&] { read = subTypeOfText(text); }), error);
        if (error == 0)
            QCOMPARE(read ? int(*read) : -1, subType);
    }

    void meisaiGyouMax() {
        QVERIFY(Fnc_SetMeisaiGyouMax());
        const int expected[] = {6, 8, 6, 6, 8, 6, 6, 8, 8};
        QCOMPARE(state().MeisaiGyouMax.lbound(), 0);
        QCOMPARE(state().MeisaiGyouMax.ubound(), 8);
        for (int k = 0; k <= 8; ++k)
            QCOMPARE(state().MeisaiGyouMax[k], expected[k]);
    }

    void defaultPaperSize_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        const float w[] = {10, 10, 11, 10, 10, 10, 11, 12, 11, 12, 12, 11, 10, 12, 12, 10};
        const float h[] = {5, 5, 5, 5, 5, 5, 5, 6, 5, 5, 5, 5, 5, 5, 5, 5};
        for (int t = 0; t <= 15; ++t)
            QTest::addRow("type %d", t) << t << w[t] << h[t];
        QTest::newRow("16 unchanged") << 16 << -1.0f << -2.0f;
        QTest::newRow("-1 unchanged") << -1 << -1.0f << -2.0f;
    }
    void defaultPaperSize() {
        QFETCH(int, type);
        QFETCH(float, width);
        QFETCH(float, height);
        float outW = -1.0f;
        float outH = -2.0f;
        QVERIFY(Fnc_GetDefaultPaperSize(type, outW, outH));
        QCOMPARE(outW, width);
        QCOMPARE(outH, height);
    }

    void patternNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("standard") << QStringLiteral("標準") << 0;
        QTest::newRow("pattern 1") << QStringLiteral("ﾊﾟﾀｰﾝ1") << 1;
        QTest::newRow("pattern 10") << QStringLiteral("ﾊﾟﾀｰﾝ10") << 10;
        QTest::newRow("prefix alone") << QStringLiteral("ﾊﾟﾀｰﾝ") << 0;
        QTest::newRow("letter tail") << QStringLiteral("ﾊﾟﾀｰﾝA") << 0;
        QTest::newRow("full-width prefix") << QStringLiteral("パターン3") << 0;
        QTest::newRow("other") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void patternNames() {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(Fnc_GetPatternNo(name), number);
    }

    void patternNameRoundTrip() {
        QCOMPARE(Fnc_GetPatternName(0), QStringLiteral("標準"));
        QCOMPARE(Fnc_GetPatternName(7), QStringLiteral("ﾊﾟﾀｰﾝ7"));
        QCOMPARE(Fnc_GetPatternName(10).size(), 7);
        for (int p = 0; p <= 10; ++p)
            QCOMPARE(Fnc_GetPatternNo(Fnc_GetPatternName(p)), p);
    }

    void kindNames() {
        QVERIFY(Fnc_SetDenpyouKindName());
        QCOMPARE(state().DenpyouKindName[0], QStringLiteral("百貨店 [仕入伝票]"));
        QCOMPARE(state().DenpyouKindName[6], QStringLiteral("統一伝票E様式"));
        QCOMPARE(state().DenpyouKindName[8], QStringLiteral("スポーツ用品統一伝票Ⅱ型"));
    }

    void picFilePaths_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << QByteArray("PIC\\E.bmp") << QStringLiteral("%HOME%/PIC/E.bmp");
        QTest::newRow("blanks trimmed") << QByteArray("  E.bmp  ") << QStringLiteral("%HOME%/E.bmp");
        QTest::newRow("drive letter") << QByteArray("C:\\PIC\\E.bmp") << QStringLiteral("/PIC/E.bmp");
        QTest::newRow("server share") << QByteArray("\\\\srv\\share\\E.bmp") << QStringLiteral("/srv/share/E.bmp");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("%HOME%/");
    }
    void picFilePaths() {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        // Section "伝票イメージ" in CP932.
        writePicFile("[\x93\x60\x95\x5b\x83\x43\x83\x81\x81\x5b\x83\x57]\r\nFile12=" + value + "\r\n");
        QVERIFY(Fnc_InitDenpyouKind() == 6);
        expected.replace(QStringLiteral("%HOME%"), home_.path());
        QCOMPARE(state().DenpyouImageFile[12], expected);
    }

    void kindComboThisEdition() {
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(Fnc_SetDenpyouKindName());
        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb_DenpyouKind"));
        combo.setStyle(2);
        int clicks = 0;
        bool flagDuringClick = false;
        combo.onClick = [&] {
            ++clicks;
            flagDuringClick = state().NoEventFlag;
        };
        QVERIFY(Fnc_SetDenpyouKindCombo(combo, false, false));
        QCOMPARE(combo.listCount(), 1);
        QCOMPARE(combo.list(0), QStringLiteral("統一伝票E様式"));
        QCOMPARE(combo.itemData(0), 6);
        QCOMPARE(combo.listIndex(), 0);
        QCOMPARE(clicks, 1);
        QVERIFY(flagDuringClick);
        QVERIFY(!state().NoEventFlag);
    }

    void kindComboWithAllAndNoKind() {
        setEdition({});
        QCOMPARE(Fnc_InitDenpyouKind(), 11);
        QVERIFY(Fnc_SetDenpyouKindName());
        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb"));
        combo.setStyle(2);
        QVERIFY(Fnc_SetDenpyouKindCombo(combo, true, false));
        QCOMPARE(combo.listCount(), 1);
        QCOMPARE(combo.list(0), QStringLiteral("全て"));
        QCOMPARE(combo.itemData(0), -1);
    }

    void kindComboMergesSports() {
        setEdition({7, 8});
        QCOMPARE(Fnc_InitDenpyouKind(), 7);
        QVERIFY(Fnc_SetDenpyouKindName());
        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb"));
        combo.setStyle(2);
        QVERIFY(Fnc_SetDenpyouKindCombo(combo, true, true));
        QCOMPARE(combo.listCount(), 2);
        QCOMPARE(combo.list(0), QStringLiteral("全て"));
        QCOMPARE(combo.list(1), QStringLiteral("スポーツ用品統一伝票"));
        QCOMPARE(combo.itemData(1), 7);
        // The merged name stays for later calls.
        QVERIFY(Fnc_SetDenpyouKindCombo(combo, false, false));
        QCOMPARE(combo.listCount(), 2);
        QCOMPARE(combo.list(0), QStringLiteral("スポーツ用品統一伝票"));
        QCOMPARE(combo.list(1), QStringLiteral("スポーツ用品統一伝票Ⅱ型"));
        QCOMPARE(combo.itemData(1), 8);
    }

    void listIndexNoEvent() {
        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb"));
        combo.setStyle(2);
        int clicks = 0;
        combo.onClick = [&] { ++clicks; };
        // Empty list: nothing happens.
        QVERIFY(Fnc_SetListIndexNoEvent(combo, 0));
        QCOMPARE(clicks, 0);
        combo.addItem(QStringLiteral("a"));
        combo.addItem(QStringLiteral("b"));
        QVERIFY(Fnc_SetListIndexNoEvent(combo, 1));
        QCOMPARE(combo.listIndex(), 1);
        QCOMPARE(clicks, 1);
        // Already selected: no Click.
        QVERIFY(Fnc_SetListIndexNoEvent(combo, 1));
        QCOMPARE(clicks, 1);
        // Beyond the last entry: False, nothing selected, flag down.
        QVERIFY(!Fnc_SetListIndexNoEvent(combo, 2));
        QCOMPARE(combo.listIndex(), 1);
        QVERIFY(!state().NoEventFlag);
    }

    void printFormCombo() {
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb_PrintDenpyou"));
        combo.setStyle(2);
        int clicks = 0;
        combo.onClick = [&] { ++clicks; };
        QVERIFY(Fnc_SetPrintDenpyouCombo(combo, false));
        QCOMPARE(combo.listCount(), 1);
        QCOMPARE(combo.list(0), QStringLiteral("統一伝票E様式4枚,5枚 (家電NB03)"));
        QCOMPARE(combo.itemData(0), 12);
        QCOMPARE(clicks, 1);
        // The strike-through dialog's list (kinds 0..3 only) stays empty: False.
        QVERIFY(!Fnc_SetPrintDenpyouCombo(combo, true));
        QCOMPARE(combo.listCount(), 0);
    }

    void printFormComboAllKinds() {
        setEdition({0, 1, 2, 3, 4, 5, 6, 7, 8});
        QCOMPARE(Fnc_InitDenpyouKind(), 0);
        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb"));
        combo.setStyle(2);
        QVERIFY(Fnc_SetPrintDenpyouCombo(combo, false));
        const QList<int> expected{0, 1, 2, 3, 4, 5, 6, 15, 7, 8, 9, 10, 11, 12, 13, 14};
        QCOMPARE(combo.listCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(combo.itemData(i), expected[i]);
        QVERIFY(Fnc_SetPrintDenpyouCombo(combo, true));
        QCOMPARE(combo.listCount(), 11);
        QCOMPARE(combo.itemData(10), 9);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_slipmodel_catalogue.moc"
