#pragma once

#include "dataimport/read/record_source.h"

#include <QByteArray>
#include <QString>

// Fixed-length records (or fixed-length text lines): each item cut from its byte positions (record_items.h), the
// record told by the mark the layout cuts from it, which in layout style 0 is the slip's key and in style 1 says
// whether the record is a header, a detail or a footer. A record is checked against its record size and line ends.
namespace dataimport {

class FixedSource final : public RecordSource {
public:
    FixedSource(const slipmodel::DataLayOutHeader& header, qint32 style)
        : RecordSource(header, style) {}

    QString recordName(qint64 number) const override;
    bool isText(const QByteArray& record) const override;
    Record classify(const QByteArray& record, Pass pass) override;
    QString passedOverNote() override;
    QString headerValue(const HeaderItem& item, const QByteArray& record) const override;
    WriteResult writeDetail(slipwindow::Form1& form, const QByteArray& record, qint32 line) const override;
    WriteResult writeFooter(slipwindow::Form1& form, const QByteArray& record) const override;

protected:
    void prepare(qint32 kind) override;
    WriteResult writeHeader(slipwindow::Form1& form, const QByteArray& record) const override;
    QString shapeFault(const QByteArray& record) const override;
    QString countedNumberText(const QByteArray& record, const QString& key) const override;
    bool isBlank(const QByteArray& record) const override;
    qint32 skipped() const override;
};

} // namespace dataimport
