// The cancellation-line settings: the check boxes each form type lays out, what "登録" stores into the layout in
// memory and the tables, "標準に戻す", cancel, and the editor's button that opens the dialog.

#include "editor_fixture.h"
#include "layouteditor/sfrm_cancellationline.h"

#include <QTemporaryDir>

using namespace editortest;
using layouteditor::SFrm_Cancellationline;
using layouttest::LayOutSnapshot;
namespace dlg = platform::dialogs;

namespace {

void runDialog(qint32 printDenpyou, const std::function<void(SFrm_Cancellationline&)>& user) {
    layouteditor::state().CancelLinePrintDenpyou = printDenpyou;
    ui::app().setHeadlessModalHandler([&](ui::Form& f) { user(static_cast<SFrm_Cancellationline&>(f)); });
    ui::Application::form<SFrm_Cancellationline>().show(ui::Modal);
    ui::app().setHeadlessModalHandler(nullptr);
}

// "caption@left,top" of the shown boxes of an array.
QStringList shownBoxes(const ui::ControlArray<ui::CheckBox>& boxes) {
    QStringList out;
    for (int k = 0; k < SFrm_Cancellationline::BoxCount; ++k) {
        const ui::CheckBox& b = boxes(k);
        if (b.visible())
            out << QStringLiteral("%1:%2@%3,%4").arg(k).arg(b.caption()).arg(b.left()).arg(b.top());
    }
    return out;
}

} // namespace

