/*
 * Implements the list-holding controls. ListModel stores the entries with their item data and
 * selection flag; ListControl puts sorting and the List and ItemData properties on top of it for
 * both ComboBox and ListBox; ListView and TabStrip keep their own one-based item and tab vectors.
 * Each change keeps the selected index on the same entry and then tells the views through notify.
 * notifyRows sets rowChange_ only while that notify runs, so a view can read which row changed.
 * Setters called from code raise errors on bad input, while the user* methods and key handlers
 * ignore it and raise the events a user action would.
 */
#include "platform/ui/lists.h"

#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// The platform's sorted lists compare without regard to case; equal texts keep their order of adding.
bool sortsBefore(const QString& a, const QString& b) {
    // A strict less-than: equal texts never sort before each other, so upper_bound places a new
    // text after every case-insensitively equal one.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0;
}

} // namespace

int ListModel::add(const QString& text, int position, bool sorted) {
    // -1 means "where it belongs"; count() itself is accepted and appends. With 3 entries, 0..3
    // pass and 4 raises.
    if (position < -1 || position > count())
        vb::raise(vb::ErrInvalidCall);
    int at = position;
    if (at < 0) {
        at = count();
        // Sorting applies only when no position is given. upper_bound finds the first entry that
        // sorts after the text, so adding "b" to ["A","B","c"] lands at 2, after "B".
        if (sorted) {
            const auto it =
                std::upper_bound(entries_.begin(), entries_.end(), text,
                                 [](const QString& t, const ListEntry& e) { return sortsBefore(t, e.text); });
            at = static_cast<int>(it - entries_.begin());
        }
    }
    // A new entry starts with item data 0 and not selected.
    entries_.insert(entries_.begin() + at, ListEntry{text, 0, false});
    return at;
}

ListEntry& ListModel::checkedAt(int index) {
    if (!contains(index))
        vb::raise(ErrInvalidPropertyArrayIndex);
    return at(index);
}

const ListEntry& ListModel::checkedAt(int index) const {
    if (!contains(index))
        vb::raise(ErrInvalidPropertyArrayIndex);
    return at(index);
}

// The search is linear, so with duplicate texts the lowest index wins.
int ListModel::indexOf(const QString& text, Qt::CaseSensitivity cs) const {
    for (int i = 0; i < count(); ++i) {
        if (at(i).text.compare(text, cs) == 0)
            return i;
    }
    return -1;
}

void ListModel::remove(int index) {
    if (!contains(index))
        vb::raise(vb::ErrInvalidCall);
    entries_.erase(entries_.begin() + index);
}

// ---- ListControl ----

ListControl::ListControl(Control* container, ControlType type, const QString& name, int index)
    : Control(container, type, name, index) {}

void ListControl::notifyRows(RowChange::Kind kind, int row) {
    // rowChange_ is cleared again after notify, so a later Items notification carries no stale
    // row.
    rowChange_ = RowChange{kind, row};
    notify(Prop::Items);
    rowChange_ = RowChange{};
}

void ListControl::addItem(const QString& text, int position) {
    const int at = list_.add(text, position, sorted_);
    // newIndex_ records where the entry landed, which for a sorted list can differ from the
    // position asked for.
    newIndex_ = at;
    // The selection follows its entry without raising Click: with ListIndex 2, an insert at 2
    // moves it to 3.
    if (listIndex_ >= at)
        ++listIndex_;
    notifyRows(RowChange::Inserted, at);
}

void ListControl::setList(int index, const QString& text) {
    // checkedAt raises for an index outside the list instead of growing it.
    list_.checkedAt(index).text = text;
    notifyRows(RowChange::Changed, index);
}

qint32 ListControl::itemData(int index) const {
    return list_.checkedAt(index).itemData;
}

void ListControl::setItemData(int index, qint32 value) {
    list_.checkedAt(index).itemData = value;
}

void ListControl::resetState() {
    Control::resetState();
    list_.clear();
    sorted_ = false;
    listIndex_ = -1;
    newIndex_ = -1;
}

// ---- ComboBox ----

