#pragma once

#include "dataimport/read/record_source.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// CSV lines as records: split at the commas outside quotes into the field array (csv_columns.h), written into the
// slip's boxes by the layout's columns. A line whose quote is never closed is told by its key as read with that quote
// taken for a plain character, and refuses its slip.
namespace dataimport {

// The setters of a CSV line of the layout in use (its fields split into ReadDataDimString), as the sources below
// write a line's fields into the slip. What the boxes did not keep of the values comes back with the result; so does
// a failure that stopped the setter (the rest of its block stays as it was, and the read refuses the slip).
// The header-1 items of the current slip kind; for slip kind 0 then the sub-type digit of the layout's print form type.
WriteResult Fnc_SetHeaderData(slipwindow::Form1& form);
// The footer items; in layout style 1 only when the kind's style-1 layout has a footer, the footer values written
// with the result.
WriteResult Fnc_SetFooterData(slipwindow::Form1& form);
// The detail items of line LngPara_LineNo (from 1); nothing for a line beyond the kind's lines per slip, nor for a
// line below 1.
WriteResult Fnc_SetMeisaiData(slipwindow::Form1& form, qint32 LngPara_LineNo);

class CsvSource : public RecordSource {
public:
    ~CsvSource() override;

    QString recordName(qint64 number) const override;
    bool isText(const QByteArray& record) const override;
    QString headerValue(const HeaderItem& item, const QByteArray& record) const override;
    QString slipNumber(const QByteArray& record, bool quoteOpen) const override;
    WriteResult writeDetail(slipwindow::Form1& form, const QByteArray& record, qint32 line) const override;
    WriteResult writeFooter(slipwindow::Form1& form, const QByteArray& record) const override;
    void endCount(bool fillFollows) override;
    void settle() override;

protected:
    // `countFields`: the fields the count splits a line with quotes up to (0: all).
    CsvSource(const slipmodel::DataLayOutHeader& header, qint32 style, qint32 countFields)
        : RecordSource(header, style)
        , countFields_(countFields) {}
    WriteResult writeHeader(slipwindow::Form1& form, const QByteArray& record) const override;
    QString cutFault(const QByteArray& record, const Record& found) const override;
    bool isBlank(const QByteArray& record) const override;
    qint32 skipped() const override;
    void countBegins() override { lastCounted_ = QByteArray(); }
    // Field `column` of the line. The count reads only that field; the fill splits the whole line into the field array
    // (`quoteOpen`: it ended inside quotes).
    QString fieldOf(const QByteArray& line, qint32 column, Pass pass, bool& quoteOpen);
    // Field `column` of the line as the count reads the slip number there; "" for a column beyond the line's fields.
    static QString numberField(const QByteArray& line, qint32 column);

private:
    const qint32 countFields_;
    QByteArray lastCounted_;  // the count's last line read
    QByteArray pendingSplit_; // the count's last line, not yet split into the field array
};

// Layout style 0: every line carries its slip's header, and a line whose slip key (the field of the slip number, or
// the first field) is not the line before's begins a slip.
class CsvKeySource final : public CsvSource {
public:
    explicit CsvKeySource(const slipmodel::DataLayOutHeader& header)
        : CsvSource(header, 0, 0) {}

    bool isTitleLine(const QByteArray& record) const override;
    Record classify(const QByteArray& record, Pass pass) override;
    WriteResult writeFixedValues(slipwindow::Form1& form) const override;

protected:
    void prepare(qint32 kind) override;
    QString countedNumberText(const QByteArray& record, const QString& key) const override;

private:
    qint32 keyColumn_ = 0;
    std::vector<QStringList> titles_; // the names of the columns, which a title line holds
};

// Layout style 1: the first field of a line is its record mark (header, detail, footer).
class CsvMarkSource final : public CsvSource {
public:
    explicit CsvMarkSource(const slipmodel::DataLayOutHeader& header)
        : CsvSource(header, 1, 1) {}

    Record classify(const QByteArray& record, Pass pass) override;
    QString passedOverNote() override;

protected:
    void prepare(qint32 kind) override;
    QString countedNumberText(const QByteArray& record, const QString& key) const override;
};

} // namespace dataimport
