// "登録" without an edit: the data layout editor opened on a layout and closed with "登録" leaves the layout byte
// for byte as it was, for the standard layouts of every kind, data format, layout style and check by slip number,
// for the bundled sample and for values the editor itself would write otherwise. Where the editor's own rules
// would not let the user make a stored combination (the data check column in use with the check by slip number),
// the lists show it as stored and register keeps it.

#include "editor_fixture.h"
#include "layoutfiles/layout_file.h"
#include "slipmodel/slip_catalogue.h"

#include <QFile>
#include <QTemporaryDir>

using namespace editortest;
using layouttest::LayOutSnapshot;

namespace {

QString sample(const QString& name) {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/") + name;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The layout of a kind as the program writes it.
QByteArray layOutBytes(qint32 printDenpyou) {
    return layoutfiles::layOutFileOf(slipmodel::printDenpyouKindOf(printDenpyou), printDenpyou);
}

void registerUnchanged() {
    runEditor([](SFrm_DataLayOut& d) { d.Cmd_Ret(0).click(); });
}

} // namespace

class TestLayOutEditorUnchanged : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void cleanupTestCase() { ui::app().resetForms(); }

    void standardLayouts_data() {
        QTest::addColumn<int>("printDenpyou");
        QTest::addColumn<int>("fileKind");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("byNumber");
        for (int type = 0; type <= 15; ++type) {
            for (int fileKind = 0; fileKind <= 1; ++fileKind) {
                for (int style = 0; style <= 1; ++style) {
                    for (int byNumber = 0; byNumber <= 1; ++byNumber) {
                        QTest::addRow("type %d, %s, style %d%s", type, fileKind == 0 ? "CSV" : "fixed", style,
                                      byNumber ? ", by slip number" : "")
                            << type << fileKind << style << byNumber;
                    }
                }
            }
        }
    }
    // Every standard layout of every print form type: the kind's file and everything else in memory unchanged.
    void standardLayouts() {
        QFETCH(int, printDenpyou);
        QFETCH(int, fileKind);
        QFETCH(int, style);
        QFETCH(int, byNumber);
        startEditorProgram(dir_.path(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
        slipmodel::DataLayOutHeader& h = sm().LayOutHeader;
        h.DataFileKind = fileKind;
        h.LayOutStyle = style;
        h.DenpyouNoCheck = byNumber;
        sm().DispPrintDenpyou = printDenpyou;
        const QByteArray before = layOutBytes(printDenpyou);
        const LayOutSnapshot snapshot = LayOutSnapshot::take();
        registerUnchanged();
        QCOMPARE(sm().DispPrintDenpyou, printDenpyou);
        QVERIFY(LayOutSnapshot::take() == snapshot);
        QCOMPARE(layOutBytes(printDenpyou), before);
    }

    // The bundled sample checks slips by their number and reads its data check column: the editor shows the check
    // ticked with the data check row ticked, and register leaves the file's bytes as they are.
    void bundledSample() {
        startEditorProgram(dir_.path());
        layoutfiles::LayOutFault fault = layoutfiles::LayOutFault::None;
        QVERIFY(layoutfiles::readDataLayOutFileQuietly(sample(QStringLiteral("e-format.DLF")), fault));
        const QByteArray stored = fileBytes(sample(QStringLiteral("e-format.DLF")));
        QCOMPARE(layOutBytes(12), stored);
        QCOMPARE(sm().LayOutHeader.DenpyouNoCheck, 1);
        QCOMPARE(sm().DataLayOutItemLists(6, 0).Items[0].UseFlag, qint16(-1));
        runEditor([](SFrm_DataLayOut& d) {
            QCOMPARE(d.Chk_Csv_DetaCheck.value(), 1);
            const ui::ListView& list = d.LstV1(SFrm_DataLayOut::SameLineList);
            QCOMPARE(list.item(1).text, QStringLiteral("データ確認"));
            QVERIFY(list.item(1).checked);
            QVERIFY(list.item(rowOfItem(list, 18)).checked);
            // Another print form type and back rebuilds the lists from the layout: still as stored.
            d.Opt_File(1).userClick();
            d.Opt_File(0).userClick();
            QVERIFY(list.item(1).checked);
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(layOutBytes(12), stored);
    }

    // Values other writers may store for "on", blank-line texts padded with NULs and conditions in an order of
    // their own stay as they are.
    void storedValuesTheEditorWouldWriteOtherwise() {
        startEditorProgram(dir_.path());
        slipmodel::DataLayOutHeader& h = sm().LayOutHeader;
        sm().DispPrintDenpyou = 12;
        h.DenpyouNoCheck = -1;
        h.BlankLineTextOn = 1;
        h.DummyColumnOn = 1;
        h.PrintZeroPriceOn = 1;
        h.BlankLineText[0] = slipmodel::FixedText<25>::fromBytes("END");
        sm().DataLayOutItemLists(6, 0).Items[24].UseFlag = 1;
        sm().DataLayOutItemLists(6, 1).FooterPresent = 1;
        setConditions(sm().DataLayOutJyoukenLists(6, 0),
                      {condition(30, 1, QStringLiteral("B"), 1, QStringLiteral("x")),
                       condition(30, 0, QStringLiteral("A"), 1, QStringLiteral("y")),
                       condition(17, 0, QStringLiteral("C"), 1, QStringLiteral("z"))});
        const QByteArray before = layOutBytes(12);
        runEditor([](SFrm_DataLayOut& d) {
            QCOMPARE(d.Chk_Csv_DetaCheck.value(), 1);
            QCOMPARE(d.Txt_MeisaiYohaku(0).text(), QStringLiteral("END"));
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(layOutBytes(12), before);

        // Changed by the user, each takes the editor's own value; a box ticked and unticked again keeps its own.
        runEditor([](SFrm_DataLayOut& d) {
            d.Chk_Csv_DetaCheck.userClick();
            d.Chk_Kingaku.userClick();
            d.Chk_Kingaku.userClick();
            d.Chk_MeisaiYohaku.userClick();
            d.Txt_MeisaiYohaku(0).setText(QStringLiteral("以下余白"));
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(h.DenpyouNoCheck, 0);
        QCOMPARE(h.PrintZeroPriceOn, qint16(1));
        QCOMPARE(h.BlankLineTextOn, qint16(0));
        QCOMPARE(h.BlankLineText[0].bytes(), layouttest::sjis(QStringLiteral("以下余白"), 25));
        runEditor([](SFrm_DataLayOut& d) {
            d.Chk_Csv_DetaCheck.userClick();
            d.Chk_MeisaiYohaku.userClick();
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(h.DenpyouNoCheck, 1);
        QCOMPARE(h.BlankLineTextOn, qint16(-1));
    }
};

QTEST_GUILESS_MAIN(TestLayOutEditorUnchanged)
#include "test_layouteditor_unchanged.moc"
