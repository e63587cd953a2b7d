/*
 * Builds a Qt widget for each model control, wires the widget's signals back to the model, and
 * copies the model's properties into the widget. createWidget picks the widget by control type and
 * registers the parts that receive input with the event filter and the owners_ and entries_ maps.
 * connectWidget routes each user action through guarded into the model, often followed by a sync
 * so the widget shows what the model decided. sync sends one changed property to syncGeometry,
 * syncColors, syncFont, syncContent and syncSelection. The syncing_ counter is raised while model
 * values are written into widgets, and handlers check it so those writes are not reported back as
 * user input.
 */
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"
#include "platform/ui/lists.h"
#include "platform/ui/picture.h"
#include "platform/ui/qt/view_support.h"
#include "platform/ui/qt/views.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMoveEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

// The widgets of the single controls: creation, the user's input and the model's changes.
namespace platform::ui::qt {

namespace {

// A list view's column header that spans the list: past the last column it draws one empty section, as the
// header of a report list does, instead of leaving that part bare.
class ListHeader : public QHeaderView {
public:
    // The tree view's own header as it comes: movable columns, titles on the left.
    explicit ListHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent) {
        setSectionsMovable(true);
        // createWidget turns stretching off again for list views; from then on the filler section
        // drawn in paintEvent can show to the right of the last column.
        setStretchLastSection(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    // length() is the sections' total width and offset() the horizontal scroll, so end is where
    // the last section stops in viewport pixels. For example, 300 pixels of columns scrolled by 50
    // in a 400-pixel viewport gives end 250 and a filler 150 wide. Nothing extra is drawn when
    // there are no columns or they already reach the right edge.
    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        const int end = length() - offset();
        if (count() == 0 || end >= viewport()->width())
            return;
        QPainter painter(viewport());
        QStyleOptionHeader option;
        initStyleOption(&option);
        const int height = viewport()->height();
        option.rect = QRect(end, 0, viewport()->width() - end, height);
        // Marking the filler as the End section makes the style draw it as a header's closing
        // section.
        option.position = QStyleOptionHeader::End;
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        // The last column's right edge, which the style leaves out for a last section: the edge of a section
        // between two others, in the style's own colours.
        option.rect = QRect(end - 2, 0, 2, height);
        option.position = QStyleOptionHeader::Middle;
        // A two-pixel middle section is drawn at end - 2, but only its right pixel column gets
        // through the clip, so only that section's edge appears.
        painter.setClipRect(QRect(end - 1, 0, 1, height));
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
    }
};

// The rows of a list view with check boxes are at least as high as a check box and keep a pixel above and below it,
// as those of a check-box list box do, so that the boxes of neighbouring rows do not touch.
class CheckRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The height is the larger of the default row height and the check indicator's height, plus
    // two pixels. With 16-pixel text and a 13-pixel indicator this gives 18. The application style
    // is used when the option names no widget.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        size.setHeight(std::max(size.height(), style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget)) +
                       2);
        return size;
    }
};

// A command button whose BackColor is set (a colour swatch) shows its face in exactly that colour. The styles
// derive a face from the palette's button colour instead: Fusion lightens it, takes a quarter of its saturation
// and lays a gradient over it, so #0000FF would show as a pale blue.
class ButtonView : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Setting the same face again does nothing, so there is no needless repaint. Passing nullopt
    // returns the button to the style's own painting.
    void setFace(const std::optional<QColor>& face) {
        if (face_ == face)
            return;
        face_ = face;
        update();
    }

protected:
    // With a face set, the order matters. The style's bevel is drawn first, then the contents
    // rectangle is filled with the exact colour, and then the label goes on top so the caption
    // stays visible over the fill.
    void paintEvent(QPaintEvent* event) override {
        if (!face_) {
            QPushButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        painter.fillRect(style()->subElementRect(QStyle::SE_PushButtonContents, &option, this), *face_);
        painter.drawControl(QStyle::CE_PushButtonLabel, option);
    }

private:
    // nullopt means the style's own face. Any value is painted unchanged over the button's
    // contents.
    std::optional<QColor> face_;
};

} // namespace

