// The image button of the real slip window after the real start-up: a kind-6 slip keyed through the control
// model and the field engine, shown on the image window with the window's printer pattern in data mode. What the
// image draws is what the clerk keyed and what the window calculated; the window and its image are saved into
// the build folder (preview-keyed-slip-window.png, preview-keyed-slip.png) to be looked at.

#include "platform/ui/application.h"
#include "platform/ui/qt/views.h"
#include "preview/blank_forms.h"
#include "preview/preview_fixture.h"
#include "preview/sfrm_primage.h"
#include "program/commands.h"
#include "program/program.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"
#include "slipwindow/started_window.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace previewtest;
namespace ui = platform::ui;
using preview::SFrm_PrImage;
using slipwindow::Form1;
using startedwindow::detail;
using startedwindow::key;
using startedwindow::kPrice;
using startedwindow::kQty;

class TestPreviewKeyedSlip : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toUtf8());
        QVERIFY(preview::writeBlankForms(home_.path()));
        ui::qt::Views::install();
    }

    void imageButtonShowsTheKeyedSlip() {
        QCOMPARE(program::startProgram({}, QStringLiteral("quillory")), -1);
        Form1& f = slipwindow::form1();
        f.show();
        key(f, f.Txt_Head1_6(1), QStringLiteral("東京商事"));
        key(f, f.Txt_Head1_6(7), QStringLiteral("20241203"));
        key(f, detail(f, 0, 5), QStringLiteral("ボールペン"));
        key(f, detail(f, 0, kQty), QStringLiteral("3"));
        key(f, detail(f, 0, kPrice), QStringLiteral("100"));
        key(f, detail(f, 2, 5), QStringLiteral("ノート"));
        key(f, detail(f, 2, kQty), QStringLiteral("12"));
        key(f, detail(f, 2, kPrice), QStringLiteral("1,500"));
        f.Txt_Head2_6(1).setFocus();

        // The image window is modal: it is looked at while it is shown, then closed by Esc.
        ui::ModalHost* host = ui::app().modalHost();
        ui::app().setModalHost(nullptr);
        preview::ImageRequest seen{-1, -1, false, -1};
        QImage image;
        bool saved = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& form) {
            auto* w = dynamic_cast<SFrm_PrImage*>(&form);
            if (!w)
                return;
            seen = w->request();
            image = w->finishedImage();
            if (ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(form)) {
                QApplication::processEvents();
                saved = view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/preview-keyed-slip-window.png"));
            }
            w->pressKey(27);
        });
        program::commands().Cmd_Image_Click();
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().setModalHost(host);

        QCOMPARE(seen.printDenpyou, 12);
        QCOMPARE(seen.printerPattern, slipmodel::state().NowPrinterPattern);
        QVERIFY(seen.drawOn);
        QCOMPARE(int(seen.dataMode), 1);
        QVERIFY(saved);
        QCOMPARE(image.size(), QSize(960, 479));
        QVERIFY(image != preview::drawBlankForm(12).convertToFormat(image.format()));
        QVERIFY(image.save(QStringLiteral(QUILLORY_BUILD_DIR "/preview-keyed-slip.png")));
        QVERIFY(!ui::Application::form<SFrm_PrImage>().isLoaded());

        // What the image drew from the slip the button handed over: the keyed texts, quantities and unit prices,
        // and the amounts and totals the window calculated.
        const QList<Cell> drawn = draw(slipmodel::state().DispSlipBuffer, 12, true, seen.printerPattern);
        QCOMPARE(drawnText(drawn, 1.2, 11, 40), u"東京商事"_qs);
        QCOMPARE(drawnText(drawn, 4.7, 54.5, 63), u"24 12 03"_qs);
        QCOMPARE(drawnText(drawn, 10.2, 33, 57), u"ボールペン"_qs);
        QCOMPARE(drawnText(drawn, 11.2, 57.2, 82), u"     3    100         300"_qs);
        QCOMPARE(drawnText(drawn, 14.2, 33, 57), u"ノート"_qs);
        QCOMPARE(drawnText(drawn, 15.2, 57.2, 82), u"    12   1500       18000"_qs);
        QCOMPARE(drawnText(drawn, 23.2, 57.2, 82), u"    15              18300"_qs);
    }
};

QTEST_MAIN(TestPreviewKeyedSlip)
#include "test_preview_keyed_slip.moc"