ComboBox::ComboBox(Control* container, const QString& name, int index)
    : ListControl(container, ControlType::ComboBox, name, index) {
    // For styles other than 1, the height follows the font from construction on.
    fitHeightToFont();
}

void ComboBox::setStyle(int style) {
    if (style < 0 || style > 2)
        vb::raise(ErrInvalidPropertyValue);
    style_ = style;
    notify(Prop::Appearance);
    fitHeightToFont();
}

void ComboBox::setHeight(double twips) {
    // Only style 1 takes a height from code; the other styles keep the height derived from the
    // font and merely reject a negative one.
    if (style_ == 1)
        ListControl::setHeight(twips);
    else if (twips < 0)
        vb::raise(ErrInvalidPropertyValue);
}

void ComboBox::fontChanged() {
    fitHeightToFont();
}

void ComboBox::fitHeightToFont() {
    // Style 1 returns early, so a height set from code stands.
    if (style_ == 1)
        return;
    // The line of the Japanese system fonts is their em: the point size at the logical DPI, rounded as
    // the window system converts points to pixels.
    const int tpp = app().twipsPerPixelY();
    // For example, a 9-point font at 15 twips per pixel: 1440/15 = 96 DPI, 9*96/72 = 12 pixels of
    // em, so the height is (12+8)*15 = 300 twips.
    const int em = static_cast<int>(std::floor(fontSize() * (1440.0 / tpp) / 72.0 + 0.5));
    setExtent(exactWidth(), static_cast<double>((em + 8) * tpp));
}