// Returns nullptr for Form and Menu, which get no widget here. Every other type gets its focus and
// input-method settings after the switch.
QWidget* FormView::createWidget(Control& control, QWidget* parent) {
    QWidget* w = nullptr;
    // A part of the widget that receives the input itself (a viewport, a combo's line edit) reports to the
    // control too.
    auto watch = [this, &control](QWidget* part) {
        part->installEventFilter(this);
        owners_[part] = &control;
        entries_[&control].parts.push_back(part);
    };
    switch (control.type()) {
    case ControlType::Frame:
        w = new FrameView(parent);
        break;
    case ControlType::Label: {
        // Captions are often outside text (folder and file names, names from settings): shown as typed, never
        // read as markup.
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        w = label;
        break;
    }
    case ControlType::TextBox:
        // A multi-line box uses a plain text edit whose viewport is watched, because a scroll
        // area's mouse input arrives at its viewport and not at the edit.
        if (static_cast<TextBox&>(control).multiLine()) {
            auto* edit = new QPlainTextEdit(parent);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            watch(edit->viewport());
            w = edit;
        } else {
            auto* edit = new EntryLineEdit(parent);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            // The single-line edit cannot start a drag of its selected text.
            edit->setDragEnabled(false);
            w = edit;
        }
        break;
    case ControlType::CommandButton:
        w = new ButtonView(parent);
        break;
    case ControlType::CheckBox:
        w = new QCheckBox(parent);
        break;
    case ControlType::OptionButton: {
        auto* radio = new QRadioButton(parent);
        // Qt does not untick sibling radio buttons by itself. The clicked handler then shows
        // whatever Value the model sets for each option button.
        radio->setAutoExclusive(false);
        w = radio;
        break;
    }
    case ControlType::ComboBox: {
        auto* combo = new QComboBox(parent);
        // ComboBox style 2 gives a fixed drop-down list with no line edit. Every other style is
        // editable.
        combo->setEditable(static_cast<ComboBox&>(control).style() != 2);
        // NoInsert keeps Enter in the line edit from adding the typed text to the widget's items;
        // the item list comes from the model alone.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // A combo only has a line edit when it is editable, so a style 2 combo has no part to
        // watch.
        if (combo->lineEdit()) {
            watch(combo->lineEdit());
            combo->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        }
        w = combo;
        break;
    }
    case ControlType::ListBox: {
        auto* list = new QListWidget(parent);
        watch(list->viewport());
        w = list;
        break;
    }
    case ControlType::ListView: {
        auto* tree = new QTreeWidget(parent);
        // The custom header fills the area past the last column. Stretching is then turned off so
        // each column keeps the width the model gives it.
        tree->setHeader(new ListHeader(tree));
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->header()->setStretchLastSection(false);
        watch(tree->viewport());
        w = tree;
        break;
    }
    case ControlType::TabStrip:
        w = new QTabBar(parent);
        break;
    case ControlType::UpDown:
        w = new UpDownView(parent);
        break;
    case ControlType::StatusBar:
        w = new StatusView(parent);
        break;
    case ControlType::PictureBox:
    case ControlType::Image:
        w = new PictureView(parent);
        break;
    case ControlType::Line:
        w = new LineView(parent);
        break;
    case ControlType::HScrollBar:
        w = new QScrollBar(Qt::Horizontal, parent);
        break;
    case ControlType::VScrollBar:
        w = new QScrollBar(Qt::Vertical, parent);
        break;
    case ControlType::Form:
    case ControlType::Menu:
        return nullptr;
    }
    // The model moves the focus; Qt may only offer it on a click.
    w->setFocusPolicy(control.isFocusable() ? Qt::ClickFocus : Qt::NoFocus);
    // Only text boxes and combos accept input-method text. syncContent later narrows this for text
    // boxes according to their imeMode.
    w->setAttribute(Qt::WA_InputMethodEnabled,
                    control.type() == ControlType::TextBox || control.type() == ControlType::ComboBox);
    return w;
}

