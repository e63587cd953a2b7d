// Sizes and places the controls give themselves: labels sized to their caption, bars aligned to an edge of
// the form, drop-down combos as high as their font, the stacking of windowless controls, the form's icon.
// Without a display the text measures are the model's estimates (half an em per CP932 byte, one em per
// line); the views' tests check the same with the installed fonts.

#include "platform/ui/text_metrics.h"
#include "platform/ui/ui.h"
#include "support/test_support.h"

#include <QImage>
#include <QTest>

using namespace platform::ui;

namespace {

using testsupport::errorOf;

// A small slip-like window: a status bar on the bottom edge, a combo in the top bar, an about-box link line.
class SlipForm : public Form {
public:
    SlipForm()
        : Form(QStringLiteral("Form1")) {}
    ComboBox Cmb_DenpyouKind{this, QStringLiteral("Cmb_DenpyouKind")};
    ComboBox Cmb_List{this, QStringLiteral("Cmb_List")};
    ComboBox Cmb_Simple{this, QStringLiteral("Cmb_Simple")};
    Frame Frm_Head1{this, QStringLiteral("Frm_Head1")};
    Label Lbl_Late{&Frm_Head1, QStringLiteral("Lbl_Late")};
    TextBox Txt_Head1{&Frm_Head1, QStringLiteral("Txt_Head1")};
    Line Line1{&Frm_Head1, QStringLiteral("Line1")};
    CommandButton Cmd_Help{&Frm_Head1, QStringLiteral("Cmd_Help")};
    Label Lbl_After{&Frm_Head1, QStringLiteral("Lbl_After")};
    ControlArray<Label> lblDisclaimer{this, QStringLiteral("lblDisclaimer"), 4};
    StatusBar StatusBar1{this, QStringLiteral("StatusBar1")};
    PictureBox Picture1{this, QStringLiteral("Picture1")};
    Menu MENU_FILE{this, QStringLiteral("MENU_FILE")};

protected:
    void design() override {
        setBorderStyle(BorderSizable);
        MENU_FILE.setCaption(QStringLiteral("ファイル(&F)"));
        MENU_FILE.setVisible(false);
        setClientSize(9000, 6000);
        Font f;
        f.name = QStringLiteral("ＭＳ ゴシック");
        f.size = 9;
        setFont(f);
        Cmb_DenpyouKind.move(120, 60, 2400, 315); // the designer's height is not the combo's
        Cmb_List.setStyle(2);
        Cmb_List.move(2640, 60, 2400, 315);
        Cmb_Simple.setStyle(1);
        Cmb_Simple.move(5160, 60, 2400, 1200);
        Frm_Head1.move(60, 480, 8800, 3000);
        StatusBar1.move(0, 5000, 4000, 345); // placed anywhere: the bottom edge takes it
        for (Label* l : {&lblDisclaimer(0), &lblDisclaimer(1), &lblDisclaimer(2), &lblDisclaimer(3)})
            l->setAutoSize(true);
        lblDisclaimer(0).move(120, 1980);
    }
};

int tpp() {
    return app().twipsPerPixelY();
}

} // namespace

class TestUiLayout : public QObject {
    Q_OBJECT

private slots:
    void init() {
        app().resetForms();
        form = std::make_unique<SlipForm>();
        form->load();
    }
    void cleanup() { form.reset(); }

    // The about box builds its link line from labels that size themselves to their captions.
    void autoSizedLabelsTakeTheirCaptionsSize() {
        auto& lbl = form->lblDisclaimer;
        lbl(0).setCaption(QStringLiteral("ご利用ありがとうございます。\r\nご不明な点、ご要望がございましたら"));
        // Estimate without fonts: 9 pt is 12 px; half an em per byte, one em per line.
        QCOMPARE(lbl(0).width(), 34 * 6 * tpp());
        QCOMPARE(lbl(0).height(), 2 * 12 * tpp());
        QCOMPARE(lbl(0).left(), 120);
        QCOMPARE(lbl(0).top(), 1980);
        lbl(1).setCaption(QStringLiteral("メールで "));
        lbl(2).setCaption(QStringLiteral("support@example.jp"));
        lbl(3).setCaption(QStringLiteral(" までご連絡ください。"));
        QCOMPARE(lbl(1).width(), 9 * 6 * tpp());
        QCOMPARE(lbl(2).width(), 18 * 6 * tpp());
        QCOMPARE(lbl(3).height(), 12 * tpp());
        // A larger font, a border and the "&" markers count as shown.
        lbl(2).setFontSize(12);
        QCOMPARE(lbl(2).width(), 18 * 8 * tpp());
        QCOMPARE(lbl(2).height(), 16 * tpp());
        lbl(2).setBorderStyle(1);
        QCOMPARE(lbl(2).width(), (18 * 8 + 2) * tpp());
        lbl(3).setCaption(QStringLiteral("A&&B(&C)"));
        QCOMPARE(lbl(3).width(), 6 * 6 * tpp());
        lbl(3).setUseMnemonic(false);
        QCOMPARE(lbl(3).width(), 8 * 6 * tpp());
        // WordWrap keeps the width and takes the height of the wrapped lines.
        lbl(3).setWordWrap(true);
        lbl(3).setWidth(4 * 6 * tpp());
        QCOMPARE(lbl(3).width(), 4 * 6 * tpp());
        QCOMPARE(lbl(3).height(), 2 * 12 * tpp());
        // Without AutoSize a caption changes nothing of the size.
        Label& plain = form->Lbl_Late;
        plain.move(0, 0, 500, 200);
        plain.setCaption(QStringLiteral("とても長い項目名の見出し"));
        QCOMPARE(plain.width(), 500);
        QCOMPARE(plain.height(), 200);
        // An empty caption is one empty line.
        lbl(1).setCaption(QString());
        QCOMPARE(lbl(1).width(), 0);
        QCOMPARE(lbl(1).height(), 12 * tpp());
    }

