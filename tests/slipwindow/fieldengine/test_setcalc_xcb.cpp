// 計算設定 on a real X server (Xvfb with Qt's xcb platform), opened from the program started in a temporary program
// folder on the E slip: what the dialog offers for a kind says what it changes. No calculation rounds a cost amount by
// 原価金額端数処理, so the note beside its choices says that it changes no slip's amounts, whole in its box as the X
// server shows it, for every kind the dialog lists (greyed with the group where the kind has no cost rounding); the
// tax settings, which change nothing on the E slip, are greyed for it. The dialog as the X server shows it is saved as
// setcalc-e-xcb.png in the build folder.
#include "platform/ui/application.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/sfrm_setcalc.h"
#include "slipwindow/xcb_window.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QtTest>

namespace ui = platform::ui;

class TestSetCalcXcb : public QObject {
    Q_OBJECT

    xcbwindow::StartedWindow window_;

private slots:
    void initTestCase() { window_.start(); }
    void cleanupTestCase() { window_.end(); }

    void costRoundingSaysItChangesNoSlip() {
        fieldengine::state().SetCalcStartKind = 6;
        auto& dialog = ui::Application::form<fieldengine::SFrm_SetCalc>();
        dialog.show();
        QWidget* view = ui::qt::Views::instance()->viewOf(dialog);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view, 30000));
        QCOMPARE(dialog.Cmb_DenpyouKind.itemData(dialog.Cmb_DenpyouKind.listIndex()), 6);

        const QString note = QStringLiteral("※伝票の金額の計算には使われません。");
        auto* label =
            qobject_cast<QLabel*>(ui::qt::Views::instance()->viewOf(dialog)->widgetOf(dialog.Lbl_RoundingNote));
        QVERIFY(label);
        for (int i = 0; i < dialog.Cmb_DenpyouKind.listCount(); ++i) {
            dialog.Cmb_DenpyouKind.setListIndex(i);
            QApplication::processEvents();
            const QString kind = dialog.Cmb_DenpyouKind.list(i);
            QCOMPARE(label->text(), note);
            QVERIFY2(label->isVisible(), qPrintable(kind));
            // Whole in its box and inside its frame, as the X server shows it.
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(note) <= label->contentsRect().width(),
                     qPrintable(kind));
            QVERIFY2(label->geometry().bottom() < label->parentWidget()->height(), qPrintable(kind));
            QCOMPARE(label->isEnabled(), dialog.Frm1.enabled());
            if (dialog.Cmb_DenpyouKind.itemData(i) == 6) {
                QVERIFY(dialog.Frm1.enabled() && dialog.Opt1(0).enabled());
                // The tax settings change nothing on the E slip: greyed.
                QVERIFY(!dialog.Frm3.enabled() && !dialog.Text1.enabled() && !dialog.Opt_Tax(0).enabled() &&
                        !dialog.Chk_Tax(0).enabled() && !dialog.Chk_Tax(1).enabled());
            }
        }

        // The dialog on the E slip, for the eye.
        for (int i = 0; i < dialog.Cmb_DenpyouKind.listCount(); ++i) {
            if (dialog.Cmb_DenpyouKind.itemData(i) == 6)
                dialog.Cmb_DenpyouKind.setListIndex(i);
        }
        QApplication::processEvents();
        const QString folder = QStringLiteral(QUILLORY_BUILD_DIR "/screenshots");
        QVERIFY(QDir().mkpath(folder));
        const QPixmap shot = view->screen()->grabWindow(view->winId());
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(folder + QStringLiteral("/setcalc-e-xcb.png")));
        dialog.unload();
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestSetCalcXcb>(argc, argv, "test_setcalc_xcb");
}

#include "test_setcalc_xcb.moc"