// Each handler calls the model through guarded. Handlers that check syncing_ ignore signals that a
// sync caused, so values written by the model do not come back as user actions.
void FormView::connectWidget(Control& control, QWidget* widget) {
    Control* c = &control;
    switch (control.type()) {
    case ControlType::CommandButton:
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, [this, c] {
            // The model's click handler may destroy this form view. The QPointer lets the code
            // check that the view still exists before it touches its own members.
            const QPointer<FormView> self(this);
            guarded([c] { c->userActivate(); });
            // Only buttons whose oneClickPerDoubleClick is set are remembered, together with a
            // restarted oneClickDone_ timer.
            if (self && static_cast<CommandButton*>(c)->oneClickPerDoubleClick()) {
                lastOneClickButton_ = c;
                oneClickDone_.start();
            }
        });
        break;
    case ControlType::CheckBox:
    case ControlType::OptionButton:
        connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this, [this, c] {
            sync(*c, Prop::Value); // the model decides the state
            guarded([c] { c->userActivate(); });
            // The second sync shows whatever Value the model set while handling the click. Qt's
            // own toggle was already undone by the first sync.
            sync(*c, Prop::Value);
        });
        break;
    case ControlType::ComboBox:
        // activated carries the widget's 0-based row to userSelect. The sync afterwards makes the
        // combo show the model's resulting choice, even if the handler chose differently.
        connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this, [this, c](int index) {
            if (!syncing_)
                guarded([c, index] { static_cast<ComboBox*>(c)->userSelect(index); });
            sync(*c, Prop::Selection);
        });
        break;
    case ControlType::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        // A tick first makes the row current if it is not, then sets its selection to the tick.
        // For example, ticking row 3 while listIndex is 1 calls userClickItem(3) and then
        // setSelected(3, true). The sync afterwards restores the ticks from the model, so a tick
        // the model refuses is taken back.
        connect(list, &QListWidget::itemChanged, this, [this, c, list](QListWidgetItem* item) {
            if (syncing_)
                return;
            const int row = list->row(item);
            auto* box = static_cast<ListBox*>(c);
            const bool ticked = item->checkState() == Qt::Checked;
            guarded([box, row, ticked] {
                if (box->listIndex() != row)
                    box->userClickItem(row, false, false);
                box->setSelected(row, ticked);
            });
            sync(*c, Prop::Items);
        });
        // A click on the row that is already current is not passed to the model again.
        connect(list, &QListWidget::itemClicked, this, [this, c, list](QListWidgetItem* item) {
            if (syncing_)
                return;
            const int row = list->row(item);
            guarded([c, row] {
                auto* box = static_cast<ListBox*>(c);
                if (box->listIndex() != row)
                    box->userClickItem(row, false, false);
            });
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [c] { guarded([c] { c->userDoubleClick(); }); });
        break;
    }
    case ControlType::ListView: {
        auto* tree = static_cast<QTreeWidget*>(widget);
        connect(tree, &QTreeWidget::itemChanged, this, [this, c, tree](QTreeWidgetItem* item, int column) {
            if (syncing_ || column != 0)
                return;
            // Tree rows count from 0 and model items from 1. An item that is not top-level yields
            // -1 + 1 = 0, which the range check rejects.
            const int index = tree->indexOfTopLevelItem(item) + 1;
            auto* view = static_cast<ListView*>(c);
            // The model toggles only when its check differs from the widget's. A change that
            // already matches the model, such as one a sync made, causes no second toggle.
            if (index >= 1 && index <= view->itemCount() &&
                view->item(index).checked != (item->checkState(0) == Qt::Checked))
                guarded([view, index] { view->userToggleCheck(index); });
            sync(*c, Prop::Items);
        });
        connect(tree, &QTreeWidget::itemClicked, this, [this, c, tree](QTreeWidgetItem* item) {
            if (syncing_)
                return;
            const int index = tree->indexOfTopLevelItem(item) + 1;
            guarded([c, index] { static_cast<ListView*>(c)->userClickItem(index, false); });
        });
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [c] { guarded([c] { c->userDoubleClick(); }); });
        // Header sections count from 0 and model columns from 1, so section 0 is column 1.
        connect(tree->header(), &QHeaderView::sectionClicked, this, [c](int section) {
            guarded([c, section] { static_cast<ListView*>(c)->userClickColumn(section + 1); });
        });
        break;
    }
    case ControlType::TabStrip:
        // tabBarClicked reports -1 for a click outside any tab, and such clicks are not passed on.
        // Tab 0 is model tab 1. The sync afterwards shows the tab the model selected.
        connect(static_cast<QTabBar*>(widget), &QTabBar::tabBarClicked, this, [this, c](int index) {
            if (!syncing_ && index >= 0)
                guarded([c, index] { static_cast<TabStrip*>(c)->userSelect(index + 1); });
            sync(*c, Prop::Selection);
        });
        break;
    case ControlType::UpDown: {
        auto* updown = static_cast<UpDownView*>(widget);
        connect(updown->up, &QToolButton::clicked, this, [c] { guarded([c] { static_cast<UpDown*>(c)->userUp(); }); });
        connect(updown->down, &QToolButton::clicked, this,
                [c] { guarded([c] { static_cast<UpDown*>(c)->userDown(); }); });
        break;
    }
    case ControlType::HScrollBar:
    case ControlType::VScrollBar: {
        auto* bar = static_cast<QScrollBar*>(widget);
        // While the thumb is dragged, only sliderMoved reaches the model, as userScroll.
        // valueChanged is ignored while the slider is down, and sliderReleased sends the final
        // value once. Arrow and page clicks come through valueChanged.
        connect(bar, &QScrollBar::sliderMoved, this, [this, c](int value) {
            if (!syncing_)
                guarded([c, value] { static_cast<ScrollBar*>(c)->userScroll(value); });
        });
        connect(bar, &QScrollBar::valueChanged, this, [this, c, bar](int value) {
            if (!syncing_ && !bar->isSliderDown())
                guarded([c, value] { static_cast<ScrollBar*>(c)->userSetValue(value); });
        });
        connect(bar, &QScrollBar::sliderReleased, this, [this, c, bar] {
            if (!syncing_)
                guarded([c, bar] { static_cast<ScrollBar*>(c)->userSetValue(bar->value()); });
        });
        break;
    }
    case ControlType::TextBox: {
        // The caret the user puts with the mouse is where the model types next.
        auto* box = static_cast<TextBox*>(c);
        // An unchanged selection is not pushed. syncing_ stays raised while start and length are
        // written, so the cursor signals caused by the model's own sync in between are ignored.
        // Without that, the halfway state (new start, old length) would be pushed back.
        auto pushSelection = [this, box](int start, int length) {
            if (syncing_ || (box->selStart() == start && box->selLength() == length))
                return;
            ++syncing_;
            guarded([box, start, length] {
                box->setSelStart(start);
                box->setSelLength(length);
            });
            --syncing_;
        };
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            auto pushEdit = [edit, pushSelection] {
                // With no selection the caret is sent with length 0: a caret at 5 gives (5, 0).
                // Otherwise the selection's start and its length in characters are sent.
                const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
                pushSelection(start, edit->hasSelectedText() ? static_cast<int>(edit->selectedText().size()) : 0);
            };
            connect(edit, &QLineEdit::selectionChanged, this, pushEdit);
            connect(edit, &QLineEdit::cursorPositionChanged, this, pushEdit);
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
            auto pushMulti = [box, multi, pushSelection] {
                const QTextCursor cursor = multi->textCursor();
                // The shown text comes from lineText and may differ from the model's text. Both
                // ends are converted with modelPosition, and the length is the difference of the
                // converted ends.
                const int start = modelPosition(box->text(), cursor.selectionStart());
                pushSelection(start, modelPosition(box->text(), cursor.selectionEnd()) - start);
            };
            connect(multi, &QPlainTextEdit::selectionChanged, this, pushMulti);
            connect(multi, &QPlainTextEdit::cursorPositionChanged, this, pushMulti);
        }
        // Drops are accepted only when oleDropMode is not 0.
        if (static_cast<TextBox&>(control).oleDropMode() != 0) {
            widget->setAcceptDrops(true);
            if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
                multi->viewport()->setAcceptDrops(true); // drops arrive at the viewport
        }
        break;
    }
    default:
        break;
    }
}

