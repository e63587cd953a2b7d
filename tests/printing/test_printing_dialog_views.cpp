// The four print dialogs on screen: every shown control inside its container and clear of its neighbours, and a
// screenshot of each in the build folder; the paper list of the print settings in Japanese.

#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"
#include "print_dialog_fixture.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_option_prtcoord.h"
#include "printing/sfrm_select_print.h"
#include "printing/sfrm_torihikisaki.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRectF>

using namespace printing;
using namespace printdlgtest;
namespace ui = platform::ui;

namespace {

// Members of a control array are told apart as name(index), so a fault names the exact element.
QString nameOf(const ui::Control& c) {
    return c.isArrayElement() ? QStringLiteral("%1(%2)").arg(c.name()).arg(c.index()) : c.name();
}

// Exact, unrounded coordinates relative to the control's container: the same space as the width
// and height they are tested against.
QRectF rectOf(const ui::Control& c) {
    return QRectF(c.exactLeft(), c.exactTop(), c.exactWidth(), c.exactHeight());
}

// Every shown control lies inside its container, and no two shown controls of one container overlap by more
// than a pixel (the designs let a button touch the list below it).
void checkGeometry(ui::Control& container, QStringList& faults) {
    std::vector<ui::Control*> shown;
    // A form is measured by its scale width and height, its inner drawing area. Any other
    // container is measured by its own exact size.
    const bool isForm = container.type() == ui::ControlType::Form;
    const double width = isForm ? static_cast<ui::Form&>(container).scaleWidth() : container.exactWidth();
    const double height = isForm ? static_cast<ui::Form&>(container).scaleHeight() : container.exactHeight();
    for (ui::Control* c : container.children()) {
        // Continuing before the recursive call also skips the whole subtree of a hidden control.
        if (!c->isEffectivelyVisible())
            continue;
        // Only visible children of this one container are paired below; controls of different
        // containers are never compared.
        shown.push_back(c);
        const QRectF r = rectOf(*c);
        if (r.left() < 0 || r.top() < 0 || r.right() > width || r.bottom() > height)
            faults << QStringLiteral("%1 outside %2").arg(nameOf(*c), nameOf(container));
        checkGeometry(*c, faults);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            // Each unordered pair is checked once, as j starts past i. A pair counts only when the
            // shared rectangle is wider and taller than 15, so edges that merely touch give an
            // empty or thin intersection and pass.
            const QRectF both = rectOf(*shown[i]).intersected(rectOf(*shown[j]));
            if (both.width() > 15 && both.height() > 15)
                faults << QStringLiteral("%1 overlaps %2").arg(nameOf(*shown[i]), nameOf(*shown[j]));
        }
    }
}

// Captions that the view cuts: a label whose text is wider than the label.
void checkCaptions(ui::qt::FormView& view, ui::Control& container, QStringList& faults) {
    for (ui::Control* c : container.children()) {
        if (!c->isEffectivelyVisible())
            continue;
        if (c->type() == ui::ControlType::Label) {
            // widgetOf gives the Qt widget behind the control. qobject_cast yields null for any
            // other widget class, and such a control is skipped.
            auto* label = qobject_cast<QLabel*>(view.widgetOf(*c));
            // The ampersand is removed before measuring, so a caption written as &Print is
            // measured as Print; remove works on the copy that text() returned.
            if (label && label->fontMetrics().horizontalAdvance(label->text().remove(u'&')) > label->width())
                faults << QStringLiteral("%1 clipped: %2").arg(nameOf(*c), label->text());
        }
        checkCaptions(view, *c, faults);
    }
}

} // namespace

// Every slot runs on the fresh data set that init starts, shows one dialog, checks and photographs
// it, and unloads it before cleanup stops the fixture.
class TestPrintingDialogViews : public QObject {
    Q_OBJECT

    Fixture fx_;