void ComboBox::removeItem(int index) {
    list_.remove(index);
    // Removing the selected entry leaves none selected. Style 2 shows the selected entry's text,
    // so its edit text is cleared as well; the other styles keep what was typed.
    if (listIndex_ == index) {
        listIndex_ = -1;
        if (style_ == 2)
            editText_.clear();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    notifyRows(RowChange::Removed, index);
}

void ComboBox::clear() {
    list_.clear();
    listIndex_ = -1;
    editText_.clear();
    notifyRows(RowChange::Reset);
}

void ComboBox::setListIndex(int index) {
    // -1 clears the selection and is the only value accepted on an empty list.
    if (index < -1 || index >= list_.count())
        vb::raise(ErrInvalidPropertyValue);
    listIndex_ = index;
    // Selecting copies the entry's text into the edit text and puts the caret at its start without
    // raising Change; Click follows even when the index was already selected.
    editText_ = index >= 0 ? list_.at(index).text : QString();
    selStart_ = 0;
    selLength_ = 0;
    notify(Prop::Selection);
    onClick();
}

QString ComboBox::text() const {
    if (style_ == 2)
        return listIndex_ >= 0 ? list_.at(listIndex_).text : QString();
    return editText_;
}

void ComboBox::setText(const QString& text) {
    if (style_ == 2) {
        // In style 2, the text must match an entry, case-insensitively, and the first match is
        // selected; any other text raises the read-only error.
        const int i = list_.indexOf(text, Qt::CaseInsensitive);
        if (i < 0)
            vb::raise(ErrPropertyReadOnly);
        setListIndex(i);
        return;
    }
    // A new text from code puts the caret at its start, as in a text box.
    if (text != editText_) {
        selStart_ = 0;
        selLength_ = 0;
    }
    // setEditText returns early on equal text, so Change is raised only when the text really
    // changes.
    setEditText(text, true);
}

void ComboBox::setEditText(const QString& text, bool raiseChange) {
    if (text == editText_)
        return;
    editText_ = text;
    // ListIndex follows the text: it becomes the first case-sensitive match, or -1 when none
    // matches, and no Click is raised.
    listIndex_ = list_.indexOf(text, Qt::CaseSensitive);
    notify(Prop::Text);
    if (raiseChange)
        onChange();
}

void ComboBox::setSelStart(int start) {
    if (start < 0)
        vb::raise(ErrInvalidPropertyValue);
    // The caret is clamped to the text and setting it drops the selection: with "abc", SelStart 10
    // gives 3.
    selStart_ = std::min(start, static_cast<int>(text().size()));
    selLength_ = 0;
    notify(Prop::Selection);
}

void ComboBox::setSelLength(int length) {
    if (length < 0)
        vb::raise(ErrInvalidPropertyValue);
    // The length is clamped to what follows SelStart: with "abcde" and SelStart 3, SelLength 9
    // gives 2.
    selLength_ = std::min(length, static_cast<int>(text().size()) - selStart_);
    notify(Prop::Selection);
}

void ComboBox::userSelect(int index) {
    // A user action on a disabled control, or on an index outside the list, is ignored rather than
    // raised.
    if (!isEffectivelyEnabled() || !list_.contains(index))
        return;
    setListIndex(index);
}

void ComboBox::typeCharacter(const QString& ch) {
    // Style 2 has no editable text, and a locked box ignores typing.
    if (style_ == 2 || locked_)
        return;
    // The typed text replaces the selection and the caret goes after it: "abcd" with SelStart 1,
    // SelLength 2 and "x" gives "axd" with the caret at 2. An empty ch only deletes the selection,
    // which is how Backspace uses it.
    const int start = std::min(selStart_, static_cast<int>(editText_.size()));
    const QString updated = editText_.left(start) + ch + editText_.mid(start + selLength_);
    selStart_ = start + static_cast<int>(ch.size());
    selLength_ = 0;
    setEditText(updated, true);
}

void ComboBox::handleChar(int keyAscii) {
    // In style 2, control codes and the negative double-byte KeyAscii values choose no entry.
    if (style_ == 2) {
        // Typing a character chooses the next entry that starts with it.
        if (keyAscii < 32 || list_.count() == 0)
            return;
        const QString prefix = text::fromCp932Code(keyAscii);
        const int n = list_.count();
        for (int step = 1; step <= n; ++step) {
            // The search starts after the current entry and wraps, so the current one is tried
            // last. With 4 entries and ListIndex 2 it tries 3, 0, 1, 2; with none selected it
            // starts at 0.
            const int i = (std::max(listIndex_, -1) + step + n) % n;
            if (list_.at(i).text.startsWith(prefix, Qt::CaseInsensitive)) {
                // When the only match is the current entry, no Click is raised.
                if (i != listIndex_)
                    setListIndex(i);
                return;
            }
        }
        return;
    }
    if (locked_)
        return;
    if (keyAscii == KeyBack) {
        // Backspace deletes the selection when there is one, else the single UTF-16 unit before
        // the caret; at the start of the text it does nothing.
        if (selLength_ > 0) {
            typeCharacter(QString());
        } else if (selStart_ > 0) {
            const int start = selStart_ - 1;
            const QString updated = editText_.left(start) + editText_.mid(selStart_);
            selStart_ = start;
            setEditText(updated, true);
        }
        return;
    }
    // Other control codes and 127 type nothing, while negative double-byte codes pass through to
    // be typed.
    if (keyAscii >= 0 && (keyAscii < 32 || keyAscii == 127))
        return;
    typeCharacter(text::fromCp932Code(keyAscii));
}

void ComboBox::handleKeyDown(int keyCode, int shift) {
    const int n = list_.count();
    // Alt+Down or F4 raises DropDown and does nothing else.
    if ((keyCode == KeyDown && (shift & AltKey)) || keyCode == KeyF1 + 3) {
        onDropDown();
        return;
    }
    int next = listIndex_;
    switch (keyCode) {
    case KeyDown:
        // Down and Up with no selection go to the first entry; at either end they stay where they
        // are.
        next = listIndex_ < 0 ? 0 : std::min(listIndex_ + 1, n - 1);
        break;
    case KeyUp:
        next = listIndex_ < 0 ? 0 : std::max(listIndex_ - 1, 0);
        break;
    case KeyHome:
        // Home and End move the selection only in style 2; in the other styles they change nothing
        // here.
        if (style_ != 2)
            return;
        next = 0;
        break;
    case KeyEnd:
        if (style_ != 2)
            return;
        next = n - 1;
        break;
    case KeyDelete:
        // Delete removes the selection or, with none, the one character after the caret; the caret
        // stays put, and nothing happens at the end of the text or when locked.
        if (style_ != 2 && !locked_ && selStart_ < editText_.size()) {
            const int length = std::max(1, selLength_);
            selLength_ = 0;
            setEditText(editText_.left(selStart_) + editText_.mid(selStart_ + length), true);
        }
        return;
    default:
        return;
    }
    // On an empty list Down and Up still compute 0, which setListIndex would reject, so n > 0
    // guards the call.
    if (n > 0 && next != listIndex_)
        setListIndex(next);
}

void ComboBox::resetState() {
    ListControl::resetState();
    style_ = 0;
    locked_ = false;
    editText_.clear();
    selStart_ = 0;
    selLength_ = 0;
    fitHeightToFont();
}

// ---- ListBox ----

ListBox::ListBox(Control* container, const QString& name, int index)
    : ListControl(container, ControlType::ListBox, name, index) {}

void ListBox::setStyle(int style) {
    if (style < 0 || style > 1)
        vb::raise(ErrInvalidPropertyValue);
    style_ = style;
    notify(Prop::Appearance);
}

void ListBox::removeItem(int index) {
    list_.remove(index);
    // Same index tracking as the combo box; TopIndex is not adjusted.
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    notifyRows(RowChange::Removed, index);
}

void ListBox::clear() {
    list_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    notifyRows(RowChange::Reset);
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= list_.count())
        vb::raise(ErrInvalidPropertyValue);
    listIndex_ = index;
    notify(Prop::Selection);
    onClick();
}