// Destroyed is handled before the lookup, and a control with no entry is ignored. syncing_ is a
// counter, not a flag, so a sync nested inside another does not clear it early.
void FormView::sync(Control& control, Prop prop) {
    if (prop == Prop::Destroyed) {
        controlGone(control);
        return;
    }
    const auto it = entries_.find(&control);
    if (it == entries_.end())
        return;
    QWidget* w = it->second.widget;
    ++syncing_;
    const bool all = prop == Prop::All;
    if (all || prop == Prop::Geometry)
        syncGeometry(control, w);
    if (all || prop == Prop::Visible)
        w->setVisible(control.visible());
    if (all || prop == Prop::Enabled)
        w->setEnabled(control.enabled());
    if (all || prop == Prop::Colors)
        syncColors(control, w);
    if (all || prop == Prop::Font)
        syncFont(control, w);
    if (all || prop == Prop::ToolTip)
        w->setToolTip(plainToolTip(control.toolTipText()));
    if (all || prop == Prop::MousePointer) {
        if (control.mousePointer() == PointerDefault)
            w->unsetCursor();
        else
            w->setCursor(cursorOf(control.mousePointer(), control.mouseIconCursorId()));
    }
    if (all || prop == Prop::Text || prop == Prop::Caption || prop == Prop::Items || prop == Prop::Value ||
        prop == Prop::Appearance || prop == Prop::Picture)
        syncContent(control, w, prop);
    // Text and Items also refresh the selection, because replacing a widget's text or rows can
    // move its caret or current row.
    if (all || prop == Prop::Selection || prop == Prop::Text || prop == Prop::Items)
        syncSelection(control, w);
    if (prop == Prop::ZOrder && control.container())
        syncZOrder(control);
    if (prop == Prop::Refresh)
        w->repaint();
    --syncing_;
}

void FormView::syncGeometry(Control& control, QWidget* widget) {
    // A line's widget covers the rectangle between its ends, at least one pixel each way plus the
    // border width. A horizontal line therefore still gets a widget 1 + borderWidth high. The line
    // itself is drawn at coordinates relative to that widget.
    if (control.type() == ControlType::Line) {
        auto& line = static_cast<Line&>(control);
        const double left = std::min(line.x1(), line.x2());
        const double top = std::min(line.y1(), line.y2());
        const int w = std::max(1, toPixelsX(std::abs(line.x2() - line.x1()))) + line.borderWidth();
        const int h = std::max(1, toPixelsY(std::abs(line.y2() - line.y1()))) + line.borderWidth();
        widget->setGeometry(toPixelsX(left), toPixelsY(top), w, h);
        auto* view = static_cast<LineView*>(widget);
        view->line = QLineF(toPixelsX(line.x1() - left), toPixelsY(line.y1() - top), toPixelsX(line.x2() - left),
                            toPixelsY(line.y2() - top));
        view->update();
        return;
    }
    // Negative sizes become 0.
    const int w = std::max(0, toPixelsX(control.exactWidth()));
    const int h = std::max(0, toPixelsY(control.exactHeight()));
    // Alignment applies only to controls placed directly on the form. Align 1 spans the full width
    // at the control's top. Align 2 is set from the bottom: client height 300, 20 pixels below and
    // height 25 give y 255. Aligns 3 and default span from the control's top down to the space
    // left below it, at the left, or measured from the right edge.
    if (control.hasAlign() && control.align() != 0 && form_ && control.container() == form_) {
        // An aligned bar is placed from the client area's edges in pixels, so that rounding never leaves
        // a gap between it and the edge it sits on.
        const int clientWidth = toPixelsX(form_->scaleWidth());
        const int clientHeight = toPixelsY(form_->scaleHeight());
        const int below = toPixelsY(form_->scaleHeight() - control.exactTop() - control.exactHeight());
        const int right = toPixelsX(form_->scaleWidth() - control.exactLeft() - control.exactWidth());
        switch (control.align()) {
        case 1:
            widget->setGeometry(0, toPixelsY(control.exactTop()), clientWidth, h);
            return;
        case 2:
            widget->setGeometry(0, clientHeight - below - h, clientWidth, h);
            return;
        case 3:
            widget->setGeometry(toPixelsX(control.exactLeft()), toPixelsY(control.exactTop()), w,
                                clientHeight - below - toPixelsY(control.exactTop()));
            return;
        default:
            widget->setGeometry(clientWidth - right - w, toPixelsY(control.exactTop()), w,
                                clientHeight - below - toPixelsY(control.exactTop()));
            return;
        }
    }
    widget->setGeometry(toPixelsX(control.exactLeft()), toPixelsY(control.exactTop()), w, h);
}