    void autoSizeComesBackAtLoad() {
        form->lblDisclaimer(1).setCaption(QStringLiteral("メールで "));
        QVERIFY(form->unload());
        form->load();
        // The design's AutoSize, with the design's (empty) caption.
        QVERIFY(form->lblDisclaimer(1).autoSize());
        QCOMPARE(form->lblDisclaimer(1).width(), 0);
        QCOMPARE(form->lblDisclaimer(1).height(), 12 * tpp());
    }

    // A status bar sits on the bottom edge across the whole client area and follows every change of the
    // form's size (a display size changes the form and the bar's height only).
    void statusBarFollowsTheBottomEdge() {
        StatusBar& bar = form->StatusBar1;
        QCOMPARE(bar.align(), 2);
        QCOMPARE(bar.left(), 0);
        QCOMPARE(bar.width(), form->scaleWidth());
        QCOMPARE(bar.top(), form->scaleHeight() - 345);
        // Display size 2: the window grows by 1.29, the bar's top and height are scaled.
        QList<Prop> seen;
        const int observer = bar.addObserver([&](Control&, Prop p) { seen << p; });
        form->setWidth(form->width() * 1.29);
        form->setHeight(form->height() * 1.29);
        bar.setTop(5000 * 1.29);
        bar.setHeight(345 * 1.29);
        QCOMPARE(bar.left(), 0);
        QCOMPARE(bar.width(), form->scaleWidth());
        QCOMPARE(bar.height(), 445); // 345 x 1.29 = 445.05
        QCOMPARE(bar.top(), form->scaleHeight() - 445);
        QVERIFY(seen.contains(Prop::Geometry));
        bar.removeObserver(observer);
        // Back to size 0.
        form->setClientSize(9000, 6000);
        bar.setHeight(345);
        QCOMPARE(bar.top(), 6000 - 345);
        QCOMPARE(bar.width(), 9000);
        // A menu bar that appears takes client height: the bar moves up with the bottom edge.
        form->MENU_FILE.setVisible(true);
        QCOMPARE(form->scaleHeight(), 6000 - 19 * tpp());
        QCOMPARE(bar.top(), form->scaleHeight() - 345);
    }

    void alignedControlsShareTheEdges() {
        PictureBox& pic = form->Picture1;
        QCOMPARE(pic.align(), 0);
        pic.move(300, 300, 1500, 900);
        pic.setAlign(1); // top
        QCOMPARE(pic.top(), 0);
        QCOMPARE(pic.left(), 0);
        QCOMPARE(pic.width(), 9000);
        QCOMPARE(pic.height(), 900);
        pic.setAlign(3); // left: the height between the top and the bottom bars
        QCOMPARE(pic.left(), 0);
        QCOMPARE(pic.top(), 0);
        QCOMPARE(pic.width(), 9000); // keeps its width
        QCOMPARE(pic.height(), 6000 - 345);
        pic.setAlign(4);
        pic.setWidth(1500);
        QCOMPARE(pic.left(), 9000 - 1500);
        // A hidden bar gives its edge back.
        form->StatusBar1.setVisible(false);
        QCOMPARE(pic.height(), 6000);
        form->StatusBar1.setVisible(true);
        pic.setAlign(0);
        pic.move(300, 300, 1500, 900);
        QCOMPARE(pic.top(), 300);
        // Only status bars and picture boxes have Align.
        QCOMPARE(errorOf([&] { form->Txt_Head1.setAlign(2); }), int(ErrObjectDoesNotSupport));
        QCOMPARE(errorOf([&] { form->StatusBar1.setAlign(5); }), int(ErrInvalidPropertyValue));
    }

