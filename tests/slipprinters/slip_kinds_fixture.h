#pragma once

// Slips of the kinds this edition does not enable, built at function level through the slip model's item
// positions (every kind enabled for the test), printed on the recording printer: straight from the buffer
// through the print job, as the slip window prints, or by the slip printer itself with the own slip number,
// the master codes and the billing date. What reaches the paper is compared cell by cell. The scaffold at the
// end (SlipPrinterTest) is what the test of every slip printer stands on.

#include "common/file_access.h"
#include "common/kanri.h"
#include "common/master_records.h"
#include "common/state.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "printing/grid_printer.h"
#include "printing/printing_state.h"
#include "slipprinters/print_job.h"
#include "slipprinters/slip_printers.h"
#include "support/print_fixture.h"
#include "support/test_support.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

namespace slipkinds {

using slipmodel::Head1;
using slipmodel::Head2;
using slipmodel::Meisai;
using slipmodel::SlipBuffer;

// A text placed from a column: its characters take one cell per byte, blanks print nothing.
struct Text {
    double column;
    double line;
    QString text;
};

// A text right-aligned so that its last character stands in the last of width cells from the column: the
// printed digits of a padded number (blanks for decimal cells whose zeros were dropped).
inline Text right(double column, int width, double line, const QString& text) {
    return {column + width - platform::text::lenB(text), line, text};
}

// One character in one cell.
struct Cell {
    double column;
    double line;
    QString ch;
    bool operator==(const Cell&) const = default;
};

inline QList<Cell> cellsOf(const QList<Text>& texts) {
    QList<Cell> cells;
    for (const Text& text : texts) {
        int cell = 0;
        for (const QChar c : text.text) {
            if (c != QLatin1Char(' '))
                cells.append({std::nearbyint((text.column + cell) * 1000.0) / 1000.0, text.line, QString(c)});
            cell += platform::text::lenB(QString(c));
        }
    }
    return cells;
}

inline QList<Cell> sorted(QList<Cell> cells) {
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.line != b.line ? a.line < b.line : a.column != b.column ? a.column < b.column : a.ch < b.ch;
    });
    return cells;
}

inline QString describe(const QList<Cell>& cells) {
    QStringList parts;
    for (const Cell& c : cells)
        parts.append(QStringLiteral("%1@%2,%3").arg(c.ch).arg(c.column).arg(c.line));
    return parts.join(QLatin1Char(' '));
}

// The cells of two pages that differ, both ways, or the empty text.
inline QString difference(const QList<Cell>& actual, const QList<Cell>& expected) {
    QList<Cell> extra = actual;
    QList<Cell> missing;
    for (const Cell& c : expected) {
        const qsizetype i = extra.indexOf(c);
        if (i < 0)
            missing.append(c);
        else
            extra.removeAt(i);
    }
    if (extra.isEmpty() && missing.isEmpty())
        return QString();
    return QStringLiteral("printed but not expected: %1\nexpected but not printed: %2")
        .arg(describe(sorted(extra)), describe(sorted(missing)));
}

// The cells of every visible character of the finished jobs (overprinted marks included).
inline QList<Cell> printedCells(const platform::printer::RecordingPrinter& printer) {
    QList<Cell> cells;
    for (const auto& text : printer.gridTexts()) {
        if (text.text != QLatin1String(" "))
            cells.append({text.column, text.line, text.text});
    }
    return cells;
}

// Only the cells on the given lines.
inline QList<Cell> onLines(const QList<Cell>& cells, const QList<double>& lines) {
    QList<Cell> result;
    for (const Cell& cell : cells) {
        if (lines.contains(cell.line))
            result.append(cell);
    }
    return result;
}