void FormView::syncColors(Control& control, QWidget* widget) {
    // System colour values are resolved against the application palette. The same colours are then
    // set for active and inactive windows.
    const QPalette base = QApplication::palette();
    QPalette pal = widget->palette();
    const QColor back = resolveColor(control.backColor(), base);
    const QColor fore = resolveColor(control.foreColor(), base);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::Base, back);
        pal.setColor(group, QPalette::Button, back);
        pal.setColor(group, QPalette::WindowText, fore);
        pal.setColor(group, QPalette::Text, fore);
        pal.setColor(group, QPalette::ButtonText, fore);
    }
    // A disabled control keeps its background (a display-only box shows its "not input" colour); its text
    // turns the classic grey text colour, which stays readable on the light greys of those boxes (the
    // desktop palette's disabled text is often as light as they are).
    const QColor grayText = colorOf(ColorGrayText);
    pal.setColor(QPalette::Disabled, QPalette::Window, back);
    pal.setColor(QPalette::Disabled, QPalette::Base, back);
    pal.setColor(QPalette::Disabled, QPalette::Button, back);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, grayText);
    pal.setColor(QPalette::Disabled, QPalette::Text, grayText);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, grayText);
    widget->setPalette(pal);
    switch (control.type()) {
    case ControlType::Label:
        // A label paints its background only when backStyle is 1; otherwise its container shows
        // through.
        widget->setAutoFillBackground(static_cast<Label&>(control).backStyle() == 1);
        break;
    case ControlType::CommandButton:
        // The exact face colour is used only when backColor differs from ColorButtonFace;
        // otherwise the style's usual face is drawn.
        static_cast<ButtonView*>(widget)->setFace(control.backColor() != ColorButtonFace ? std::optional<QColor>(back)
                                                                                         : std::nullopt);
        break;
    case ControlType::Frame:
    case ControlType::PictureBox:
    case ControlType::CheckBox:
    case ControlType::OptionButton:
    case ControlType::StatusBar:
        widget->setAutoFillBackground(true);
        break;
    case ControlType::Line: {
        auto* view = static_cast<LineView*>(widget);
        // A line takes its colour and thickness from borderColor and borderWidth, not from the
        // back and fore colours set above.
        view->color = resolveColor(static_cast<Line&>(control).borderColor(), base);
        view->width = static_cast<Line&>(control).borderWidth();
        view->update();
        break;
    }
    default:
        break;
    }
}

void FormView::syncFont(Control& control, QWidget* widget) {
    widget->setFont(qfontOf(control.font()));
}

namespace {

// Follows the one row a list's model just changed, when the shown rows are the model's rows before that
// step; false when the rows must be compared whole.
template <class Insert, class Remove, class Update>
bool followRowChange(const RowChange& change, int shownRows, int modelRows, Insert insert, Remove remove,
                     Update update) {
    // A step is followed only when the counts fit it. Inserted needs exactly one more model row
    // and a row from 0 to shownRows, Removed needs one fewer row, and Changed needs equal counts.
    // For example, 4 shown rows, 5 model rows and Inserted at row 4 append one row. Reset and any
    // mismatch return false.
    switch (change.kind) {
    case RowChange::Inserted:
        if (shownRows + 1 != modelRows || change.row < 0 || change.row > shownRows)
            return false;
        insert(change.row);
        return true;
    case RowChange::Removed:
        if (shownRows != modelRows + 1 || change.row < 0 || change.row >= shownRows)
            return false;
        remove(change.row);
        return true;
    case RowChange::Changed:
        if (shownRows != modelRows || change.row < 0 || change.row >= shownRows)
            return false;
        update(change.row);
        return true;
    case RowChange::Reset:
        break;
    }
    return false;
}

} // namespace

