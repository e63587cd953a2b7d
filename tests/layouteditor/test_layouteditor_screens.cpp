// The data layout editor and its dialogs on screen: every shown control inside its container and clear of its
// neighbours, captions not cut, and a screenshot of each state in the build folder.

#include "editor_fixture.h"
#include "layouteditor/sfrm_cancellationline.h"
#include "layouteditor/sfrm_datalayoutsub.h"
#include "layouteditor/sfrm_jyouken.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/ui/qt/views.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace editortest;
using platform::ui::qt::FormView;
using platform::ui::qt::Views;

namespace {

// Elements of a control array are named with their index, as "LstV1(3)", so a fault tells which
// element of the array it is about.
QString nameOf(const ui::Control& c) {
    return c.isArrayElement() ? QStringLiteral("%1(%2)").arg(c.name()).arg(c.index()) : c.name();
}

// Uses the exact, fractional position and size, so rounding hides no overlap or overhang of less
// than one unit.
QRectF rectOf(const ui::Control& c) {
    return QRectF(c.exactLeft(), c.exactTop(), c.exactWidth(), c.exactHeight());
}

// Every shown control lies inside its container, and no two shown controls of one container overlap.
void checkGeometry(ui::Control& container, QStringList& faults) {
    std::vector<ui::Control*> shown;
    // A form is measured by its scale width and height, the inner area its children are placed in;
    // any other container is measured by its own exact size.
    const bool isForm = container.type() == ui::ControlType::Form;
    const double width = isForm ? static_cast<ui::Form&>(container).scaleWidth() : container.exactWidth();
    const double height = isForm ? static_cast<ui::Form&>(container).scaleHeight() : container.exactHeight();
    for (ui::Control* c : container.children()) {
        // Hidden controls are skipped along with everything inside them, since the recursion below
        // is only reached for shown ones; menus take no place among the controls and are skipped
        // too.
        if (!c->isEffectivelyVisible() || c->type() == ui::ControlType::Menu)
            continue;
        shown.push_back(c);
        const QRectF r = rectOf(*c);
        // Only a strict overhang counts: a child whose right edge equals the container's width
        // still fits.
        if (r.left() < 0 || r.top() < 0 || r.right() > width || r.bottom() > height)
            faults << QStringLiteral("%1 outside %2").arg(nameOf(*c), nameOf(container));
        // Each shown child is then checked as a container in its own right, so the whole tree is
        // walked depth first.
        checkGeometry(*c, faults);
    }
    // Only siblings are compared pairwise; controls in different containers are never tested
    // against each other.
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRectF both = rectOf(*shown[i]).intersected(rectOf(*shown[j]));
            // Rectangles that merely share an edge, one ending at 100 and the next starting at
            // 100, intersect with zero width and are not reported.
            if (both.width() > 0 && both.height() > 0)
                faults << QStringLiteral("%1 overlaps %2").arg(nameOf(*shown[i]), nameOf(*shown[j]));
        }
    }
}

// Captions the view would cut: a label, check box, option or button whose text is wider than the widget.
void checkCaptions(FormView& view, ui::Control& container, QStringList& faults) {
    for (ui::Control* c : container.children()) {
        if (!c->isEffectivelyVisible())
            continue;
        // A control with no widget keeps a room of 0 and an empty text, so it is never reported,
        // but its children are still checked.
        QWidget* w = view.widgetOf(*c);
        QString text;
        int room = w ? w->width() : 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            text = box->text();
            // 24 pixels are kept for the indicator and its gap, so a 120 pixel check box has 96
            // for its caption; a button keeps 8 for its margins.
            room -= 24;
        } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
            text = option->text();
            room -= 24;
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            room -= 8;
        }
        // Ampersands are dropped before measuring, because the measured text should match the
        // visible caption.
        text.remove(u'&');
        // The width is measured in the widget's own font, so a caption is judged by the size it is
        // drawn at.
        if (w && !text.isEmpty() && w->fontMetrics().horizontalAdvance(text) > room)
            faults << QStringLiteral("%1 cut: %2").arg(nameOf(*c), text);
        checkCaptions(view, *c, faults);
    }
}

