#pragma once

#include "datafiles/record_source.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace dataimport {
class SlipBoxes;
}

// The header of a slip as its first record gives it: the slip's number as the data gives it (its box may cut it),
// and, where every line of a slip repeats the header, the values its later lines are compared with.
namespace dataimport {

class HeaderCheck {
public:
    explicit HeaderCheck(const datafiles::RecordSource& source)
        : source_(source) {}

    // A slip begins with `record`, the calculation at its count of writes `calcStart`: its header values and its
    // number as the data gives them. A value that cannot be read is the slip's fault (without its first line's
    // header the later lines could not be compared with it), in words that follow the record's name; "" otherwise.
    QString begin(const datafiles::Record& record, quint64 calcStart);
    // The slip's number as the data gives it, trimmed and with full-width forms as half-width; "" when none.
    const QString& number() const { return number_; }

    // A later line of the slip against its first line: a value that is not empty and is another value (not the same
    // one written otherwise) is said, naming both lines (`recordName`, `firstName`). Items the slip's calculation has
    // filled since the slip began (its totals) are the calculation's. Another slip number, or a comparison that
    // cannot be made, is the slip's fault (its lines may be two slips'), in words that follow the record's name.
    // A value the first line left blank and a later line gives is no other value but the slip's (`given`, to be
    // written into its box), and later lines are held against it.
    struct Compared {
        QString fault;
        QStringList said;
        std::vector<datafiles::ItemValue> given;
    };
    Compared compare(const SlipBoxes& boxes, const datafiles::Record& record, const QString& recordName,
                     const QString& firstName);

private:
    const datafiles::RecordSource& source_;
    std::vector<QString> first_; // the values of the header items every line repeats in the slip's first line
    QString number_;
    quint64 calcStart_ = 0;
};

} // namespace dataimport