void ListBox::setTopIndex(int index) {
    if (index < 0)
        vb::raise(ErrInvalidPropertyValue);
    // TopIndex is clamped to the last entry: 5 entries with 9 give 4, and an empty list gives 0.
    topIndex_ = list_.count() == 0 ? 0 : std::min(index, list_.count() - 1);
    notify(Prop::Selection);
}

bool ListBox::selected(int index) const {
    list_.checkedAt(index); // 381 outside the list
    // In single-selection mode, Selected mirrors ListIndex; otherwise it reads the entry's own
    // flag.
    if (style_ == 0 && multiSelect_ == 0)
        return index == listIndex_;
    return list_.at(index).selected;
}

void ListBox::setSelected(int index, bool on) {
    list_.checkedAt(index); // 381 outside the list
    // True selects the entry through ListIndex, which raises Click; False clears the selection
    // only when it is on that entry, and does nothing for any other.
    if (style_ == 0 && multiSelect_ == 0) {
        if (on && listIndex_ != index)
            setListIndex(index);
        else if (!on && listIndex_ == index)
            setListIndex(-1);
        return;
    }
    // An unchanged flag returns without notifying; ItemCheck is raised only for the check-box
    // style.
    if (list_.at(index).selected == on)
        return;
    list_.at(index).selected = on;
    notifyRows(RowChange::Changed, index);
    if (style_ == 1)
        onItemCheck(index);
}

int ListBox::selCount() const {
    if (style_ == 0 && multiSelect_ == 0)
        return listIndex_ >= 0 ? 1 : 0;
    int n = 0;
    for (int i = 0; i < list_.count(); ++i)
        n += list_.at(i).selected ? 1 : 0;
    return n;
}

QString ListBox::text() const {
    return listIndex_ >= 0 ? list_.at(listIndex_).text : QString();
}

void ListBox::setText(const QString& text) {
    // As for the combo box, the first case-insensitive match is selected; unknown text raises the
    // read-only error.
    const int i = list_.indexOf(text, Qt::CaseInsensitive);
    if (i < 0)
        vb::raise(ErrPropertyReadOnly);
    setListIndex(i);
}

