#include "dataimport/read/slip_places.h"

#include <utility>

namespace dataimport {

void SlipPlaces::beginFile(const QString& path) {
    for (const Slip& slip : std::exchange(lastRead_, {})) {
        if (!slip.number.isEmpty() && !read_.contains(slip.number))
            read_.insert(slip.number, lastReadPath_);
    }
    slips_.clear();
    firstOf_.clear();
    repeated_.clear();
    path_ = path;
}

void SlipPlaces::slipBegins(const QString& number, qint64 at) {
    if (number.isEmpty()) {
        // A slip without a number ends the one before it all the same.
        slips_.push_back({QString(), {at, at}});
        return;
    }
    if (!firstOf_.contains(number))
        firstOf_.insert(number, qint32(slips_.size()));
    else
        repeated_.insert(number);
    slips_.push_back({number, {at, at}});
}

void SlipPlaces::fileRead() {
    lastRead_ = std::move(slips_);
    lastReadPath_ = path_;
    slips_.clear();
    firstOf_.clear();
    repeated_.clear();
}

std::vector<RecordSpan> SlipPlaces::apart(const QString& number) const {
    std::vector<RecordSpan> places;
    if (number.isEmpty() || !repeated_.contains(number))
        return places;
    for (auto it = slips_.cbegin() + firstOf_.value(number); it != slips_.cend(); ++it) {
        if (it->number == number)
            places.push_back(it->span);
    }
    return places;
}

QString SlipPlaces::earlierFile(const QString& number) const {
    if (number.isEmpty() || read_.isEmpty())
        return QString();
    return read_.value(number);
}

} // namespace dataimport