// A list's column header that ends before the list does: its bottom edge, drawn under every column, is missing under
// the part past the last column.
void checkHeaders(FormView& view, ui::Control& container, QStringList& faults) {
    for (ui::Control* c : container.children()) {
        if (!c->isEffectivelyVisible())
            continue;
        auto* tree = qobject_cast<QTreeWidget*>(view.widgetOf(*c));
        if (tree && !tree->isHeaderHidden()) {
            // The header is painted to an image, and its bottom row is scanned against the colour
            // two pixels in from the left.
            const QImage header = tree->header()->grab().toImage();
            const int bottom = header.height() - 1;
            const QRgb edge = header.pixel(2, bottom);
            // Two pixels at each end are left out of the scan; the first pixel that differs is
            // reported once, and the scan for that list stops.
            for (int x = 2; x < header.width() - 2; ++x) {
                if (header.pixel(x, bottom) != edge) {
                    faults << QStringLiteral("%1: the header's edge stops at %2 of %3 px")
                                  .arg(nameOf(*c))
                                  .arg(x)
                                  .arg(header.width());
                    break;
                }
            }
        }
        checkHeaders(view, *c, faults);
    }
}

// A list with check boxes whose rows are so close that the boxes of neighbouring rows touch.
void checkRows(FormView& view, ui::Control& container, QStringList& faults) {
    for (ui::Control* c : container.children()) {
        if (!c->isEffectivelyVisible())
            continue;
        auto* tree = qobject_cast<QTreeWidget*>(view.widgetOf(*c));
        // Only lists with at least two rows whose first row carries a check state are checked; a
        // row without a check box has no valid check state data.
        if (tree && tree->topLevelItemCount() >= 2 && tree->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid()) {
            // The pitch is the distance between the tops of the first two rows, which includes any
            // spacing between rows.
            const int pitch =
                tree->visualItemRect(tree->topLevelItem(1)).top() - tree->visualItemRect(tree->topLevelItem(0)).top();
            const int box = tree->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, tree);
            // Two pixels must separate the boxes: with 13 pixel indicators, rows 15 apart pass and
            // rows 14 apart are reported.
            if (pitch < box + 2)
                faults << QStringLiteral("%1: rows %2 px apart, check boxes %3 px").arg(nameOf(*c)).arg(pitch).arg(box);
        }
        checkRows(view, *c, faults);
    }
}

} // namespace

class TestLayOutEditorScreens : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Shows the form (through `open`), lets `prepare` set it up on screen, checks it and saves build/<file>.
    void shoot(ui::Form& form, const QString& file, const std::function<void()>& open,
               const std::function<void()>& prepare = {}) {
        // Stays false unless the queued check ran while the form was open, which the verification
        // after open() reports.
        bool ran = false;
        // Queued before open() so that it fires inside the modal loop that showing the form
        // starts, while the form is on screen.
        QTimer::singleShot(0, [&] {
            ran = true;
            // The form closes also when a check fails, so that the test never waits on it.
            auto closer = qScopeGuard([&] { form.closeByUser(); });
            if (prepare)
                prepare();
            // Lets the changes made by prepare be laid out and painted before the grab and the
            // checks.
            QApplication::processEvents();
            FormView* view = Views::instance()->viewOf(form);
            QVERIFY(view);
            // The screenshot is saved before the checks, so a state that fails them still leaves
            // its picture in the build folder.
            QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/") + file));
            QStringList faults;
            checkGeometry(form, faults);
            checkCaptions(*view, form, faults);
            checkHeaders(*view, form, faults);
            checkRows(*view, form, faults);
            // All four checks add to one list, so one run reports every fault found on the form
            // together.
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        });
        open();
        QVERIFY(ran);
    }

