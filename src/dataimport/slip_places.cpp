/*
 * Notes, for each slip number in the file being read, the spans of records where that slip
 * appears. It also keeps the first file each number was read from. slipBegins opens a span, and
 * closeSlip ends it; every other step calls closeSlip first. fileRead then moves the numbers into
 * read_, and it keeps the earliest path.
 */
#include "dataimport/slip_places.h"

namespace dataimport {

void SlipPlaces::beginFile(const QString& path) {
    closeSlip();
    file_.clear();
    path_ = path;
}

void SlipPlaces::fileRead() {
    closeSlip();
    for (auto it = file_.cbegin(); it != file_.cend(); ++it) {
        if (!read_.contains(it.key()))
            read_.insert(it.key(), path_);
    }
    file_.clear();
}

void SlipPlaces::closeSlip() {
    if (open_ && !number_.isEmpty())
        file_[number_].back().last = last_;
    open_ = false;
}

void SlipPlaces::slipBegins(const QString& number, qint64 at) {
    closeSlip();
    number_ = number;
    open_ = true;
    last_ = at;
    if (!number.isEmpty())
        file_[number].push_back({at, at});
}

void SlipPlaces::endFile() {
    closeSlip();
}

const std::vector<RecordSpan>* SlipPlaces::apart(const QString& number) const {
    if (number.isEmpty())
        return nullptr;
    const auto it = file_.constFind(number);
    // A number with more than one span lies apart in the file; a single span gives null.
    return it != file_.cend() && it->size() > 1 ? &*it : nullptr;
}

QString SlipPlaces::earlierFile(const QString& number) const {
    return number.isEmpty() ? QString() : read_.value(number);
}

} // namespace dataimport
