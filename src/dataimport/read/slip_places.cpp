#include "dataimport/read/slip_places.h"

#include <QHashFunctions>
#include <algorithm>

namespace dataimport {

// ---- Texts kept once ----

QStringView TextPool::textOf(quint32 index) const {
    const std::size_t begin = starts_[index];
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : chars_.size();
    return QStringView(chars_.data() + begin, qsizetype(end - begin));
}

std::size_t TextPool::slotOf(QStringView text, std::size_t hash) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint32 entry = table_[slot];
        if (entry == 0 || textOf(entry - 1) == text)
            return slot;
    }
}

quint32 TextPool::find(QStringView text) const {
    if (table_.empty())
        return None;
    const quint32 entry = table_[slotOf(text, qHash(text))];
    return entry == 0 ? None : entry - 1;
}

quint32 TextPool::add(QStringView text) {
    // Half the table free at most: a slot is found in a step or two.
    if ((starts_.size() + 1) * 2 > table_.size())
        grow();
    const std::size_t slot = slotOf(text, qHash(text));
    if (table_[slot] != 0)
        return table_[slot] - 1;
    // The texts of a read are slip numbers: their characters count far below the four thousand million an index
    // holds, and a read that came near would end for want of memory first.
    const quint32 index = quint32(starts_.size());
    starts_.push_back(quint32(chars_.size()));
    chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
    table_[slot] = index + 1;
    return index;
}

void TextPool::grow() {
    std::vector<quint32> old = std::move(table_);
    table_.assign(std::max<std::size_t>(64, old.size() * 2), 0);
    for (const quint32 entry : old) {
        if (entry != 0)
            table_[slotOf(textOf(entry - 1), qHash(textOf(entry - 1)))] = entry;
    }
}

// ---- Where the slips stand ----

void SlipPlaces::beginFile(const QString& path) {
    slips_.clear();
    files_.push_back(path);
}

void SlipPlaces::slipBegins(const QString& number, qint64 at) {
    if (number.isEmpty()) {
        // A slip without a number ends the one before it all the same.
        slips_.push_back({TextPool::None, {at, at}});
        return;
    }
    const quint32 index = pool_.add(number);
    if (index >= numbers_.size())
        numbers_.resize(index + 1);
    Number& n = numbers_[index];
    const quint32 file = quint32(files_.size());
    if (n.file != file) {
        n.file = file;
        n.firstSlip = qint32(slips_.size());
        n.repeated = false;
    } else {
        n.repeated = true;
    }
    slips_.push_back({index, {at, at}});
}

void SlipPlaces::fileRead() {
    const qint32 file = qint32(files_.size()) - 1;
    for (const Slip& slip : slips_) {
        if (slip.number != TextPool::None && numbers_[slip.number].earlierFile < 0)
            numbers_[slip.number].earlierFile = file;
    }
    slips_.clear();
}

std::vector<RecordSpan> SlipPlaces::apart(const QString& number) const {
    std::vector<RecordSpan> places;
    const quint32 index = number.isEmpty() ? TextPool::None : pool_.find(number);
    if (index == TextPool::None || index >= numbers_.size())
        return places;
    const Number& n = numbers_[index];
    if (n.file != quint32(files_.size()) || !n.repeated)
        return places;
    for (auto it = slips_.cbegin() + n.firstSlip; it != slips_.cend(); ++it) {
        if (it->number == index)
            places.push_back(it->span);
    }
    return places;
}

QString SlipPlaces::earlierFile(const QString& number) const {
    const quint32 index = number.isEmpty() ? TextPool::None : pool_.find(number);
    if (index == TextPool::None || index >= numbers_.size())
        return QString();
    const qint32 file = numbers_[index].earlierFile;
    // A number of the file being read is another file's only when a file read before held it.
    return file >= 0 && file + 1 < qint32(files_.size()) ? files_[std::size_t(file)] : QString();
}

} // namespace dataimport