private slots:
    void initTestCase() {
        // The views are installed before any form is shown, and message boxes are never shown, so
        // a dialog does not wait on the user during a shot.
        Views::install();
        platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::NeverShow);
    }
    // Each slot starts the editor program afresh in the temporary folder, and cleanup resets the
    // forms after each slot.
    void init() { startEditorProgram(dir_.path()); }
    void cleanup() { ui::app().resetForms(); }

    void editorCsvSameLine() {
        sm().LayOutHeader.DataFileKind = 0;
        sm().LayOutHeader.LayOutStyle = 0;
        sm().LayOutHeader.DenpyouNoCheck = 1;
        sm().DispPrintDenpyou = 12;
        auto& d = ui::Application::form<SFrm_DataLayOut>();
        shoot(d, QStringLiteral("sfrm_datalayout-csv.png"), [&] { d.show(ui::Modal); });
    }

    void editorFixedRecords() {
        sm().LayOutHeader.DataFileKind = 1;
        sm().LayOutHeader.LayOutStyle = 1;
        sm().LayOutHeader.BlankLineTextOn = -1;
        sm().LayOutHeader.BlankLineText[0] = QStringLiteral("以下余白");
        auto& items = sm().DataLayOutItemLists(6, 1).Items;
        items[1].StartPos = 3;
        items[1].Length = 6;
        items[2].FixValue = QStringLiteral("0001");
        auto& d = ui::Application::form<SFrm_DataLayOut>();
        shoot(
            d, QStringLiteral("sfrm_datalayout-fixed.png"), [&] { d.show(ui::Modal); },
            [&] {
                // Picks tab 2 and row 3 of list 1 once the form is on screen, so the shot and the
                // checks cover that state.
                d.TabS1.userSelect(2);
                d.LstV1(1).userClickItem(3);
            });
    }

    // An edition of every kind: the department-store form 15 with its own item names and the cancellation-line
    // button.
    void editorDepartmentStore() {
        startEditorProgram(dir_.path(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
        sm().LayOutHeader.DataFileKind = 1;
        sm().LayOutHeader.LayOutStyle = 0;
        sm().DispPrintDenpyou = 15;
        auto& d = ui::Application::form<SFrm_DataLayOut>();
        shoot(
            d, QStringLiteral("sfrm_datalayout-type15.png"), [&] { d.show(ui::Modal); },
            [&] { d.LstV1(3).userClickItem(18); });
    }

    void itemEditor() {
        auto& e = layouteditor::state();
        e.EditDenpyouKind = 6;
        e.EditDataFileKind = 1;
        e.EditJyoukenItem = true;
        e.CommonLayOutItem = sm().DataLayOutItemLists(6, 0).Items[5];
        e.CommonLayOutItem.FixValue = QStringLiteral("本店");
        e.CommonLayOutItem.StartPos = 12;
        e.CommonLayOutItem.Length = 8;
        e.CommonLayOutItem.AddDataOn = -1;
        e.CommonLayOutItem.AddSpaceCount = 1;
        // Two conditions on item 5 are set, so the item editor shows a filled condition list.
        setConditions(e.EditItemJyoukenList, {condition(5, 0, QStringLiteral("01,02"), 3, QStringLiteral("東京本社")),
                                              condition(5, 1, QStringLiteral("99"), 19, QStringLiteral("0"))});
        auto& d = ui::Application::form<layouteditor::SFrm_DataLayOutSub>();
        shoot(
            d, QStringLiteral("sfrm_datalayoutsub-fixed.png"), [&] { d.show(ui::Modal); },
            [&] { d.ListView1.userClickItem(2); });
        // The same form is shown a second time, now for CSV; the first shot's guard has closed it
        // by then.
        e.EditDataFileKind = 0;
        shoot(d, QStringLiteral("sfrm_datalayoutsub-csv.png"), [&] { d.show(ui::Modal); });
    }

    void conditionEditor() {
        auto& e = layouteditor::state();
        e.EditDenpyouKind = 6;
        e.JyoukenEditMode = 1;
        e.EditJyouken = condition(5, 0, QStringLiteral("01,02"), 3, QStringLiteral("東京本社"));
        auto& d = ui::Application::form<layouteditor::SFrm_Jyouken>();
        shoot(d, QStringLiteral("sfrm_jyouken.png"), [&] { d.show(ui::Modal); });
    }

    void cancellationLine() {
        startEditorProgram(dir_.path(), {0, 1, 2, 3, 6});
        layouteditor::state().CancelLinePrintDenpyou = 9;
        auto& d = ui::Application::form<layouteditor::SFrm_Cancellationline>();
        shoot(d, QStringLiteral("sfrm_cancellationline-9.png"), [&] { d.show(ui::Modal); });
        // The cancellation-line form is shot twice, for print form 9 and then 8, each as its own
        // picture.
        layouteditor::state().CancelLinePrintDenpyou = 8;
        shoot(d, QStringLiteral("sfrm_cancellationline-8.png"), [&] { d.show(ui::Modal); });
    }
};

QTEST_MAIN(TestLayOutEditorScreens)
#include "test_layouteditor_screens.moc"
