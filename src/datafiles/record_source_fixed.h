#pragma once

#include "datafiles/record_items.h"
#include "datafiles/record_source.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

// Fixed-length records (or fixed-length text lines): each item cut from its byte positions (record_items.h), the
// record told by the mark the layout cuts from it, which in layout style 0 is the slip's key and in style 1 says
// whether the record is a header, a detail or a footer. A record is checked against its record size and line ends.
namespace datafiles {

class FixedSource final : public RecordSource {
public:
    explicit FixedSource(const ReadLayout& layout);

    void classify(Record& record, Pass pass) override;
    QString headerValue(const HeaderItem& item, const Record& record) const override;
    // The values of every item of the block's numbering (record_items.h): for the department store's header the
    // sub-type digit first, and its store codes (header items 1 to 4) not from the record.
    BlockValues values(const Record& record, ItemBlock block) const override;

protected:
    QString countedNumberText(const Record& record) const override;

private:
    // The fields a record of its role gives (its mark's, its key's, and its block's); null for a record of no mark.
    const std::vector<FieldBytes>* fieldsOf(Role role) const;
    // The first of the NUL bytes a record ends with, where they run over two of its fields or more: data not yet
    // written or lost, which no sender pads one field with; 0 otherwise.
    qint64 nulTailOf(const Record& record) const;
    // A text line (record size kind 5) longer than the last byte any record's fields read by the NUL bytes it begins
    // with (a NUL written after the line end before it): the record stands after them, shifted, and is read there so
    // that its own bytes tell its slip.
    void shiftPastLeadingNul(Record& record) const;
    // The last byte the fields read.
    static qint32 lastByte(const std::vector<FieldBytes>& fields);
    // What a text line (record size kind 5) holds after the last byte its fields read, from the first byte that is no
    // NUL or line-end byte: another record whose line end was lost; "" for none or blanks.
    QByteArray restOfLine(const Record& record, const std::vector<FieldBytes>& fields) const;
    // What the checks of the record's bounds need of it: the last byte the layout reads from a record of its kind, and
    // the items the NUL bytes it ends with blank.
    void measure(Record& record) const;

    // The layout's mark item (item 0 of the read's kind in the layout's style), which cuts each record's mark.
    slipmodel::DataLayOutItem markItem_;
    // The fields of a record that begins a slip (of layout style 0: every record), of a detail and of a footer.
    std::array<std::vector<FieldBytes>, 3> fields_;
};

} // namespace datafiles