// Every slip kind enabled with its standard items and item positions; every print item of every print form
// type switched on, no offsets; a print setting on the built-in PDF printer for every type, large enough for
// every form; three-character partner names; strike style "=" so that struck values show as marks.
inline void setUpAllKinds() {
    slipmodel::resetState();
    common::resetState();
    slipmodel::state().EditionKinds.fill(true);
    slipmodel::Fnc_InitDenpyouKind();
    if (!slipmodel::Fnc_SetStdItemInfo() || !slipmodel::Fnc_SetDenpyouDataPos() || !slipmodel::Fnc_SetItemStartPos())
        QFAIL("slip model set-up failed");
    printing::resetState();
    printing::PrintPositionTables& t = printing::state().Positions;
    for (int p = 0; p <= 10; ++p) {
        for (int type = 0; type <= 16; ++type) {
            for (int i = 0; i <= 100; ++i)
                t.DPrintOk(p, type, i) = -1;
        }
    }
    for (int type = 0; type <= 16; ++type) {
        printfixture::setPrintSetting(0, type, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 10.0f, 12.0f,
                                      7.0f);
        printfixture::setPartnerNames(0, type,
                                      {QStringLiteral("名前一"), QStringLiteral("ﾅﾏｴ2"), QStringLiteral("名前3"),
                                       QStringLiteral("ﾅﾏｴ4"), QStringLiteral("名前5"), QStringLiteral("ﾅﾏｴ6"),
                                       QStringLiteral("名前7")});
        slipmodel::state().DenpyouPrintInfo(0, type).JisyaNoPosition = 0;
    }
    slipmodel::DataLayOutHeader& header = slipmodel::state().LayOutHeader;
    header.TorihikisakiPriority = 0;
    header.CancelLineStyle = 2; // strike style 3: "=" over the struck value
    header.ZeroPrintMode = 0;
    header.PrintZeroPriceOn = -1;
}

// The columns first to last.
inline QList<int> columnRange(int first, int last) {
    QList<int> list;
    for (int j = first; j <= last; ++j)
        list.append(j);
    return list;
}

// The cancellation columns of a slip kind: those of One (a corrected line) and of All (a line corrected to 0).
inline void setCancelColumns(int kind, const QList<int>& one, const QList<int>& all) {
    for (int j = 0; j <= 20; ++j) {
        slipmodel::state().CancelLineTableOne(kind, j) = one.contains(j);
        slipmodel::state().CancelLineTableAll(kind, j) = all.contains(j);
    }
}

// The customer master with one record holding the code, and the goods master with one record per code, in
// files of a temporary folder opened where the masters' readers look for them; closed again when it goes.
class Masters {
public:
    Masters(const QString& customerCode, const QStringList& goodsCodes) {
        common::TokuiRecord customer = common::Fnc_ClearTokuiRecord();
        customer.TokuiCode = customerCode;
        testsupport::writeBytes(path("TOKUI.VKT"), customer.encode());
        QByteArray goods;
        for (const QString& code : goodsCodes) {
            common::GoodsRecord record = common::Fnc_ClearGoodsRecord();
            record.GoodsCode = code;
            goods += record.encode();
        }
        testsupport::writeBytes(path("SYOHIN.VKT"), goods);
        const QByteArray ex = common::Fnc_ClearMasterExRecord().encode().repeated(std::max<int>(1, goodsCodes.size()));
        for (const char* name : {"TOKUI2.VKT", "TOKUI3.VKT", "TOKUI4.VKT", "SYOHIN2.VKT"})
            testsupport::writeBytes(path(name), ex);
        open("TOKUI.VKT", common::TokuiSlot, common::TokuiRecord::DiskSize);
        open("TOKUI2.VKT", common::Tokui2Slot, common::MasterExRecord::DiskSize);
        open("TOKUI3.VKT", common::Tokui3Slot, common::MasterExRecord::DiskSize);
        open("TOKUI4.VKT", common::Tokui4Slot, common::MasterExRecord::DiskSize);
        open("SYOHIN.VKT", common::GoodsSlot, common::GoodsRecord::DiskSize);
        open("SYOHIN2.VKT", common::Goods2Slot, common::MasterExRecord::DiskSize);
    }
    ~Masters() {
        for (int slot : opened_) {
            qint16 err = 0;
            common::Fnc_CloseFile(common::state().FileNoTable[slot], err);
        }
    }
    Masters(const Masters&) = delete;
    Masters& operator=(const Masters&) = delete;

private:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    void open(const char* name, int slot, int recordLength) {
        qint16 no = 0;
        qint16 err = 0;
        QVERIFY(common::Fnc_OpenRandomFile(path(name), no, true, common::AccessRead, common::LockShared, recordLength,
                                           err));
        common::state().FileNoTable[slot] = no;
        opened_.append(slot);
    }

    QTemporaryDir dir_;
    QList<int> opened_;
};

// A change to the fixed slip or to the settings, made before the slip prints.
using SlipEdit = std::function<void(SlipBuffer&)>;

} // namespace slipkinds

Q_DECLARE_METATYPE(slipkinds::SlipEdit)
Q_DECLARE_METATYPE(QList<slipkinds::Text>)