void ListBox::userClickItem(int index, bool onCheckBox, bool takeFocus) {
    if (!isUsable() || !list_.contains(index))
        return;
    // The focus moves first, so GotFocus and LostFocus run before Click.
    if (takeFocus && canTakeFocus() && !hasFocus())
        setFocus();
    // The focus and Click handlers may have refilled the list: the entry is looked up again each time.
    if (!list_.contains(index))
        return;
    // Clicking the entry that is already selected still raises Click, but without a Selection
    // notify.
    if (listIndex_ != index)
        setListIndex(index);
    else
        onClick();
    if (!list_.contains(index))
        return;
    // The check-box style toggles only on a click on the box; style 0 with MultiSelect toggles on
    // every click.
    if ((style_ == 1 && onCheckBox) || (style_ == 0 && multiSelect_ != 0))
        setSelected(index, !list_.at(index).selected);
}

void ListBox::handleKeyDown(int keyCode, int) {
    const int n = list_.count();
    if (n == 0)
        return;
    int next = listIndex_;
    switch (keyCode) {
    case KeyDown:
        next = listIndex_ < 0 ? 0 : std::min(listIndex_ + 1, n - 1);
        break;
    case KeyUp:
        next = listIndex_ < 0 ? 0 : std::max(listIndex_ - 1, 0);
        break;
    case KeyHome:
        next = 0;
        break;
    case KeyEnd:
        next = n - 1;
        break;
    default:
        return;
    }
    if (next != listIndex_)
        setListIndex(next);
}

void ListBox::handleChar(int keyAscii) {
    // Space toggles the current entry only in the check-box style.
    if (keyAscii == KeySpace && style_ == 1 && listIndex_ >= 0)
        setSelected(listIndex_, !list_.at(listIndex_).selected);
}

void ListBox::resetState() {
    ListControl::resetState();
    style_ = 0;
    multiSelect_ = 0;
    topIndex_ = 0;
}

// ---- ListView ----

ListView::ListView(Control* container, const QString& name, int index)
    : Control(container, ControlType::ListView, name, index) {}

void ListView::setView(int view) {
    // These view setters store the value without checking it and only redraw.
    view_ = view;
    notify(Prop::Appearance);
}

void ListView::setCheckboxes(bool on) {
    checkboxes_ = on;
    notify(Prop::Appearance);
}

void ListView::setFullRowSelect(bool on) {
    fullRowSelect_ = on;
    notify(Prop::Appearance);
}

void ListView::setGridLines(bool on) {
    gridLines_ = on;
    notify(Prop::Appearance);
}

int ListView::addColumn(const QString& text, double widthTwips, int alignment) {
    columns_.push_back(ColumnHeader{text, widthTwips, alignment});
    notify(Prop::Items);
    // The returned count is the one-based index of the new column.
    return columnCount();
}

void ListView::clearColumns() {
    columns_.clear();
    notify(Prop::Items);
}

const ColumnHeader& ListView::column(int index) const {
    return oneBasedAt(columns_, index);
}

void ListView::setColumnText(int index, const QString& text) {
    oneBasedAt(columns_, index).text = text;
    notify(Prop::Items);
}

void ListView::setColumnWidth(int index, double widthTwips) {
    oneBasedAt(columns_, index).width = widthTwips;
    notify(Prop::Items);
}

void ListView::checkKeyUnique(const QString& key, int exceptIndex) const {
    // An empty key never clashes and is never stored. A key already in use passes only when it
    // belongs to exceptIndex, so an item may be given its own key again.
    if (key.isEmpty() || !keys_.contains(key))
        return;
    if (exceptIndex >= 1 && exceptIndex <= itemCount() && items_[static_cast<size_t>(exceptIndex - 1)].key == key)
        return;
    vb::raise(ErrKeyNotUnique);
}

void ListView::notifyRows(RowChange::Kind kind, int index) {
    // ListView items are one-based but RowChange rows are zero-based, hence index - 1.
    rowChange_ = RowChange{kind, index - 1};
    notify(Prop::Items);
    rowChange_ = RowChange{};
}

void ListView::checkSubItemIndex(int sub) const {
    // Sub-items run from 1 to columnCount()-1, one per column after the first: 4 columns allow
    // 1..3, and with 0 or 1 columns no sub-item index passes.
    if (sub < 1 || sub >= std::max(columnCount(), 1))
        vb::raise(ErrInvalidPropertyValue);
}