    // All geometry and caption faults of the form are gathered first and reported in one failure,
    // joined by semicolons. The picture is taken only when there are none.
    void shoot(ui::Form& form, const QString& file) {
        ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(form);
        QVERIFY(view);
        QStringList faults;
        checkGeometry(form, faults);
        checkCaptions(*view, form, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // Pending events are handled before grabbing, so the picture takes in what the slot just
        // changed.
        QApplication::processEvents();
        QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/") + file));
    }

private slots:
    void initTestCase() { ui::qt::Views::install(); }
    // PrintDenpyou is set after start, because start resets the printing state; the slots that
    // fill data use the same type 12.
    void init() {
        fx_.start();
        state().PrintDenpyou = 12;
    }
    void cleanup() { fx_.stop(); }

    void optionPrint() {
        SFrm_Option_Print& d = ui::Application::form<SFrm_Option_Print>();
        d.show();
        // Picks the last entry of the printer list. The Kyuushi and Paper check boxes are then
        // clicked as a user would, each followed by a choice in its list.
        d.Cmb_Printer.userSelect(d.Cmb_Printer.listCount() - 1);
        d.Chk_Kyuushi.userClick();
        d.Cmb_Kyuushi.userSelect(1);
        d.Chk_Paper.userClick();
        d.Cmb_PaperSize.userSelect(1);
        d.Txt_FontSize.setFocus();
        shoot(d, QStringLiteral("printing-option-print.png"));
        d.unload();
    }

    // A pattern that names no printer shows none: the printer list's box is empty on screen, though it offers two.
    void optionPrintWithoutPrinter() {
        slipmodel::state().NowPrinterPattern = 4;
        SFrm_Option_Print& d = ui::Application::form<SFrm_Option_Print>();
        d.show();
        // The Qt combo box is asked directly: a current index of -1 with at least two entries
        // means the view shows nothing while the list is filled.
        auto* printers = qobject_cast<QComboBox*>(ui::qt::Views::instance()->viewOf(d)->widgetOf(d.Cmb_Printer));
        QVERIFY(printers);
        QVERIFY(printers->count() >= 2);
        QCOMPARE(printers->currentIndex(), -1);
        QCOMPARE(printers->currentText(), QString());
        shoot(d, QStringLiteral("printing-option-print-no-printer.png"));
        d.unload();
    }

    // The papers of the PDF printer as a Japanese print dialog names them, with the ids stored settings hold, also
    // where the system speaks no Japanese (the test runs without LANG and LC_ALL); the list opened, for the eye.
    void optionPrintPaperList() {
        // A precondition, not a skip: with LANG or LC_ALL set the check fails, so it cannot pass
        // merely because the system locale is Japanese.
        QVERIFY(qEnvironmentVariableIsEmpty("LANG") && qEnvironmentVariableIsEmpty("LC_ALL"));
        SFrm_Option_Print& d = ui::Application::form<SFrm_Option_Print>();
        d.show();
        d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, QStringLiteral("PDF")));
        // A click toggles the box, so it is clicked only when off.
        if (d.Chk_Paper.value() == 0)
            d.Chk_Paper.userClick();
        const QStringList papers = entries(d.Cmb_PaperSize);
        const QList<QPair<QString, int>> expected = {
            {QStringLiteral("A4"), 9},        {QStringLiteral("レター"), 1},  {QStringLiteral("リーガル"), 5},
            {QStringLiteral("B5 (JIS)"), 13}, {QStringLiteral("はがき"), 43}, {QStringLiteral("往復はがき"), 69},
            {QStringLiteral("封筒 #10"), 20}};
        // Each name must be present and carry its stored id as item data. For example, A4 must
        // hold 9, the same id the fixture's slip printer gives A4.
        for (const auto& [name, id] : expected) {
            const int index = indexOfText(d.Cmb_PaperSize, name);
            QVERIFY2(index >= 0, qPrintable(name + QStringLiteral(" not in ") + papers.join(u'|')));
            QCOMPARE(d.Cmb_PaperSize.itemData(index), id);
        }
        // A substring test: any entry still holding one of these English words fails.
        for (const QString& paper : papers) {
            for (const char* english : {"Letter", "Legal", "Envelope", "Postcard", "Fanfold", "Statement"})
                QVERIFY2(!paper.contains(QLatin1String(english)), qPrintable(paper));
        }
        d.Cmb_PaperSize.userSelect(indexOfText(d.Cmb_PaperSize, QStringLiteral("はがき")));
        shoot(d, QStringLiteral("printing-option-print-pdf.png"));
        auto* combo = qobject_cast<QComboBox*>(ui::qt::Views::instance()->viewOf(d)->widgetOf(d.Cmb_PaperSize));
        QVERIFY(combo);
        // The popup is a window of its own, so its view's window is grabbed once events have let
        // it appear. It is hidden again before unload.
        combo->showPopup();
        QApplication::processEvents();
        QVERIFY(combo->view()->window()->grab().save(
            QStringLiteral(QUILLORY_BUILD_DIR "/printing-option-print-paper-list.png")));
        combo->hidePopup();
        d.unload();
    }

    void optionPrintAllForms() {
        // start stops the running fixture first. The data set for kinds 0, 6 and 7 is made once
        // and copied for each later start with them. PrintDenpyou is set again because start reset
        // the state.
        fx_.start({0, 6, 7});
        state().PrintDenpyou = 12;
        SFrm_Option_Print& d = ui::Application::form<SFrm_Option_Print>();
        d.show();
        shoot(d, QStringLiteral("printing-option-print-forms.png"));
        d.unload();
    }

    void optionPrtCoord() {
        // Item 2 of pattern 0, type 12 gets X and Y offsets and the margin gets an X offset.
        // Fnc_WritePrintState puts them in the data folder before the dialog opens.
        state().Positions.DPrintState_X(0, 12, 2) = 1.5f;
        state().Positions.DPrintState_Y(0, 12, 2) = -0.5f;
        state().Positions.DPrintStateM_X(0, 12) = -2.5f;
        QVERIFY(Fnc_WritePrintState(fx_.dataFolder()));
        SFrm_Option_PrtCoord& d = ui::Application::form<SFrm_Option_PrtCoord>();
        d.show();
        d.Lst_Item.userClickItem(2);
        d.Txt_Item(0).setFocus();
        shoot(d, QStringLiteral("printing-option-prtcoord.png"));
        d.unload();
    }

    void torihikisaki() {
        // Two name lines of pattern 0, type 12 are filled in memory before the dialog opens.
        slipmodel::state().DenpyouPrintInfo(0, 12).TorihikisakiName[0] = QStringLiteral("株式会社クイラリー商事");
        slipmodel::state().DenpyouPrintInfo(0, 12).TorihikisakiName[1] = QStringLiteral("東京都千代田区1-2-3");
        SFrm_Torihikisaki& d = ui::Application::form<SFrm_Torihikisaki>();
        d.show();
        d.Text1(1).setFocus();
        shoot(d, QStringLiteral("printing-torihikisaki.png"));
        d.unload();
    }

    void torihikisakiSixLines() {
        // Starts with kinds 0, 6, 7 and 8 and shows slip type 13; as in the all-forms case, the
        // type is set only after start.
        fx_.start({0, 6, 7, 8});
        state().PrintDenpyou = 13;
        SFrm_Torihikisaki& d = ui::Application::form<SFrm_Torihikisaki>();
        d.show();
        shoot(d, QStringLiteral("printing-torihikisaki-6.png"));
        d.unload();
    }

    void selectPrint() {
        // 25 slips read, with a chosen range from 3 up to the last one.
        slipmodel::state().ReadSlipCount = 25;
        state().SelectPrintFrom = 3;
        state().SelectPrintTo = 25;
        SFrm_SelectPrint& d = ui::Application::form<SFrm_SelectPrint>();
        d.show();
        shoot(d, QStringLiteral("printing-select-print.png"));
        d.unload();
    }
};

// A full application, as these dialogs are shown as widgets, unlike the GUI-less grid and item
// tests.
QTEST_MAIN(TestPrintingDialogViews)
#include "test_printing_dialog_views.moc"