    // A drop-down combo is as high as its font: one em and 8 pixels at 96 dpi; its Height set in code is
    // ignored. The display sizes set only its font.
    void comboHeightFollowsItsFont_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("height");
        QTest::newRow("9 pt") << 9.0 << 300;     // 12 + 8 px
        QTest::newRow("9.75 pt") << 9.75 << 315; // 13 + 8
        QTest::newRow("12 pt") << 12.0 << 360;   // 16 + 8
        QTest::newRow("13 pt") << 13.0 << 375;   // 17.33 -> 17, + 8
        QTest::newRow("14 pt") << 14.0 << 405;   // 18.67 -> 19, + 8
    }

    void comboHeightFollowsItsFont() {
        QFETCH(double, points);
        QFETCH(int, height);
        for (ComboBox* combo : {&form->Cmb_DenpyouKind, &form->Cmb_List}) {
            combo->setFontSize(points);
            QCOMPARE(combo->height(), height);
            combo->setHeight(1000);
            QCOMPARE(combo->height(), height);
        }
    }

    void comboHeightAtLoadAndForTheSimpleCombo() {
        // The form's 9-point font reaches the combos at Load: 300, whatever the design said.
        QCOMPARE(form->Cmb_DenpyouKind.height(), 300);
        QCOMPARE(form->Cmb_List.height(), 300);
        // The simple combo keeps the height it is given.
        QCOMPARE(form->Cmb_Simple.height(), 1200);
        form->Cmb_Simple.setFontSize(14);
        QCOMPARE(form->Cmb_Simple.height(), 1200);
        // A combo made a drop-down takes its font's height.
        form->Cmb_Simple.setStyle(0);
        QCOMPARE(form->Cmb_Simple.height(), 405);
        QCOMPARE(errorOf([&] { form->Cmb_List.setHeight(-1); }), int(ErrInvalidPropertyValue));
    }

    // Labels and lines paint on their container: beneath its boxes, frames and buttons, whatever the order
    // of creation or of ZOrder; among themselves they keep theirs.
    void windowlessControlsStackBeneath() {
        Frame& frame = form->Frm_Head1;
        auto names = [](const std::vector<Control*>& controls) {
            QStringList out;
            for (Control* c : controls)
                out << c->name();
            return out;
        };
        QCOMPARE(names(frame.stackingOrder()),
                 QStringList({"Lbl_Late", "Line1", "Lbl_After", "Txt_Head1", "Cmd_Help"}));
        form->Lbl_After.zOrder(0);
        form->Txt_Head1.zOrder(1);
        QCOMPARE(names(frame.stackingOrder()),
                 QStringList({"Lbl_Late", "Line1", "Lbl_After", "Txt_Head1", "Cmd_Help"}));
        form->Lbl_Late.zOrder(0);
        form->Cmd_Help.zOrder(1);
        QCOMPARE(names(frame.stackingOrder()),
                 QStringList({"Line1", "Lbl_After", "Lbl_Late", "Cmd_Help", "Txt_Head1"}));
        QVERIFY(form->Lbl_Late.isGraphical());
        QVERIFY(form->Line1.isGraphical());
        QVERIFY(!form->Frm_Head1.isGraphical());
        QVERIFY(!form->Picture1.isGraphical());
    }

    void formIcon() {
        QVERIFY(form->icon().isNull());
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QList<Prop> seen;
        const int observer = form->addObserver([&](Control&, Prop p) { seen << p; });
        form->setIcon(Picture::fromImage(image));
        form->removeObserver(observer);
        QVERIFY(!form->icon().isNull());
        QCOMPARE(form->icon().bitmap().pixel(3, 3), qRgb(255, 0, 0));
        QCOMPARE(seen, QList<Prop>({Prop::Picture}));
        // Another form's icon taken over, as the main window takes its icon from a hidden icon form.
        Form iconForm(QStringLiteral("SFrm_Icon"));
        iconForm.load();
        iconForm.setIcon(Picture::fromImage(image));
        Form other(QStringLiteral("Other"));
        other.load();
        other.setIcon(iconForm.icon());
        QCOMPARE(other.icon().bitmap(), image);
        // The design has no icon: an unload and load clear it.
        QVERIFY(form->unload());
        form->load();
        QVERIFY(form->icon().isNull());
    }

private:
    std::unique_ptr<SlipForm> form;
};

QTEST_GUILESS_MAIN(TestUiLayout)
#include "test_ui_layout.moc"