class TestLayOutEditorCancelLines : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() {
        startEditorProgram(dir_.path(), {0, 1, 2, 3, 6});
        dlg::clearShownMessages();
    }
    void cleanupTestCase() { ui::app().resetForms(); }

    void layout_data() {
        QTest::addColumn<int>("printDenpyou");
        QTest::addColumn<QStringList>("one");
        QTest::addColumn<int>("allCount");
        QTest::addColumn<QString>("lastAll");
        QTest::newRow("department store 15")
            << 15
            << QStringList{"4:発注数量@120,360", "6:納品数量@1970,360", "10:原価金額@3820,360", "15:売価金額@5670,360"}
            << 18 << "17:D(2)@1970,1800";
        QTest::newRow("type II") << 7
                                 << QStringList{"4:発注数量@120,360", "10:原価金額@1970,360", "13:売価金額@3820,360"}
                                 << 16 << "15:備考(2)@5670,1440";
        QTest::newRow("furniture") << 8 << QStringList{"3:数量@120,360", "8:原価金額@1970,360", "11:売価金額@3820,360"}
                                   << 14 << "13:明細備考(2)@1970,1440";
        QTest::newRow("confectionery") << 9
                                       << QStringList{"8:ケース数@120,360", "10:ボール数@1970,360",
                                                      "12:バラ数@3820,360", "17:売価金額@5670,360"}
                                       << 20 << "19:備考(2)@5670,1800";
    }
    // Each form type lays out its kind's boxes: the corrected-quantity boxes in one row, the others four to a row;
    // the boxes past the kind's columns are hidden, and the form type list cannot be changed.
    void layout() {
        QFETCH(int, printDenpyou);
        QFETCH(QStringList, one);
        QFETCH(int, allCount);
        QFETCH(QString, lastAll);
        runDialog(printDenpyou, [&](SFrm_Cancellationline& d) {
            QCOMPARE(d.caption(), QStringLiteral("取り消し線の印刷設定"));
            QCOMPARE(d.Cmb_Denpyou.itemData(d.Cmb_Denpyou.listIndex()), printDenpyou);
            QVERIFY(!d.Cmb_Denpyou.enabled());
            QCOMPARE(d.Cmb_Denpyou.listCount(), 11);
            QCOMPARE(shownBoxes(d.Chk_One), one);
            const QStringList all = shownBoxes(d.Chk_All);
            QCOMPARE(all.size(), allCount);
            QCOMPARE(all.last(), lastAll);
            for (int k = allCount; k < SFrm_Cancellationline::BoxCount; ++k) {
                QVERIFY(!d.Chk_All(k).visible() && !d.Chk_All(k).enabled());
                QCOMPARE(d.Chk_All(k).caption(), QString());
            }
            QCOMPARE(d.Chk_All(1).width(), 1800);
        });
    }

    // The boxes show the tables; "登録" stores the ticks of the shown boxes, the style and the zero mode, never a
    // hidden corrected-quantity box, and leaves the other kinds and columns as they were.
    void registerStores() {
        slipmodel::SlipModelState& s = sm();
        s.CancelLineTableOne(2, 0) = true;  // item 19 offers no corrected-quantity box
        s.CancelLineTableOne(2, 20) = true; // past the kind's columns
        s.CancelLineTableAll(2, 5) = false;
        s.LayOutHeader.CancelLineStyle = 1;
        s.LayOutHeader.ZeroPrintMode = 2;
        const bool kind0 = s.CancelLineTableAll(0, 5);
        layoutfiles::state().DefDataLaySaveArmed = false;
        runDialog(8, [](SFrm_Cancellationline& d) {
            QCOMPARE(d.Cmb_Line.text(), QStringLiteral("二重線"));
            QVERIFY(d.Opt_Zero(2).value());
            QCOMPARE(d.Chk_All(5).value(), 0);
            QCOMPARE(d.Chk_One(3).value(), sm().CancelLineTableOne(2, 3) ? 1 : 0);
            d.Chk_All(5).userClick();
            d.Chk_One(3).setValue(0);
            d.Chk_One(8).setValue(1);
            d.Cmb_Line.userSelect(3);
            d.Opt_Zero(1).userClick();
            d.Cmd_Ret(0).click();
        });
        QVERIFY(!s.CancelLineTableOne(2, 0));
        QVERIFY(s.CancelLineTableOne(2, 20));
        QVERIFY(!s.CancelLineTableOne(2, 3));
        QVERIFY(s.CancelLineTableOne(2, 8));
        QVERIFY(s.CancelLineTableAll(2, 5));
        QCOMPARE(s.CancelLineTableAll(0, 5), kind0);
        QCOMPARE(s.LayOutHeader.CancelLineStyle, qint16(3));
        QCOMPARE(s.LayOutHeader.ZeroPrintMode, qint16(1));
        QVERIFY(layoutfiles::state().DefDataLaySaveArmed);
    }

    // "キャンセル" and the close box store nothing; "標準に戻す" ticks every shown box and unticks the hidden ones,
    // the single line and printing every zero, but only "登録" stores them.
    void cancelAndStandard() {
        const LayOutSnapshot before = LayOutSnapshot::take();
        runDialog(0, [](SFrm_Cancellationline& d) {
            d.Chk_All(0).userClick();
            d.Cmb_Line.userSelect(2);
            d.Cmd_Ret(1).click();
        });
        runDialog(0, [](SFrm_Cancellationline& d) {
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Std.click();
            QCOMPARE(d.Chk_All(5).value(), 1);
            QCOMPARE(d.Chk_One(0).value(), 0);
            QCOMPARE(d.Chk_All(18).value(), 0);
            d.closeByUser();
        });
        QVERIFY(LayOutSnapshot::take() == before);
        QCOMPARE(dlg::shownMessages().last().text, QStringLiteral("標準に戻します。\nよろしいですか？"));

        sm().LayOutHeader.CancelLineStyle = 2;
        runDialog(3, [](SFrm_Cancellationline& d) {
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Std.click();
            d.Cmd_Ret(0).click();
        });
        for (int k = 0; k <= 17; ++k)
            QVERIFY(sm().CancelLineTableAll(0, k));
        QVERIFY(sm().CancelLineTableOne(0, 4) && sm().CancelLineTableOne(0, 15) && !sm().CancelLineTableOne(0, 5));
        QCOMPARE(sm().LayOutHeader.CancelLineStyle, qint16(0));
        QCOMPARE(sm().LayOutHeader.ZeroPrintMode, qint16(0));
    }

    // A stored style or zero mode that chooses nothing shows no choice and is kept at "登録".
    void outOfRangeStoredValues() {
        sm().LayOutHeader.CancelLineStyle = 7;
        sm().LayOutHeader.ZeroPrintMode = -1;
        runDialog(7, [](SFrm_Cancellationline& d) {
            QCOMPARE(d.Cmb_Line.listIndex(), -1);
            QVERIFY(!d.Opt_Zero(0).value() && !d.Opt_Zero(1).value() && !d.Opt_Zero(2).value());
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(sm().LayOutHeader.CancelLineStyle, qint16(7));
        QCOMPARE(sm().LayOutHeader.ZeroPrintMode, qint16(-1));
    }

    // The editor's button: enabled for the form types of kinds 0..3 only, it hands the chosen type over; what the
    // dialog registers stays when the editor is cancelled.
    void fromTheEditor() {
        sm().DispPrintDenpyou = 12;
        int shown = 0;
        ui::app().setHeadlessModalHandler([&](ui::Form& f) {
            if (auto* d = dynamic_cast<SFrm_DataLayOut*>(&f)) {
                QVERIFY(d->Cmd_Option(0).visible());
                QVERIFY(!d->Cmd_Option(0).enabled());
                for (int i = 0; i < d->Combo1.listCount(); ++i) {
                    if (d->Combo1.itemData(i) == 9)
                        d->Combo1.userSelect(i);
                }
                QVERIFY(d->Cmd_Option(0).enabled());
                d->Cmd_Option(0).click();
                d->Cmd_Ret(1).click();
            } else if (auto* c = dynamic_cast<SFrm_Cancellationline*>(&f)) {
                ++shown;
                QCOMPARE(layouteditor::state().CancelLinePrintDenpyou, 9);
                c->Cmb_Line.userSelect(3);
                c->Cmd_Ret(0).click();
            }
        });
        ui::Application::form<SFrm_DataLayOut>().show(ui::Modal);
        ui::app().setHeadlessModalHandler(nullptr);
        QCOMPARE(shown, 1);
        QCOMPARE(sm().LayOutHeader.CancelLineStyle, qint16(3));
    }
};

QTEST_MAIN(TestLayOutEditorCancelLines)
#include "test_layouteditor_cancel_lines.moc"