int ListView::addItem(const QString& text, const QString& key, int position) {
    // -1 or 0 appends and 1..count+1 inserts there: with 3 items, 4 appends and 5 raises.
    if (position < -1 || position > itemCount() + 1)
        vb::raise(ErrIndexOutOfBounds);
    // The key is checked before any change, so a duplicate key leaves the list untouched.
    checkKeyUnique(key, 0);
    const int at = position <= 0 ? itemCount() + 1 : position;
    ListItem item;
    item.text = text;
    item.key = key;
    items_.insert(items_.begin() + (at - 1), item);
    if (!key.isEmpty())
        keys_.insert(key);
    // selected_ is one-based with 0 for none; it follows its item, and 0 stays 0 because at is at
    // least 1.
    if (selected_ >= at)
        ++selected_;
    notifyRows(RowChange::Inserted, at);
    return at;
}

void ListView::removeItem(int index) {
    const QString key = oneBasedAt(items_, index).key; // 35600 outside
    items_.erase(items_.begin() + (index - 1));
    keys_.remove(key);
    // Removing the selected item leaves none selected, without any event.
    if (selected_ == index)
        selected_ = 0;
    else if (selected_ > index)
        --selected_;
    notifyRows(RowChange::Removed, index);
}

void ListView::clearItems() {
    items_.clear();
    keys_.clear();
    selected_ = 0;
    notifyRows(RowChange::Reset);
}

const ListItem& ListView::item(int index) const {
    return oneBasedAt(items_, index);
}

int ListView::indexOfKey(const QString& key) const {
    // The first item with the key wins and the result is one-based; an empty key matches none and
    // raises.
    for (int i = 0; i < itemCount(); ++i) {
        if (!key.isEmpty() && items_[static_cast<size_t>(i)].key == key)
            return i + 1;
    }
    vb::raise(ErrElementNotFound);
}

void ListView::setItemText(int index, const QString& text) {
    oneBasedAt(items_, index).text = text;
    notifyRows(RowChange::Changed, index);
}

void ListView::setItemKey(int index, const QString& key) {
    ListItem& item = oneBasedAt(items_, index);
    checkKeyUnique(key, index);
    // The old key is released before the new one is stored, so giving an item the key it already
    // has leaves it registered.
    keys_.remove(item.key);
    item.key = key;
    if (!key.isEmpty())
        keys_.insert(key);
}

void ListView::setItemTag(int index, const QString& tag) {
    oneBasedAt(items_, index).tag = tag;
}

void ListView::setItemChecked(int index, bool on) {
    ListItem& item = oneBasedAt(items_, index);
    if (item.checked == on)
        return;
    item.checked = on;
    notifyRows(RowChange::Changed, index);
}

QString ListView::subItem(int index, int sub) const {
    // The item index is checked before the sub-item index, so a bad item raises first.
    const QStringList& subs = oneBasedAt(items_, index).subItems;
    checkSubItemIndex(sub);
    // Sub-items that were never set read as empty.
    return sub - 1 < subs.size() ? subs[sub - 1] : QString();
}

void ListView::setSubItem(int index, int sub, const QString& text) {
    QStringList& subs = oneBasedAt(items_, index).subItems;
    checkSubItemIndex(sub);
    // The list is padded with empty texts up to the slot: setting sub-item 3 on an item with none
    // gives ["", "", text].
    while (subs.size() < sub)
        subs.append(QString());
    subs[sub - 1] = text;
    notifyRows(RowChange::Changed, index);
}

void ListView::setSelectedIndex(int index) {
    // 0 clears the selection without a range check; unlike ListBox, no Click is raised here.
    if (index != 0)
        oneBasedAt(items_, index); // 35600 outside
    if (selected_ == index)
        return;
    selected_ = index;
    notify(Prop::Selection);
}