void FormView::syncContent(Control& control, QWidget* widget, Prop prop) {
    switch (control.type()) {
    case ControlType::Frame: {
        auto& frame = static_cast<Frame&>(control);
        // The frame shows a border unless borderStyle is 0, and appearance 0 is passed as its flat
        // look.
        static_cast<FrameView*>(widget)->setLook(frame.caption(), frame.borderStyle() != 0, frame.appearance() == 0);
        break;
    }
    case ControlType::Label: {
        auto& label = static_cast<Label&>(control);
        auto* view = static_cast<QLabel*>(widget);
        // Label alignment is always combined with the top edge. Words wrap unless autoSize is on
        // without wordWrap.
        view->setText(label.useMnemonic() ? captionWithoutMnemonic(label.caption()) : label.caption());
        view->setAlignment(label.alignment() == AlignRight    ? Qt::AlignRight | Qt::AlignTop
                           : label.alignment() == AlignCenter ? Qt::AlignHCenter | Qt::AlignTop
                                                              : Qt::AlignLeft | Qt::AlignTop);
        view->setWordWrap(label.wordWrap() || !label.autoSize());
        view->setFrameShape(label.borderStyle() == 1 ? QFrame::Box : QFrame::NoFrame);
        break;
    }
    case ControlType::TextBox: {
        auto& box = static_cast<TextBox&>(control);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // setText only runs when the text differs, because it also moves the caret and clears
            // the line edit's undo history.
            if (edit->text() != box.text())
                edit->setText(box.text());
            edit->setAlignment(alignmentOf(box.alignment()));
            edit->setReadOnly(box.locked());
            // A flat box (Appearance 0) keeps a plain one-pixel border; BorderStyle 0 has none at all.
            static_cast<EntryLineEdit*>(edit)->setBorder(box.borderStyle() == 0  ? EntryLineEdit::NoBorder
                                                         : box.appearance() == 0 ? EntryLineEdit::FlatBorder
                                                                                 : EntryLineEdit::SunkenBorder);
            // Only whether passwordChar is empty matters here: any character switches the edit to
            // Qt's password echo.
            edit->setEchoMode(box.passwordChar().isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
            const QString shown = lineText(box.text());
            // The plain text is replaced only when the shown text changed, so an unchanged box
            // keeps its caret and scroll position.
            if (multi->toPlainText() != shown)
                multi->setPlainText(shown);
            multi->setReadOnly(box.locked());
            // When horizontal scroll bars are asked for (bit 1), lines are not wrapped; otherwise
            // they wrap at the widget's width.
            multi->setLineWrapMode(box.scrollBars() & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            // ScrollBars 0 none, 1 horizontal, 2 vertical, 3 both: a box without them scrolls with its caret.
            multi->setHorizontalScrollBarPolicy(box.scrollBars() & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            multi->setVerticalScrollBarPolicy(box.scrollBars() & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            multi->setFrameShape(box.borderStyle() == 0  ? QFrame::NoFrame
                                 : box.appearance() == 0 ? QFrame::Box
                                                         : QFrame::StyledPanel);
            multi->setLineWidth(1);
        }
        // IME modes 2 (off) and 3 (disabled) keep the input method away.
        widget->setAttribute(Qt::WA_InputMethodEnabled, box.imeMode() != 2 && box.imeMode() != 3);
        break;
    }
    case ControlType::CommandButton: {
        auto& button = static_cast<CommandButton&>(control);
        auto* view = static_cast<QPushButton*>(widget);
        view->setText(captionWithoutMnemonic(button.caption()));
        // The default flag lets the button take Enter in its dialog.
        view->setDefault(button.isDefault());
        break;
    }
    case ControlType::CheckBox: {
        auto& box = static_cast<CheckBox&>(control);
        auto* view = static_cast<QCheckBox*>(widget);
        view->setText(captionWithoutMnemonic(box.caption()));
        // The widget offers the partial state only while the model is in it.
        view->setTristate(box.value() == 2);
        view->setCheckState(box.value() == 1 ? Qt::Checked : box.value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    }
    case ControlType::OptionButton: {
        auto& option = static_cast<OptionButton&>(control);
        auto* view = static_cast<QRadioButton*>(widget);
        view->setText(captionWithoutMnemonic(option.caption()));
        view->setChecked(option.value());
        break;
    }
    case ControlType::ComboBox: {
        // Only All and Items change the combo's rows. Text and selection are set by syncSelection.
        if (prop != Prop::All && prop != Prop::Items)
            break;
        auto& combo = static_cast<ComboBox&>(control);
        auto* view = static_cast<QComboBox*>(widget);
        // When the one row change cannot be followed, the full lists are compared. The widget is
        // rebuilt only if they differ, and syncSelection runs right after to set the current row
        // again.
        if (prop == Prop::Items &&
            followRowChange(
                combo.rowChange(), view->count(), combo.listCount(),
                [&](int row) { view->insertItem(row, combo.list(row)); }, [&](int row) { view->removeItem(row); },
                [&](int row) { view->setItemText(row, combo.list(row)); }))
            break;
        QStringList items;
        for (int i = 0; i < combo.listCount(); ++i)
            items << combo.list(i);
        QStringList shown;
        for (int i = 0; i < view->count(); ++i)
            shown << view->itemText(i);
        if (items != shown) {
            view->clear();
            view->addItems(items);
        }
        break;
    }
    case ControlType::ListBox: {
        if (prop != Prop::All && prop != Prop::Items && prop != Prop::Appearance)
            break;
        // Rows are updated in place: this runs inside the list's own signals (a tick the handler takes back),
        // where its items must stay alive.
        auto& box = static_cast<ListBox&>(control);
        auto* view = static_cast<QListWidget*>(widget);
        // Check box rows get a pixel above and below, so that the boxes of neighbouring rows do not touch.
        view->setSpacing(box.style() == 1 ? 1 : 0);
        // Text and check state are set only when they differ, so an unchanged row causes no item
        // signals.
        auto fill = [&](int i) {
            QListWidgetItem* item = view->item(i);
            if (item->text() != box.list(i))
                item->setText(box.list(i));
            if (box.style() == 1) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                const Qt::CheckState state = box.selected(i) ? Qt::Checked : Qt::Unchecked;
                // A new row has no check state at all (and no box drawn) until one is set, unticked included.
                if (!item->data(Qt::CheckStateRole).isValid() || item->checkState() != state)
                    item->setCheckState(state);
            }
        };
        if (prop == Prop::Items && followRowChange(
                                       box.rowChange(), view->count(), box.listCount(),
                                       [&](int row) {
                                           // A new row is inserted empty and then filled like any
                                           // other row.
                                           view->insertItem(row, new QListWidgetItem());
                                           fill(row);
                                       },
                                       [&](int row) { delete view->takeItem(row); }, fill))
            break;
        // Surplus rows are removed from the end and missing ones appended. Every remaining row is
        // then refilled in place.
        while (view->count() > box.listCount())
            delete view->takeItem(view->count() - 1);
        while (view->count() < box.listCount())
            new QListWidgetItem(view);
        for (int i = 0; i < box.listCount(); ++i)
            fill(i);
        break;
    }
    case ControlType::ListView: {
        if (prop != Prop::All && prop != Prop::Items && prop != Prop::Appearance)
            break;
        auto& list = static_cast<ListView&>(control);
        auto* view = static_cast<QTreeWidget*>(widget);
        // The tree keeps at least one column, so a list with no columns still shows the item text
        // in column 0.
        const int columns = std::max(1, list.columnCount());
        // The row delegate is swapped only when the checkboxes setting changes. The old one is
        // deleted later, and only if the view owns it.
        if (QAbstractItemDelegate* old = view->itemDelegate();
            list.checkboxes() != bool(dynamic_cast<CheckRowDelegate*>(old))) {
            view->setItemDelegate(list.checkboxes() ? new CheckRowDelegate(view) : new QStyledItemDelegate(view));
            if (old && old->parent() == view)
                old->deleteLater();
        }
        auto fill = [&](int row) {
            const ListItem& source = list.item(row + 1);
            QTreeWidgetItem* item = view->topLevelItem(row);
            for (int column = 0; column < columns; ++column) {
                // Column 0 shows the item's text, and column n shows subItems[n - 1]. With 3
                // columns and 1 sub-item, column 2 is empty.
                const QString text = column == 0                           ? source.text
                                     : column - 1 < source.subItems.size() ? source.subItems[column - 1]
                                                                           : QString();
                if (item->text(column) != text)
                    item->setText(column, text);
                // Alignment is set only for the model's own columns. The extra column of a list
                // without columns keeps the default.
                if (column < list.columnCount()) {
                    const int alignment = list.column(column + 1).alignment;
                    const Qt::Alignment wanted = Qt::AlignVCenter | (alignment == AlignRight    ? Qt::AlignRight
                                                                     : alignment == AlignCenter ? Qt::AlignHCenter
                                                                                                : Qt::AlignLeft);
                    if (item->textAlignment(column) != int(wanted))
                        item->setTextAlignment(column, wanted);
                }
            }
            if (list.checkboxes()) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                const Qt::CheckState state = source.checked ? Qt::Checked : Qt::Unchecked;
                if (!item->data(0, Qt::CheckStateRole).isValid() || item->checkState(0) != state)
                    item->setCheckState(0, state);
            }
        };
        // A list filled row by row follows one row at a time.
        if (prop == Prop::Items && view->columnCount() == columns &&
            followRowChange(
                list.rowChange(), view->topLevelItemCount(), list.itemCount(),
                [&](int row) {
                    view->insertTopLevelItem(row, new QTreeWidgetItem());
                    fill(row);
                },
                [&](int row) { delete view->takeTopLevelItem(row); }, fill))
            break;
        QStringList headers;
        for (int i = 1; i <= list.columnCount(); ++i)
            headers << list.column(i).text;
        view->setColumnCount(columns);
        view->setHeaderLabels(headers);
        // The header shows only when view is 3.
        view->setHeaderHidden(list.view() != 3);
        for (int i = 1; i <= list.columnCount(); ++i)
            view->setColumnWidth(i - 1, toPixelsX(list.column(i).width));
        // In place, as for the list box: this also runs inside the tree's own signals.
        while (view->topLevelItemCount() > list.itemCount())
            delete view->takeTopLevelItem(view->topLevelItemCount() - 1);
        while (view->topLevelItemCount() < list.itemCount())
            new QTreeWidgetItem(view);
        for (int row = 0; row < list.itemCount(); ++row)
            fill(row);
        view->setAllColumnsShowFocus(list.fullRowSelect());
        break;
    }
    case ControlType::TabStrip: {
        auto& strip = static_cast<TabStrip&>(control);
        auto* view = static_cast<QTabBar*>(widget);
        // Surplus tabs are removed from the end. The remaining tabs are renamed in place and new
        // ones appended, model tab i being widget tab i - 1.
        while (view->count() > strip.tabCount())
            view->removeTab(view->count() - 1);
        for (int i = 1; i <= strip.tabCount(); ++i) {
            if (i > view->count())
                view->addTab(captionWithoutMnemonic(strip.tabCaption(i)));
            else
                view->setTabText(i - 1, captionWithoutMnemonic(strip.tabCaption(i)));
        }
        break;
    }
    case ControlType::StatusBar: {
        auto& bar = static_cast<StatusBar&>(control);
        QString text = bar.simpleText();
        // Style 0 joins the panel texts with two spaces, so "Ready" and "12" show as "Ready  12".
        // Other styles show simpleText.
        if (bar.style() == 0) {
            QStringList parts;
            for (int i = 1; i <= bar.panelCount(); ++i)
                parts << bar.panel(i).text;
            text = parts.join(QStringLiteral("  "));
        }
        static_cast<StatusView*>(widget)->label->setText(text);
        break;
    }
    case ControlType::PictureBox: {
        auto& box = static_cast<PictureBox&>(control);
        // A picture box shows its display unstretched; an image stretches its picture only when
        // stretch is set.
        static_cast<PictureView*>(widget)->setPicture(box.display(), false);
        break;
    }
    case ControlType::Image: {
        auto& image = static_cast<Image&>(control);
        static_cast<PictureView*>(widget)->setPicture(image.picture(), image.stretch());
        break;
    }
    case ControlType::HScrollBar:
    case ControlType::VScrollBar: {
        auto& bar = static_cast<ScrollBar&>(control);
        auto* view = static_cast<QScrollBar*>(widget);
        // A bar whose max is below its min gets an ordered range shown inverted. Min 100 and max 0
        // become the range 0 to 100, drawn reversed.
        view->setInvertedAppearance(bar.max() < bar.min());
        view->setRange(std::min(bar.min(), bar.max()), std::max(bar.min(), bar.max()));
        view->setSingleStep(bar.smallChange());
        view->setPageStep(bar.largeChange());
        // Because syncing_ is raised, the valueChanged this may cause is not sent back to the
        // model.
        view->setValue(bar.value());
        break;
    }
    default:
        break;
    }
}

void FormView::syncSelection(Control& control, QWidget* widget) {
    switch (control.type()) {
    case ControlType::TextBox: {
        auto& box = static_cast<TextBox&>(control);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (box.selLength() > 0)
                edit->setSelection(box.selStart(), box.selLength());
            else
                edit->setCursorPosition(box.selStart());
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
            // characterCount includes the document's closing paragraph separator, so last is the
            // highest caret position. An empty box has count 1 and last 0. Model positions are
            // converted with shownPosition and clamped to last.
            const int last = std::max(0, multi->document()->characterCount() - 1);
            const int start = std::min(shownPosition(box.text(), box.selStart()), last);
            const int end = std::min(shownPosition(box.text(), box.selStart() + box.selLength()), last);
            QTextCursor cursor = multi->textCursor();
            // The cursor is only replaced when the selection actually differs.
            if (cursor.selectionStart() != start || cursor.selectionEnd() != end) {
                cursor.setPosition(start);
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                multi->setTextCursor(cursor);
            }
        }
        break;
    }
    case ControlType::ComboBox: {
        auto& combo = static_cast<ComboBox&>(control);
        auto* view = static_cast<QComboBox*>(widget);
        // The index is set before the text, because changing the current index also replaces an
        // editable combo's line-edit text. An index of -1 leaves no current item.
        view->setCurrentIndex(combo.listIndex());
        if (view->isEditable() && view->lineEdit()->text() != combo.text())
            view->lineEdit()->setText(combo.text());
        break;
    }
    case ControlType::ListBox:
        // The model's listIndex is used directly as the widget row, -1 leaving no current row.
        static_cast<QListWidget*>(widget)->setCurrentRow(static_cast<ListBox&>(control).listIndex());
        break;
    case ControlType::ListView: {
        auto& list = static_cast<ListView&>(control);
        auto* view = static_cast<QTreeWidget*>(widget);
        // selectedIndex counts from 1, and 0 means no current item.
        view->setCurrentItem(list.selectedIndex() > 0 ? view->topLevelItem(list.selectedIndex() - 1) : nullptr);
        break;
    }
    case ControlType::TabStrip:
        // Model tab 1 is widget tab 0.
        static_cast<QTabBar*>(widget)->setCurrentIndex(static_cast<TabStrip&>(control).selectedIndex() - 1);
        break;
    default:
        break;
    }
}

} // namespace platform::ui::qt