namespace slipkinds {

// "=" over each character cell of a printed value.
inline Text struck(const Text& value) {
    return {value.column, value.line, QString(platform::text::lenB(value.text.trimmed()), QLatin1Char('='))};
}

// Sets a detail text of line n.
inline SlipEdit detailText(int line, int item, int box, const QString& text) {
    return [=](SlipBuffer& s) { printfixture::setText(s, Meisai, line, item, box, text); };
}

inline SlipEdit both(const SlipEdit& a, const SlipEdit& b) {
    return [=](SlipBuffer& s) {
        a(s);
        b(s);
    };
}

// A change of the settings alone.
inline SlipEdit settings(const std::function<void()>& change) {
    return [=](SlipBuffer&) { change(); };
}

// The slip printer of the slip's type run on the slip with the print job's grid, strike style and form type, as
// the print job sets them, with the own slip number, the master codes and the billing date; whether it printed.
inline bool runSlipPrinter(const SlipBuffer& slip) {
    const qint32 type = slip.Head.PrintDenpyou;
    printing::PrintingState& job = printing::state();
    job.PrnWPitchDenom = 10.0f;
    job.PrnHPitchDenom = 6.0f;
    job.PrnStrikeStyle = qint16(slipmodel::state().LayOutHeader.CancelLineStyle + 1);
    job.PrnPrintDenpyou = type;
    const slipprinters::SlipPrinter slipPrinter = slipprinters::slipPrinterOfType(type);
    return slipPrinter && slipPrinter(slipprinters::slipSourceOf(slip), qint16(type), false, -1);
}

// Prints the slip on the recording printer and returns its cells. Straight from the buffer (direct) it takes
// the slip window's three calls; otherwise the slip printer of its type runs on the print job's copies with
// the own slip number, the master codes and the billing date.
inline QList<Cell> printSlip(platform::printer::RecordingPrinter& printer, const SlipBuffer& slip, bool direct) {
    printer.clearRecord();
    qint16 code = 0;
    const qint32 type = slip.Head.PrintDenpyou;
    if (!slipprinters::Fnc_SetDenpyouPrinter(type, 0, code, -1))
        return {};
    if (direct) {
        slipprinters::Fnc_PrintDenpyouData(slip);
    } else {
        if (!runSlipPrinter(slip))
            QTest::qFail("the slip printer stopped", __FILE__, __LINE__);
        printing::Fnc_PrintNewPage();
    }
    slipprinters::Fnc_PrintEnd();
    return printedCells(printer);
}

// Prints the slip and compares what reached the paper, on the given lines (none: the whole page), with the
// expected texts: one job of one page.
inline void comparePrint(platform::printer::RecordingPrinter& printer, const SlipBuffer& slip, bool direct,
                         const QList<double>& lines, const QList<Text>& expected) {
    QList<Cell> printed = printSlip(printer, slip, direct);
    QCOMPARE(printer.finishedJobs().size(), 1);
    QCOMPARE(printer.finishedJobs().first().pages.size(), 1);
    if (!lines.isEmpty())
        printed = onLines(printed, lines);
    const QString diff = difference(printed, cellsOf(expected));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// The columns of a table of printed slips: straight from the buffer or not, the change made to the fixed slip,
// the lines compared (none: the whole page) and the texts expected on them.
inline void addPrintColumns() {
    QTest::addColumn<bool>("direct");
    QTest::addColumn<SlipEdit>("edit");
    QTest::addColumn<QList<double>>("lines");
    QTest::addColumn<QList<Text>>("expected");
}

// What the tests of the slip printers share: the print settings set up (every kind, unless a test names its own
// set-up) and a fresh recording printer before each test function, no printer and a clean program state after
// the last.
class SlipPrinterTest : public QObject {
protected:
    void startPrinting(const std::function<void()>& setUp = setUpAllKinds) {
        setUp();
        auto printer = std::make_unique<platform::printer::RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    static void finishPrinting() {
        platform::printer::setPrinterObject(nullptr);
        slipmodel::resetState();
        printing::resetState();
    }

    // The current row of a table with the columns of addPrintColumns: the fixed slip changed by the row,
    // printed, and compared on the row's lines.
    void printRow(SlipBuffer slip) {
        QFETCH(bool, direct);
        QFETCH(SlipEdit, edit);
        QFETCH(QList<double>, lines);
        QFETCH(QList<Text>, expected);
        edit(slip);
        comparePrint(*printer_, slip, direct, lines, expected);
    }

    platform::printer::RecordingPrinter* printer_ = nullptr;
};

} // namespace slipkinds
