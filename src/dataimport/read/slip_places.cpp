#include "dataimport/read/slip_places.h"

#include <QHashFunctions>
#include <algorithm>
#include <limits>
#include <new>

namespace dataimport {

// ---- Texts kept once ----

QString TextPool::text(quint32 index) const {
    return index < starts_.size() ? QString::fromUtf8(textOf(index)) : QString();
}

QByteArrayView TextPool::textOf(quint32 index) const {
    const std::size_t begin = starts_[index];
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : chars_.size();
    return QByteArrayView(chars_.data() + begin, qsizetype(end - begin));
}

std::size_t TextPool::slotOf(QByteArrayView text, std::size_t hash) const {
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
    const QByteArray bytes = text.toUtf8();
    const quint32 entry = table_[slotOf(bytes, qHash(bytes))];
    return entry == 0 ? None : entry - 1;
}

quint32 TextPool::add(QStringView text) {
    // Half the table free at most: a slot is found in a step or two.
    if ((starts_.size() + 1) * 2 > table_.size())
        grow();
    const QByteArray bytes = text.toUtf8();
    const std::size_t slot = slotOf(bytes, qHash(bytes));
    if (table_[slot] != 0)
        return table_[slot] - 1;
    // Texts past the four thousand millionth, or bytes past as many, would need more memory than the read has long
    // before: the read ends for want of it, as any read that cannot go on.
    if (starts_.size() >= None - 1 || chars_.size() + std::size_t(bytes.size()) > std::numeric_limits<quint32>::max())
        throw std::bad_alloc();
    const quint32 index = quint32(starts_.size());
    starts_.push_back(quint32(chars_.size()));
    chars_.insert(chars_.end(), bytes.cbegin(), bytes.cend());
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
    keys_ = TextPool();
    longSpans_.clear();
    files_.push_back(path);
}

void SlipPlaces::slipBegins(const QString& number, qint64 at, const QString& key) {
    // A slip's place is counted in 31 bits: a file of more slips would need far more memory than the read has.
    if (slips_.size() >= Number::Repeated)
        throw std::bad_alloc();
    const quint32 keyIndex = key.isEmpty() ? TextPool::None : keys_.add(key);
    if (number.isEmpty()) {
        // A slip without a number ends the one before it all the same.
        slips_.push_back({at, 0, TextPool::None, keyIndex});
        return;
    }
    const quint32 index = pool_.add(number);
    if (index >= numbers_.size())
        numbers_.resize(std::size_t(index) + 1);
    Number& n = numbers_[index];
    const quint32 first = n.firstSlip & ~Number::Repeated;
    // The number's first slip is of this file when that slip has the number.
    if (first < slips_.size() && slips_[first].number == index)
        n.firstSlip = first | Number::Repeated;
    else
        n.firstSlip = quint32(slips_.size());
    slips_.push_back({at, 0, index, keyIndex});
}

void SlipPlaces::recordOfSlip(qint64 at) {
    if (slips_.empty())
        return;
    Slip& slip = slips_.back();
    const qint64 length = at - slip.first;
    if (length >= 0 && length < qint64(Slip::Long)) {
        slip.length = quint32(length);
        return;
    }
    slip.length = Slip::Long;
    longSpans_.insert(qsizetype(slips_.size()) - 1, at);
}

RecordSpan SlipPlaces::spanOf(std::size_t slip) const {
    const Slip& s = slips_[slip];
    return {s.first, s.length == Slip::Long ? longSpans_.value(qsizetype(slip)) : s.first + s.length,
            keys_.text(s.key)};
}

void SlipPlaces::slipRead(const QString& number) {
    const quint32 index = number.isEmpty() ? TextPool::None : pool_.find(number);
    if (index != TextPool::None && index < numbers_.size())
        numbers_[index].readHere = true;
}

void SlipPlaces::fileRead() {
    const qint32 file = qint32(files_.size()) - 1;
    for (const Slip& slip : slips_) {
        if (slip.number == TextPool::None)
            continue;
        Number& n = numbers_[slip.number];
        if (n.earlierFile < 0) {
            n.earlierFile = file;
            n.earlierRead = n.readHere;
        }
    }
    for (const Slip& slip : slips_) {
        if (slip.number != TextPool::None)
            numbers_[slip.number].readHere = false;
    }
    slips_.clear();
    longSpans_.clear();
}

std::vector<RecordSpan> SlipPlaces::apart(const QString& number) const {
    std::vector<RecordSpan> places;
    const quint32 index = number.isEmpty() ? TextPool::None : pool_.find(number);
    if (index == TextPool::None || index >= numbers_.size())
        return places;
    const Number& n = numbers_[index];
    const quint32 first = n.firstSlip & ~Number::Repeated;
    if (!(n.firstSlip & Number::Repeated) || first >= slips_.size() || slips_[first].number != index)
        return places;
    for (std::size_t s = first; s < slips_.size(); ++s) {
        if (slips_[s].number == index)
            places.push_back(spanOf(s));
    }
    return places;
}

SlipPlaces::Earlier SlipPlaces::earlierFile(const QString& number) const {
    const quint32 index = number.isEmpty() ? TextPool::None : pool_.find(number);
    if (index == TextPool::None || index >= numbers_.size())
        return {};
    const Number& n = numbers_[index];
    // A number of the file being read is another file's only when a file read before held it.
    if (n.earlierFile < 0 || n.earlierFile + 1 >= qint32(files_.size()))
        return {};
    return {files_[std::size_t(n.earlierFile)], n.earlierRead};
}

} // namespace dataimport
