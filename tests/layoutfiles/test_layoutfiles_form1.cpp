// Reading and writing data layout files on the real main window: the kind list of Form1 and the department-store
// sub-type box through the field engine.

#include "layoutfiles/layout_files.h"
#include "layoutfiles/layout_window.h"
#include "layoutfiles/layoutfiles_state.h"
#include "slipmodel/slip_lists.h"
#include "slipwindow/fieldengine/slip_window.h"
#include "support/test_support.h"

#include <QtTest>

using namespace layoutfiles;

namespace {

qint32 selectedKind(slipwindow::Form1& form) {
    const int i = form.Cmb_DenpyouKind.listIndex();
    return i < 0 ? -1 : form.Cmb_DenpyouKind.itemData(i);
}

QString subTypeBox(slipwindow::Form1& form) {
    return (*form.head1Boxes(0))(slipmodel::SubTypeBoxIndex).text();
}

} // namespace

class TestLayOutForm1 : public QObject {
    Q_OBJECT

private:
    // The window of an edition with kinds 0 and 6, showing kind 6, with the layout defaults of the start-up.
    slipwindow::Form1& start(fieldtest::SlipWindow& window) {
        slipwindow::Form1& form = window.start({0, 6}, 6);
        layoutfiles::resetState();
        setStartUpLayOuts();
        // The part of the slip-kind switch that the field engine's setters follow: the current kind.
        form.Cmb_DenpyouKind.onClick = [&form] {
            const qint32 kind = selectedKind(form);
            form.DispDenpyouKind = kind;
            slipmodel::state().NowDenpyouKind = kind;
        };
        for (int i = 0; i < form.Cmb_DenpyouKind.listCount(); ++i) {
            if (form.Cmb_DenpyouKind.itemData(i) == 6)
                slipmodel::Fnc_SetListIndexNoEvent(form.Cmb_DenpyouKind, qint16(i));
        }
        return form;
    }

private slots:
    // The writer takes the kind selected in the kind list; a department-store layout takes its print form type
    // from the sub-type box, and reading it back turns the list to kind 0 and writes the digit into the box.
    void kindListAndSubTypeBox() {
        fieldtest::SlipWindow window;
        slipwindow::Form1& form = start(window);
        QCOMPARE(selectedKind(form), 6);
        QString kind6 = window.home() + QStringLiteral("/e.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(kind6));
        QCOMPARE(testsupport::readBytes(kind6).size(), 13537);
        QCOMPARE(testsupport::readBytes(kind6)[7], '\x0C');

        slipmodel::Fnc_SetListIndexNoEvent(form.Cmb_DenpyouKind, 0);
        QCOMPARE(selectedKind(form), 0);
        QVERIFY(form.fields().Fnc_SetHead1Text(slipmodel::SubTypeBoxIndex, QStringLiteral("7"), -1, false, false));
        QString kind0 = window.home() + QStringLiteral("/h.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(kind0));
        QCOMPARE(testsupport::readBytes(kind0)[7], '\x0F');
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 15);

        QVERIFY(form.fields().Fnc_SetHead1Text(slipmodel::SubTypeBoxIndex, QStringLiteral("2"), -1, false, false));
        QVERIFY(Fnc_ReadAllDataLayOutFile(kind6));
        QCOMPARE(selectedKind(form), 6);
        QCOMPARE(subTypeBox(form), QStringLiteral("2"));
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 12);

        QVERIFY(Fnc_ReadAllDataLayOutFile(kind0));
        QCOMPARE(selectedKind(form), 0);
        QCOMPARE(subTypeBox(form), QStringLiteral("7"));
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 15);

        // The header-only reader of a kind-6 file turns the list back.
        QVERIFY(Fnc_SetLayOutFileToDenpyouKind(kind6));
        QCOMPARE(selectedKind(form), 6);
        QVERIFY(platform::dialogs::shownMessages().isEmpty());
    }
};

QTEST_MAIN(TestLayOutForm1)
#include "test_layoutfiles_form1.moc"
