// The slip window on screen: kind 6 at the three display sizes, every kind alone, and a switch of kind, from the
// geometry and as screenshots.
#include "form1_fixture.h"
#include "platform/ui/qt/views.h"

#include <QApplication>
#include <QImage>
#include <QRectF>
#include <QTimer>
#include <QtTest>
#include <vector>

using namespace slipwindow;
using namespace form1test;
namespace ui = platform::ui;

namespace {

bool shownOnScreen(const ui::Control& c) {
    // Controls the design keeps outside the visible area take part in the logic only.
    return c.isEffectivelyVisible() && c.exactLeft() >= 0;
}

QRectF rectOf(const ui::Control& c) {
    return QRectF(c.exactLeft(), c.exactTop(), c.exactWidth(), c.exactHeight());
}

QString nameOf(const ui::Control& c) {
    return c.isArrayElement() ? QStringLiteral("%1(%2)").arg(c.name()).arg(c.index()) : c.name();
}

// Every shown control lies inside its container, and no two shown controls of one container overlap.
void checkGeometry(ui::Control& container, QStringList& faults) {
    std::vector<ui::Control*> shown;
    for (ui::Control* c : container.children()) {
        if (c->type() == ui::ControlType::Menu || !shownOnScreen(*c))
            continue;
        shown.push_back(c);
        const QRectF r = rectOf(*c);
        const double width = container.type() == ui::ControlType::Form ? static_cast<ui::Form&>(container).scaleWidth()
                                                                       : container.exactWidth();
        const double height = container.type() == ui::ControlType::Form
                                  ? static_cast<ui::Form&>(container).scaleHeight()
                                  : container.exactHeight();
        // The window's size is whole pixels on screen: a control may pass its edge by less than one.
        if (r.left() < 0 || r.top() < 0 || r.right() > width + 15 || r.bottom() > height + 15)
            faults << QStringLiteral("%1 outside %2 (%3,%4 %5x%6 in %7x%8)")
                          .arg(nameOf(*c), nameOf(container))
                          .arg(r.left())
                          .arg(r.top())
                          .arg(r.width())
                          .arg(r.height())
                          .arg(width)
                          .arg(height);
        checkGeometry(*c, faults);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRectF a = rectOf(*shown[i]);
            const QRectF b = rectOf(*shown[j]);
            const QRectF both = a.intersected(b);
            if (both.width() > 0.5 && both.height() > 0.5)
                faults << QStringLiteral("%1 overlaps %2").arg(nameOf(*shown[i]), nameOf(*shown[j]));
        }
    }
}

// Qt stacks the widgets of the container's controls as the model stacks the controls.
void checkStacking(ui::qt::FormView& view, ui::Control& container, QStringList& faults) {
    QWidget* parent = container.type() == ui::ControlType::Form ? view.clientArea() : view.widgetOf(container);
    if (!parent)
        return;
    QList<QWidget*> model;
    for (ui::Control* c : container.stackingOrder()) {
        if (QWidget* w = view.widgetOf(*c))
            model << w;
    }
    QList<QWidget*> stacked;
    for (QObject* child : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && model.contains(w))
            stacked << w;
    }
    if (stacked != model)
        faults << QStringLiteral("%1 stacks its widgets out of order").arg(nameOf(container));
    for (ui::Control* c : container.children())
        checkStacking(view, *c, faults);
}

} // namespace

