// The print image window: the blank form at 1:1 with the slip drawn on it, its size and scroll bars, Esc, the
// canvas font from the print settings, a missing bitmap, the blank form alone, and its openers. Screenshots of
// the window and of the finished image of the E-format slip go into the build folder.

#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"
#include "preview/blank_forms.h"
#include "preview/preview_fixture.h"
#include "preview/print_image.h"
#include "preview/sfrm_primage.h"
#include "printing/print_dialog_hooks.h"
#include "slipmodel/slipmodel_state.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace previewtest;
namespace ui = platform::ui;
using preview::SFrm_PrImage;

class TestPreviewWindow : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    SFrm_PrImage& open(qint32 type, bool drawOn = true, qint16 dataMode = 1, qint16 pattern = 0) {
        SFrm_PrImage& w = ui::Application::form<SFrm_PrImage>();
        w.setRequest({type, pattern, drawOn, dataMode});
        w.show();
        return w;
    }

    void shoot(ui::Form& form, const QString& file) {
        ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(form);
        QVERIFY(view);
        QApplication::processEvents();
        QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/") + file));
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        QVERIFY(preview::writeBlankForms(home_.path()));
        ui::qt::Views::install();
    }

    void init() {
        setUpAllKinds();
        slipmodel::state().DispSlipBuffer = printfixture::eFormatSlip();
        printfixture::setPartnerNames(0, 12, {QStringLiteral("株式会社クイラリー"), QStringLiteral("東京支店")});
    }

    void cleanup() { ui::app().resetForms(); }

    // Opened for the E format, the window holds the 960 x 479 bitmap at 1:1 beside two disabled bars.
    void fitsTheImage() {
        SFrm_PrImage& w = open(12);
        QCOMPARE(w.caption(), QStringLiteral("レイアウトイメージ"));
        QCOMPARE(w.finishedImage().size(), QSize(960, 479));
        QCOMPARE(w.Img1.width(), 960 * 15);
        QCOMPARE(w.Img1.height(), 479 * 15);
        QCOMPARE(w.Img1.picture().bitmap(), w.finishedImage());
        QCOMPARE(w.scaleWidth(), 960 * 15 + w.VScroll1.width());
        QCOMPARE(w.scaleHeight(), 479 * 15 + w.HScroll1.height());
        QCOMPARE(w.Pic2.width(), 960 * 15);
        QCOMPARE(w.Pic2.height(), 479 * 15);
        QVERIFY(!w.HScroll1.enabled());
        QVERIFY(!w.VScroll1.enabled());
        QCOMPARE(w.HScroll1.top(), w.Pic2.height());
        QCOMPARE(w.VScroll1.left(), w.Pic2.width());
        // The slip is drawn over the form: the image differs from the blank form.
        QVERIFY(w.finishedImage() != preview::drawBlankForm(12).convertToFormat(w.finishedImage().format()));
        QVERIFY(w.finishedImage().save(QStringLiteral(QUILLORY_BUILD_DIR "/preview-e-format-image.png")));
        shoot(w, QStringLiteral("preview-e-format-window.png"));
    }

    // Made smaller, the window enables the bars; they move the image by their value, a large step by 100 twips
    // and an arrow by at least one pixel.
    void barsWhenSmaller() {
        SFrm_PrImage& w = open(12);
        w.setHeight(w.height() - 500);
        QVERIFY(w.VScroll1.enabled());
        QCOMPARE(w.VScroll1.max(), 500);
        QCOMPARE(w.VScroll1.largeChange(), 100);
        QVERIFY(w.VScroll1.smallChange() >= ui::app().twipsPerPixelY());
        QVERIFY(!w.HScroll1.enabled());
        w.VScroll1.setValue(100);
        QCOMPARE(w.Img1.top(), -100);
        w.VScroll1.userScroll(500);
        QCOMPARE(w.Img1.top(), -500);

        w.setWidth(w.width() - 3000);
        QVERIFY(w.HScroll1.enabled());
        QCOMPARE(w.HScroll1.max(), 3000);
        w.HScroll1.setValue(w.HScroll1.largeChange());
        QCOMPARE(w.Img1.left(), -100);
        shoot(w, QStringLiteral("preview-e-format-window-scrolled.png"));
    }

    void escCloses() {
        SFrm_PrImage& w = open(12);
        QVERIFY(w.isShown());
        w.pressKey(27);
        QVERIFY(!w.isLoaded());
    }

    // The canvas font: the print settings' name and size, "ＭＳ ゴシック" and 11.0 when they are blank.
    void canvasFont_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<float>("size");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<double>("expectedSize");
        QTest::newRow("blank") << QString() << 0.0f << QStringLiteral("ＭＳ ゴシック") << 11.0;
        QTest::newRow("set") << QStringLiteral("ＭＳ 明朝") << 9.0f << QStringLiteral("ＭＳ 明朝") << 9.0;
        QTest::newRow("padded name") << QStringLiteral("  ＭＳ 明朝  ") << 12.0f << QStringLiteral("ＭＳ 明朝") << 12.0;
    }
    void canvasFont() {
        QFETCH(QString, name);
        QFETCH(float, size);
        QFETCH(QString, expectedName);
        QFETCH(double, expectedSize);
        slipmodel::DenpyouPrintInfoRecord& info = slipmodel::state().DenpyouPrintInfo(0, 12);
        info.FontName = name;
        info.FontSize = size;
        SFrm_PrImage& w = open(12);
        QCOMPARE(w.Pic1.fontName(), expectedName);
        QCOMPARE(w.Pic1.fontSize(), expectedSize);
    }

    // A bitmap file that cannot be read stops the loading: the bitmap's size without the bars' room, nothing
    // drawn, no message.
    void missingBitmap() {
        slipmodel::state().DenpyouImageFile[12] = home_.filePath(QStringLiteral("FORM/none.png"));
        SFrm_PrImage& w = open(12);
        QVERIFY(w.isShown());
        QVERIFY(w.finishedImage().isNull());
        QVERIFY(w.Img1.picture().isNull());
        QCOMPARE(w.scaleWidth(), 960 * 15);
        QCOMPARE(w.scaleHeight(), 479 * 15);
    }

    // Without a bitmap named in PicFile.ini the slip is drawn on the plain canvas.
    void noBitmapNamed() {
        slipmodel::state().DenpyouImageFile[12] = QString();
        SFrm_PrImage& w = open(12);
        QCOMPARE(w.finishedImage().size(), QSize(960, 479));
        QCOMPARE(w.finishedImage().pixelColor(0, 0), QColor(Qt::white));
        QVERIFY(w.finishedImage() != preview::drawBlankForm(12).convertToFormat(w.finishedImage().format()));
    }

    // The trading-partner names dialog shows the blank form alone: the bitmap as it is.
    void blankFormOnly() {
        SFrm_PrImage& w = open(12, false);
        QCOMPARE(w.finishedImage(), preview::drawBlankForm(12).convertToFormat(w.finishedImage().format()));
    }

    // A type without a catalogue entry: the frame and the bars only.
    void typeWithoutForm() {
        SFrm_PrImage& w = open(16);
        QVERIFY(w.isShown());
        QCOMPARE(w.Img1.width(), 0);
    }

    // The openers hand over what to show; the print position dialog's edited pattern is the one drawn with, the
    // trading-partner names dialog's blank form takes the slip window's pattern.
    void openers_data() {
        QTest::addColumn<bool>("drawOn");
        QTest::addColumn<int>("dataMode");
        QTest::addColumn<int>("pattern");
        QTest::newRow("image 1, samples") << true << 0 << 3;
        QTest::newRow("image 2, data") << true << 1 << 3;
        QTest::newRow("partner names") << false << 1 << 5;
    }
    void openers() {
        QFETCH(bool, drawOn);
        QFETCH(int, dataMode);
        QFETCH(int, pattern);
        ui::ModalHost* host = ui::app().modalHost();
        ui::app().setModalHost(nullptr);
        preview::ImageRequest seen{-1, -1, false, -1};
        bool shown = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& form) {
            auto* w = dynamic_cast<SFrm_PrImage*>(&form);
            QVERIFY(w);
            shown = true;
            seen = w->request();
            w->pressKey(27);
        });
        preview::installPrintImage();
        slipmodel::state().NowPrinterPattern = 5;
        printing::PrintingState& st = printing::state();
        st.PrintDenpyou = 12;
        st.EditPrinterPattern = 3;
        st.PrImageDrawOn = drawOn;
        st.PrImageDataMode = qint16(dataMode);
        ui::Form owner(QStringLiteral("Owner"));
        QVERIFY(printing::openPrintImage(owner));
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().setModalHost(host);
        printing::setPrintImageOpener(nullptr);
        QVERIFY(shown);
        QCOMPARE(seen.printDenpyou, 12);
        QCOMPARE(int(seen.printerPattern), pattern);
        QCOMPARE(seen.drawOn, drawOn);
        QCOMPARE(int(seen.dataMode), dataMode);
        QVERIFY(!ui::Application::form<SFrm_PrImage>().isLoaded());
    }

    // Every opening draws afresh from the state of that moment.
    void drawsAfreshEachTime() {
        SFrm_PrImage& w = open(12);
        const QImage first = w.finishedImage();
        w.unload();
        slipmodel::state().DispSlipBuffer = printfixture::blankSlip();
        SFrm_PrImage& again = open(12);
        QVERIFY(again.finishedImage() != first);
    }

    // Every form opens at its bitmap's size with its samples drawn; the images go into the build folder.
    void everyFormsSamples_data() {
        QTest::addColumn<int>("type");
        for (int type = 0; type <= 15; ++type)
            QTest::addRow("type %d", type) << type;
    }
    void everyFormsSamples() {
        QFETCH(int, type);
        SFrm_PrImage& w = open(type, true, 0);
        const QSize size(slipmodel::denpyouImagePixelWidth(type), slipmodel::denpyouImagePixelHeight(type));
        QCOMPARE(w.finishedImage().size(), size);
        QCOMPARE(w.Img1.width(), size.width() * 15);
        QVERIFY(!w.HScroll1.enabled() && !w.VScroll1.enabled());
        QVERIFY(w.finishedImage() != preview::drawBlankForm(type).convertToFormat(w.finishedImage().format()));
        QVERIFY(w.finishedImage().save(QStringLiteral(QUILLORY_BUILD_DIR "/preview-samples-%1.png").arg(type)));
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"
