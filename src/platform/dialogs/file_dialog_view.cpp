/*
 * Adapts Qt's non-native file dialog. A proxy model rewrites the detail view's size and date cells
 * in the program's locale. fitFileDialog sets how the columns resize, gives the dialog a minimum
 * size measured in one character's advance, and widens the side bar to fit its entries.
 * useProgramLocale must come before the dialog's folder is set, and fitFileDialog after it.
 */
#include "platform/dialogs/file_dialog_view.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>

namespace platform::dialogs {

namespace {

// The detail view's size and date columns as the program's locale writes them.
class LocaleColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only the display text of the size and date columns is rewritten; other roles, other
        // columns, or a source that is not a QFileSystemModel pass through unchanged.
        if (role != Qt::DisplayRole || files == nullptr ||
            (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // Folders get an empty size cell, and an invalid modification time gives an empty date
        // cell.
        if (index.column() == SizeColumn)
            return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
        const QDateTime modified = files->lastModified(source);
        return modified.isValid() ? QLocale().toString(modified, QLocale::ShortFormat) : QString();
    }

private:
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

// The side bar as wide as its widest place's name (with its icon), taken from the view beside it.
void fitSideBar(QFileDialog& fd) {
    auto* sidebar = fd.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = fd.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (sidebar == nullptr || splitter == nullptr || splitter->count() != 2)
        return;
    // The widest entry's width, plus both frame edges, the left and right margins, spacing on both
    // sides and one character's advance as slack.
    const int needed = static_cast<QAbstractItemView*>(sidebar)->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                       sidebar->contentsMargins().left() + sidebar->contentsMargins().right() + sidebar->spacing() * 2 +
                       fd.fontMetrics().horizontalAdvance(QChar(0x3042));
    QList<int> sizes = splitter->sizes();
    // Before layout the two pane sizes may sum to 0, so the dialog's width stands in as the total;
    // for example, sizes {120, 680} with needed 160 become {160, 640}.
    const int total = sizes.value(0) + sizes.value(1) > 0 ? sizes.value(0) + sizes.value(1) : fd.width();
    if (sizes.value(0) >= needed)
        return;
    splitter->setSizes({needed, std::max(0, total - needed)});
}

} // namespace

void useProgramLocale(QFileDialog& fd) {
    fd.setProxyModel(new LocaleColumns(&fd));
}

void fitFileDialog(QFileDialog& fd) {
    if (auto* tree = fd.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        for (int column = 0; column < header->count(); ++column)
            header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    const int em = fd.fontMetrics().horizontalAdvance(QChar(0x3042));
    // At least 64 by 36 of that unit, then bounded by the screen's free area: with an advance of
    // 16 pixels the floor is 1024 by 576.
    QSize size = fd.size().expandedTo(QSize(64 * em, 36 * em));
    if (const QScreen* screen = fd.screen())
        size = size.boundedTo(screen->availableSize());
    fd.resize(size);
    fitSideBar(fd);
}

} // namespace platform::dialogs