class TestForm1Views : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        ui::qt::Views::install();
        resetProgram({6});
        loadDefinitions(home_.path());
        form_ = &startWindow(6);
        prepareInputStates(*form_);
        // The read-file labels show with a read slip: they must find room as well.
        form_->ReadFileTitleLabel[6]->setCaption(QStringLiteral("読込ファイル名(1)"));
        form_->ReadFileNameLabel[6]->setCaption(QStringLiteral("/home/user/DATA/E20240401.CSV"));
        form_->ReadFileTitleLabel[6]->setVisible(true);
        form_->ReadFileNameLabel[6]->setVisible(true);
        fill();
        form_->show();
        view_ = ui::qt::Views::instance()->viewOf(*form_);
        QVERIFY(view_);
        QVERIFY(QTest::qWaitForWindowExposed(view_));
    }
    void cleanupTestCase() { resetForm1(); }

    void displaySizes_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("size 0") << 0;
        QTest::newRow("size 1") << 1;
        QTest::newRow("size 2") << 2;
    }
    void displaySizes() {
        QFETCH(int, size);
        form_->MENU_DISP_SUB4_1_Click(size);
        QCOMPARE(common::state().Setting.DispSize, size);
        form_->Txt_MeisaiData6(14 + 5).setFocus();
        QApplication::processEvents();
        const QPixmap shot = view_->grab();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(QUILLORY_BUILD_DIR "/form1-size%1.png").arg(size)));

        QStringList faults;
        checkGeometry(*form_, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
        // Display size 0 fits a 1024 x 768 screen, size 2 a 1920 x 1080 one.
        const int limitWidth = size == 2 ? 1920 * 15 : 1024 * 15;
        const int limitHeight = size == 2 ? 1040 * 15 : 728 * 15;
        if (size != 1) {
            QVERIFY2(form_->width() <= limitWidth, qPrintable(QString::number(form_->width() / 15)));
            QVERIFY2(form_->height() <= limitHeight, qPrintable(QString::number(form_->height() / 15)));
        }
    }

    // The colour dialog and the About box as the user sees them.
    void dialogs_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("colour dialog") << 0;
        QTest::newRow("about box") << 1;
    }
    void dialogs() {
        QFETCH(int, which);
        platform::dialogs::setApplicationTitle(QStringLiteral("Varnette"));
        bool grabbed = false;
        QTimer::singleShot(200, [&] {
            ui::Form* shown = ui::app().activeForm();
            QVERIFY(shown && shown != form_);
            ui::qt::FormView* v = ui::qt::Views::instance()->viewOf(*shown);
            QVERIFY(v);
            const QString name = which == 0 ? QStringLiteral("form1-colors.png") : QStringLiteral("form1-about.png");
            grabbed = v->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/") + name);
            shown->unload();
        });
        if (which == 0)
            form_->MENU_DISP_SUB2_Click();
        else
            form_->MENU_HELP_SUB_Click();
        QVERIFY(grabbed);
    }

    // Every slip kind has a usable layout of its own: each enabled alone, at display size 0.
    void everyKind_data() {
        QTest::addColumn<int>("kind");
        for (int k = 0; k <= 8; ++k)
            QTest::addRow("kind %d", k) << k;
    }
    void everyKind() {
        QFETCH(int, kind);
        resetProgram({kind});
        loadDefinitions(home_.path());
        Form1& form = startWindow(kind);
        prepareInputStates(form);
        form.MENU_DISP_SUB4_1_Click(0);
        form.show();
        ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(form);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/form1-kind%1.png").arg(kind)));
        QStringList faults;
        checkGeometry(form, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
        resetForm1();
    }

    // The frames of a kind that is not shown get their views when the kind is first chosen, in their places:
    // the same pixels as the views a window makes of that kind when it opens with it.
    void kindSwitchMakesTheKindsViews() {
        resetProgram({0, 6});
        loadDefinitions(home_.path());
        Form1& form = startWindow(6);
        prepareInputStates(form);
        form.MENU_DISP_SUB4_1_Click(0);
        form.show();
        ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(form);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const std::vector<ui::Control*> frames = {&form.Frm_Head1(0), &form.Frm_MeisaiTitle(0), &form.Frm_MeisaiData(0),
                                                  &form.Frm_Head2(0)};
        for (ui::Control* frame : frames)
            QVERIFY2(!view->widgetOf(*frame), qPrintable(nameOf(*frame)));
        QVERIFY(view->widgetOf(form.Frm_Head1(6)));

        QCOMPARE(form.Cmb_DenpyouKind.itemData(0), 0);
        form.Cmb_DenpyouKind.setListIndex(0);
        QCOMPARE(form.DispDenpyouKind, 0);
        QVERIFY(view->widgetOf(form.Txt_Head1_0(1)));
        QVERIFY(!view->widgetOf(form.Frm_Head1(6))->isVisible());
        // The focus goes out of the frames compared, where the caret blinks.
        form.Cmb_DenpyouKind.setFocus();
        QApplication::processEvents();
        std::vector<QImage> switched;
        for (ui::Control* frame : frames) {
            QWidget* widget = view->widgetOf(*frame);
            QVERIFY2(widget && widget->isVisible(), qPrintable(nameOf(*frame)));
            switched.push_back(widget->grab().toImage());
        }
        QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/form1-kind-switched.png")));
        QStringList faults;
        checkStacking(*view, form, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
        view->hide();

        {
            // A second view of the same window, made as a window that opens with kind 0 makes its views.
            ui::qt::FormView opened(form);
            opened.show();
            QVERIFY(QTest::qWaitForWindowExposed(&opened));
            for (size_t i = 0; i < frames.size(); ++i) {
                QWidget* widget = opened.widgetOf(*frames[i]);
                QVERIFY2(widget && widget->isVisible(), qPrintable(nameOf(*frames[i])));
                QVERIFY2(widget->grab().toImage() == switched[i], qPrintable(nameOf(*frames[i])));
            }
        }
        resetForm1();
    }

private:
    // A slip as a clerk keys it, so that the screenshots show real texts.
    void fill() {
        Form1& f = *form_;
        f.Cmb_DenpyouKind.setListIndex(0);
        f.Txt_Head1_6(1).setText(QStringLiteral("株式会社ミナト電機　本店"));
        f.Txt_Head1_6(0).setText(QStringLiteral("00012345"));
        f.Txt_Head1_6(2).setText(QStringLiteral("東京都港区芝浦三丁目１番２号"));
        f.Txt_Head1_6(3).setText(QStringLiteral("ミナト電機　物流センター　第２倉庫"));
        f.Txt_Head1_6(6).setText(QStringLiteral("1234567890"));
        f.Txt_Head1_6(7).setText(QStringLiteral("2024/04/01"));
        f.Txt_Head1_6(8).setText(QStringLiteral("山田電器産業株式会社"));
        f.Txt_Head1_6(11).setText(QStringLiteral("04"));
        f.Txt_Head1_6(17).setText(QStringLiteral("0000123456"));
        f.Txt_Head1_6(18).setText(QStringLiteral("7"));
        const char16_t* const goods[3][2] = {{u"液晶テレビ　５０型", u"TV-50X900"},
                                             {u"電子レンジ　オーブン", u"MR-2400S"},
                                             {u"ドラム式洗濯機", u"WD-12F"}};
        for (int line = 0; line < 3; ++line) {
            const int b = line * 14;
            f.Txt_MeisaiData6(b + 1).setText(QStringLiteral("P0%1").arg(4401 + line));
            f.Txt_MeisaiData6(b + 3).setText(QStringLiteral("4901234567%1").arg(890 + line));
            f.Txt_MeisaiData6(b + 5).setText(QString::fromUtf16(goods[line][0]));
            f.Txt_MeisaiData6(b + 6).setText(QString::fromUtf16(goods[line][1]));
            f.Txt_MeisaiData6(b + 7).setText(QStringLiteral("%1").arg(line + 2));
            f.Txt_MeisaiData6(b + 8).setText(QStringLiteral("128,000"));
            f.Txt_MeisaiData6(b + 9).setText(QStringLiteral("%1").arg((line + 2) * 128000));
        }
        f.Txt_Head2_6(0).setText(QStringLiteral("午前中着でお願いします。"));
        f.Txt_Head2_6(5).setText(QStringLiteral("9"));
        f.Txt_Head2_6(6).setText(QStringLiteral("1,152,000"));
        f.Txt_Head2_6(9).setText(QStringLiteral("2024/04/30"));
        f.StatusBar1.setSimpleText(QStringLiteral("数量を入力します。"));
    }

    QTemporaryDir home_;
    Form1* form_ = nullptr;
    ui::qt::FormView* view_ = nullptr;
};

QTEST_MAIN(TestForm1Views)
#include "test_form1_views.moc"