void ListView::userToggleCheck(int index) {
    // The index is checked before items_ is indexed; without check boxes, or when disabled, the
    // toggle is ignored.
    if (!checkboxes_ || !isEffectivelyEnabled() || index < 1 || index > itemCount())
        return;
    ListItem& item = items_[static_cast<size_t>(index - 1)];
    item.checked = !item.checked;
    // The views are told before ItemCheck, so the handler runs with the new state already shown.
    notifyRows(RowChange::Changed, index);
    onItemCheck(index);
}

void ListView::userClickItem(int index, bool takeFocus) {
    if (!isUsable() || index < 1 || index > itemCount())
        return;
    // The focus moves before the click events; its handlers may shrink the list, so the index is
    // checked again.
    if (takeFocus && canTakeFocus() && !hasFocus())
        setFocus();
    // The focus handlers may have refilled the list.
    if (index > itemCount())
        return;
    // Order of events: the selection changes, then ItemClick, then Click.
    setSelectedIndex(index);
    onItemClick(index);
    onClick();
}

void ListView::userClickColumn(int index) {
    if (index >= 1 && index <= columnCount())
        onColumnClick(index);
}

void ListView::handleKeyDown(int keyCode, int) {
    const int n = itemCount();
    if (n == 0)
        return;
    int next = selected_;
    switch (keyCode) {
    case KeyDown:
        // Navigation is one-based; with no selection, Down and Up both go to item 1.
        next = selected_ == 0 ? 1 : std::min(selected_ + 1, n);
        break;
    case KeyUp:
        next = selected_ == 0 ? 1 : std::max(selected_ - 1, 1);
        break;
    case KeyHome:
        next = 1;
        break;
    case KeyEnd:
        next = n;
        break;
    default:
        return;
    }
    // A key move raises ItemClick but not Click, and none at all when the selection stays.
    if (next != selected_) {
        setSelectedIndex(next);
        onItemClick(next);
    }
}

// Space goes through userToggleCheck, so it is ignored without check boxes or when disabled.
void ListView::handleChar(int keyAscii) {
    if (keyAscii == KeySpace && selected_ > 0)
        userToggleCheck(selected_);
}

void ListView::resetState() {
    Control::resetState();
    // Defaults after a reset: view 3, no columns or items, nothing selected, HideSelection True.
    view_ = 3;
    checkboxes_ = false;
    fullRowSelect_ = false;
    gridLines_ = false;
    hideSelection_ = true;
    columns_.clear();
    items_.clear();
    keys_.clear();
    selected_ = 0;
}

// ---- TabStrip ----

TabStrip::TabStrip(Control* container, const QString& name, int index)
    : Control(container, ControlType::TabStrip, name, index) {}

int TabStrip::addTab(const QString& caption, const QString& key) {
    // Each tab is a (caption, key) pair; the first tab added becomes selected without raising
    // Click.
    tabs_.emplace_back(caption, key);
    if (selected_ == 0)
        selected_ = 1;
    notify(Prop::Items);
    return tabCount();
}

void TabStrip::clearTabs() {
    tabs_.clear();
    // Clearing leaves none selected (0), which setSelectedIndex itself never accepts.
    selected_ = 0;
    notify(Prop::Items);
}

QString TabStrip::tabCaption(int index) const {
    return oneBasedAt(tabs_, index).first;
}

void TabStrip::setTabCaption(int index, const QString& caption) {
    oneBasedAt(tabs_, index).first = caption;
    notify(Prop::Items);
}

void TabStrip::setSelectedIndex(int index) {
    // The index must name a tab, so 0 raises here, unlike ListView; Click is raised only on a
    // change.
    oneBasedAt(tabs_, index); // 35600 outside
    if (selected_ == index)
        return;
    selected_ = index;
    notify(Prop::Selection);
    onClick();
}

void TabStrip::userSelect(int index) {
    // A user selection outside the tabs, or on a disabled strip, is ignored.
    if (!isEffectivelyEnabled() || index < 1 || index > tabCount())
        return;
    setSelectedIndex(index);
}

void TabStrip::resetState() {
    Control::resetState();
    tabs_.clear();
    selected_ = 0;
}

} // namespace platform::ui
