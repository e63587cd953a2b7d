#pragma once

// The slip window as a read finds it (real window and field engine, standard data layouts), and small helpers
// to build data lines and look at the boxes of the E-format slip.

#include "datafiles/box_values.h"
#include "datafiles/record_bytes.h"
#include "datafiles/record_source.h"
#include "dataimport/layout_in_force.h"
#include "dataimport/read/fixed_values.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_builder_boxes.h"
#include "dataimport/read/slip_shelf.h"
#include "platform/text/cp932.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/std_layouts.h"
#include "slipwindow/fieldengine/slip_window.h"
#include "slipwindow/form1.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <utility>

namespace importtest {

// The layout of slip kind `kind` in the current layout style, as the data read uses it.
inline slipmodel::DataLayOutItemList& layOutList(int kind = 6) {
    slipmodel::SlipModelState& s = slipmodel::state();
    return s.DataLayOutItemLists(kind, s.LayOutHeader.LayOutStyle);
}

// The layout in force as a read of slip kind `kind` (the window's kind when -1) takes it.
inline datafiles::ReadLayout layoutOf(int kind = -1) {
    return dataimport::layoutInForce(kind < 0 ? slipmodel::state().NowDenpyouKind : kind);
}

// The record source of the layout in force for slip kind `kind` (the window's kind when -1), built without a window.
inline std::unique_ptr<datafiles::RecordSource> sourceOf(int kind = -1) {
    return datafiles::RecordSource::of(layoutOf(kind));
}

using datafilestest::recordOf;

// The values a record gives block `block` (detail items on line `line`), through the layout's record source, written
// into the window's boxes as the slip builder writes them.
inline dataimport::WriteResult writeRecord(datafiles::ItemBlock block, const QByteArray& bytes, qint32 line = 0,
                                           int kind = -1) {
    const std::unique_ptr<datafiles::RecordSource> source = sourceOf(kind);
    const datafiles::Record record = recordOf(*source, bytes);
    const dataimport::SlipBoxes boxes(slipwindow::form1());
    const datafiles::BlockValues values = source->values(record, block);
    return block == datafiles::ItemBlock::Meisai ? boxes.writeLine(source->kind(), line, values)
                                                 : boxes.write(source->kind(), line, values);
}

// The layout's fixed values of the header and the footer, or (block Meisai) of detail line `line`, written as the slip
// builder writes them.
inline dataimport::WriteResult writeFixedValues(datafiles::ItemBlock block = datafiles::ItemBlock::Head1,
                                                qint32 line = 0, int kind = -1) {
    const datafiles::ReadLayout layout = layoutOf(kind);
    const dataimport::SlipBoxes boxes(slipwindow::form1());
    return block == datafiles::ItemBlock::Meisai
               ? boxes.writeLine(layout.kind, line, dataimport::fixedDetailValues(layout))
               : boxes.write(layout.kind, 0, dataimport::fixedHeaderValues(layout));
}

// The window as a read finds it: a new E-format slip, the E format chosen in the slip-kind list as the start-up
// leaves it, a data layout of the E format's print form type, and the print positions of the items in a stored slip
// as the start-up makes them (the read tries each slip's numbers against the form).
inline slipwindow::Form1& startReadWindow(fieldtest::SlipWindow& window) {
    slipwindow::Form1& form = window.start();
    slipmodel::Fnc_SetItemStartPos();
    {
        const slipmodel::NoEventScope programSelects(slipmodel::NoEventScope::End::Lower);
        form.Cmb_DenpyouKind.setListIndex(0);
    }
    slipmodel::state().DispPrintDenpyou = 12;
    return form;
}

// The import driver's read as the window's read commands make it: the slips kept, their refusals said in one message.
// True when the read ran to its end; a failure that ended it goes on to the caller.
inline bool windowRead(slipwindow::Form1& form, const QStringList& files, bool print = false, bool listed = false) {
    dataimport::WindowReport report([&form](const QString& text) { form.showProgressText(text); });
    dataimport::KeptSlips slips;
    const dataimport::ReadOutcome outcome =
        dataimport::Fnc_ReadDataAndBuffSet(form, layoutOf(), files, listed, print, report, slips);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    return outcome.ended;
}

// Whether the process holds a data file (a file whose name ends in ".csv" or ".dat") of `folder` open.
inline bool dataFileHeldOpen(const QString& folder) {
    const QString fds = QStringLiteral("/proc/self/fd");
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds + u'/' + fd);
        if (target.startsWith(folder + u'/') &&
            (target.contains(QStringLiteral(".csv")) || target.contains(QStringLiteral(".dat"))))
            return true;
    }
    return false;
}

// CSV lines of given fields (tests/datafiles/record_bytes.h).
using recordbytes::csvLine;
using recordbytes::fieldsWith;
using recordbytes::numbered;
using recordbytes::numberedLine;
using recordbytes::recordInThrees;
using recordbytes::withMark;

// The texts of the E-format slip's header, detail and footer boxes, in that order.
inline QStringList allBoxTexts() {
    slipwindow::Form1& form = slipwindow::form1();
    QStringList out;
    for (const slipwindow::TextArray* a : {&form.Txt_Head1_6, &form.Txt_MeisaiData6, &form.Txt_Head2_6})
        for (int i = 0; i < a->count(); ++i)
            out << (*a)(i).text();
    return out;
}

inline QString head1(int box) {
    return slipwindow::form1().Txt_Head1_6(box).text();
}
inline QString head2(int box) {
    return slipwindow::form1().Txt_Head2_6(box).text();
}
// Box at offset `offset` of detail line `line` (from 1).
inline QString detail(int line, int offset) {
    return slipwindow::form1().Txt_MeisaiData6((line - 1) * 14 + offset).text();
}

// A fixed-length E-format file of layout style 1: header, detail and footer records told apart by their mark in
// bytes 1-2 (the standard marks "HD", "MD", "FD"). The header carries the slip number (bytes 3-9) and the
// customer (10-29) and, in its last bytes, the ordering store, which a longer header record keeps in its second
// part; a detail record the goods name (3-22), the quantity (23-26) and the unit price with two implied decimals
// (27-33); a footer record the first remark (3-22).
struct FixedLengthEFormat {
    int recordSizeKind = 3;
    int lineEndKind = 1;

    int otherSize() const {
        // Kind 5 reads text lines; its records are written 100 bytes long.
        static constexpr int sizes[] = {128, 256, 64, 128, 64, 100};
        return sizes[recordSizeKind];
    }
    int headerSize() const { return recordSizeKind == 3 || recordSizeKind == 4 ? 2 * otherSize() : otherSize(); }
    int storeStart() const { return headerSize() - 23; }

    // The layout header and the item positions; the window's slip kind must be the E format.
    void applyLayout() const {
        slipmodel::SlipModelState& s = slipmodel::state();
        s.LayOutHeader.DataFileKind = 1;
        s.LayOutHeader.LayOutStyle = 1;
        s.LayOutHeader.RecordSizeKind = qint16(recordSizeKind);
        s.LayOutHeader.LineEndKind = qint16(lineEndKind);
        s.DataLayOutItemLists(6, 1).FooterPresent = -1;
        slipmodel::DataLayOutItemList& list = s.DataLayOutItemLists(6, 1);
        const auto place = [&list](int item, int start, int length) {
            list.Items[item].StartPos = qint16(start);
            list.Items[item].Length = qint16(length);
        };
        place(0, 1, 2);              // the record mark
        place(18, 3, 7);             // slip number
        place(1, 10, 20);            // customer
        place(17, storeStart(), 20); // ordering store
        place(24, 3, 20);            // goods name
        place(26, 23, 4);            // quantity
        place(27, 27, 7);            // unit price
        place(33, 3, 20);            // remark
        for (int item : {26, 27})
            list.Items[item].NumericItem = -1;
        list.Items[27].ImpliedDecimal = -1;
        list.Items[27].Decimals = 2;
    }

    // One record of `size` bytes: the mark, then each (start, text) in Shift-JIS, blank-padded, and the separator.
    QByteArray record(int size, const char* mark, std::initializer_list<std::pair<int, QString>> fields) const {
        QByteArray r(size, ' ');
        r.replace(0, 2, QByteArray(mark));
        for (const auto& [start, text] : fields) {
            const QByteArray bytes = platform::text::toCp932(text);
            r.replace(start - 1, bytes.size(), bytes);
        }
        r.truncate(size);
        return r + (lineEndKind == 1 ? QByteArray("\r\n") : lineEndKind == 2 ? QByteArray("\n") : QByteArray());
    }
    QByteArray header(const QString& slipNo, const QString& customer, const QString& store) const {
        return record(headerSize(), "HD", {{3, slipNo}, {10, customer}, {storeStart(), store}});
    }
    // The unit price in hundredths: 12000 is 120.00.
    QByteArray detail(const QString& goods, int quantity, int priceHundredths) const {
        return record(otherSize(), "MD",
                      {{3, goods},
                       {23, QString::number(quantity).rightJustified(4, u'0')},
                       {27, QString::number(priceHundredths).rightJustified(7, u'0')}});
    }
    QByteArray footer(const QString& remark) const { return record(otherSize(), "FD", {{3, remark}}); }
};

} // namespace importtest
