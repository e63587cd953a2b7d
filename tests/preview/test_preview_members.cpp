// Every print image drawer against the slip printer of its form: a slip record with every item of its kind
// filled draws in data mode the characters that paper prints, on the same lines, each within the 0.2 or 0.3
// column by which some of the image's amount columns lie right of paper. Sample mode draws every row's sample.

#include "preview/image_drawers.h"
#include "preview/preview_fixture.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/item_positions.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using platform::printer::RecordingPrinter;
using previewtest::Cell;
using slipmodel::SlipBuffer;

Q_DECLARE_METATYPE(QList<previewtest::Cell>)

namespace {

const slipmodel::ItemDefinitionList& listOf(qint32 kind, slipmodel::HeadKind block) {
    slipmodel::SlipModelState& s = slipmodel::state();
    return block == slipmodel::Head1    ? s.Head1ItemLists[kind]
           : block == slipmodel::Meisai ? s.MeisaiItemLists[kind]
                                        : s.Head2ItemLists[kind];
}

// A text of the item's box that tells block, item, box and line apart and fits the item's bytes.
QString textOf(slipmodel::HeadKind block, int item, int box, int line, int width) {
    const QChar mark = block == slipmodel::Head1 ? u'H' : block == slipmodel::Meisai ? u'M' : u'F';
    QString text = QStringLiteral("%1%2%3%4").arg(mark).arg(item).arg(QChar(u'a' + box)).arg(line);
    return text.left(width);
}

// Every item of the slip's kind filled: texts by their place, amounts by item and line, corrected values (text
// items titled "訂正...") 3 on the first line and 0 on the second, dates valid.
SlipBuffer fullSlip(qint32 type) {
    SlipBuffer slip = printfixture::blankSlip(qint16(type));
    const qint32 kind = slip.Head.DenpyouKind;
    const int lines = slip.Meisai.ubound() + 1;
    for (slipmodel::HeadKind block : {slipmodel::Head1, slipmodel::Meisai, slipmodel::Head2}) {
        const slipmodel::ItemDefinitionList& list = listOf(kind, block);
        for (int item = 0; item < list.Count; ++item) {
            const slipmodel::ItemDefinition& def = list.Items[item];
            const int boxes = std::max<int>(1, def.BoxCount);
            for (int line = 0; line < (block == slipmodel::Meisai ? lines : 1); ++line) {
                for (int box = 0; box < boxes; ++box) {
                    if (slipmodel::Fnc_GetItemStartPos(type, block, qint16(item), qint16(box)) < 0)
                        continue;
                    try {
                        if (slipmodel::Fnc_IsNumericInputKind(def.InputKind)) {
                            if (box == 0)
                                printfixture::setAmount(slip, block, line, item,
                                                        QString::number((item + 1) * 7 + line));
                        } else if (def.ItemTitle.startsWith(QStringLiteral("訂正"))) {
                            if (line < 2)
                                printfixture::setText(slip, block, line, item, box, line == 0 ? u"3"_qs : u"0"_qs);
                        } else {
                            printfixture::setText(slip, block, line, item, box,
                                                  textOf(block, item, box, line, def.ByteWidth));
                        }
                    } catch (const std::exception&) {
                        // An item kept outside the packed area (codes, dates, the number with check digit).
                    }
                }
            }
        }
    }
    for (int d = 0; d <= 4; ++d)
        slip.Head.DenpyouDate[d] = QStringLiteral("2014022%1").arg(d + 1);
    slip.Head.Type4Date = QStringLiteral("20250115");
    slip.Head.CheckDigitNo = slipmodel::fixedString(QStringLiteral("1234567"), 11);
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);
    slip.Head.MeisaiCount = lines;
    return slip;
}

QString describe(const QList<Cell>& cells) {
    QStringList parts;
    for (const Cell& c : cells)
        parts.append(QStringLiteral("%1@%2,%3").arg(c.ch).arg(c.column).arg(c.line));
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestPreviewMembers : public QObject {
    Q_OBJECT

    RecordingPrinter* printer_ = nullptr;

private slots:
    void init() {
        slipkinds::setUpAllKinds();
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
        slipkinds::setCancelColumns(0, slipkinds::columnRange(0, 20), slipkinds::columnRange(0, 20));
        for (int kind = 1; kind <= 8; ++kind)
            slipkinds::setCancelColumns(kind, slipkinds::columnRange(0, 20), slipkinds::columnRange(0, 20));
    }
    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    // What the image draws beyond paper, as the image's own layouts have it: a corrected quantity of 0 drawn as
    // its 0 digit (forms 2 and 6 from "0.0", form 7 from "00") while ZeroPrintMode 0 keeps corrected zeros, and
    // the texts that the image strikes by their cancellation columns where paper leaves them (form 7: the second
    // boxes of the goods code and name; form 9: the goods code). The second line of the slip is corrected to 0.
    void dataModeMatchesPaper_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dateStyle");
        QTest::addColumn<int>("zeroPrintMode");
        QTest::addColumn<QList<Cell>>("imageOnly");
        const auto marks = [](double from, int count, double line) {
            QList<Cell> cells;
            for (int k = 0; k < count; ++k)
                cells.append({from + k, line, QStringLiteral("=")});
            return cells;
        };
        for (int type = 0; type <= 15; ++type) {
            QList<Cell> always;
            QList<Cell> keptZeros;
            if (type == 2 || type == 6)
                keptZeros = {{44.3, 10.7, QStringLiteral("0")}, {44.3, 10.7, QStringLiteral("=")}};
            if (type == 7) {
                always = marks(10, 4, 13.2) + marks(34.5, 4, 13.2);
                keptZeros = {{62.3, 13.2, QStringLiteral("0")}, {62.3, 13.2, QStringLiteral("=")}};
            }
            if (type == 9)
                always = marks(10, 4, 14.2);
            QTest::addRow("type %d", type) << type << 0 << 0 << always + keptZeros;
            QTest::addRow("type %d, era letter, no corrected zeros", type) << type << 2 << 2 << always;
        }
    }
    void dataModeMatchesPaper() {
        QFETCH(int, type);
        QFETCH(int, dateStyle);
        QFETCH(int, zeroPrintMode);
        QFETCH(QList<Cell>, imageOnly);
        printing::state().Positions.DPrintYmdKind(0, type) = qint16(dateStyle);
        slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(zeroPrintMode);
        const SlipBuffer slip = fullSlip(type);
        QList<slipkinds::Cell> paper = slipkinds::printSlip(*printer_, slip, true);
        QVERIFY(!paper.isEmpty());
        QList<Cell> image = previewtest::draw(slip, type);
        QVERIFY(!image.isEmpty());
        // Each drawn character against a printed one on the same line, at most 0.4 column off (the image's amount
        // columns lie up to 0.3 column right of paper, form 15's footer and right-hand columns 0.4 column left).
        QList<Cell> unmatched;
        for (const Cell& c : image) {
            qsizetype found = -1;
            for (qsizetype i = 0; i < paper.size() && found < 0; ++i) {
                const double shift = c.column - paper[i].column;
                if (paper[i].ch == c.ch && qAbs(paper[i].line - c.line) < 1e-6 && qAbs(shift) < 0.4 + 1e-6)
                    found = i;
            }
            if (found < 0)
                unmatched.append(c);
            else
                paper.removeAt(found);
        }
        QList<Cell> notDrawn;
        for (const slipkinds::Cell& c : paper)
            notDrawn.append({c.column, c.line, c.ch});
        QVERIFY2(previewtest::sorted(unmatched) == previewtest::sorted(imageOnly) && notDrawn.isEmpty(),
                 qPrintable(QStringLiteral("drawn, not printed: %1\nprinted, not drawn: %2")
                                .arg(describe(unmatched), describe(notDrawn))));
    }

    // Sample mode of the department-store form: the partner samples whatever the partner source, the columns that
    // CancelLineTableOne ticks struck on every line with the samples as old texts, the three footer totals struck,
    // the dates as "99" (the era-letter style "H99" one column left), the title of the form.
    void deptStoreSamples_data() {
        QTest::addColumn<int>("dateStyle");
        QTest::addColumn<QList<Cell>>("dateCells");
        QTest::newRow("two-digit year") << 0 << QList<Cell>{{15, 25.2, u"9"_qs}, {16, 25.2, u"9"_qs}};
        QTest::newRow("era letter") << 2 << QList<Cell>{{14, 25.2, u"H"_qs}, {15, 25.2, u"9"_qs}, {16, 25.2, u"9"_qs}};
    }
    void deptStoreSamples() {
        QFETCH(int, dateStyle);
        QFETCH(QList<Cell>, dateCells);
        slipkinds::setCancelColumns(0, {4, 6, 10, 15}, {});
        slipmodel::state().LayOutHeader.TorihikisakiPriority = 2;
        printing::state().Positions.DPrintYmdKind(0, 0) = qint16(dateStyle);
        const QList<Cell> drawn = previewtest::draw(printfixture::blankSlip(0), 0, false);
        // The characters of a line between two columns, left to right, the overprinted marks after the value.
        const auto text = [&](double line, double from, double to) {
            QString value;
            QString marks;
            for (const Cell& c : previewtest::sorted(previewtest::onLine(drawn, line))) {
                if (c.column >= from - 1e-6 && c.column < to - 1e-6)
                    (c.ch == u"="_qs ? marks : value) += c.ch;
            }
            return value + marks;
        };
        QCOMPARE(text(1.8, 68, 100), u"*---取引先名(1)---*"_qs);
        for (int n = 0; n < 5; ++n) {
            const double a = 10.7 + 2 * n;
            const double b = 11.7 + 2 * n;
            QCOMPARE(text(a + 0.5, 8.5, 14), u"99999====="_qs);  // order quantity, col 4
            QCOMPARE(text(b, 40.3, 47), u"999999======"_qs);     // delivered quantity, col 6
            QCOMPARE(text(b, 47.3, 56), u"99999999"_qs);         // unit cost, not ticked
            QCOMPARE(text(b, 56.3, 65), u"99999999========"_qs); // cost amount, col 10
            QCOMPARE(text(b, 74.3, 83), u"99999999========"_qs); // selling amount, col 15
            QCOMPARE(text(a, 40.3, 47), u"999999"_qs);           // corrected quantity, col 5
        }
        QCOMPARE(text(21.7, 40.3, 47), u"999999======"_qs);
        QCOMPARE(text(21.7, 55.3, 65), u"999999999========="_qs);
        QCOMPARE(text(21.7, 73.3, 83), u"999999999========="_qs);
        QList<Cell> year;
        for (const Cell& c : previewtest::onLine(drawn, 25.2)) {
            if (c.column < 18)
                year.append(c);
        }
        QCOMPARE(previewtest::sorted(year), previewtest::sorted(dateCells));
        QCOMPARE(text(28.2, 10, 40), u"仕入伝票買取5行"_qs);
    }
};

QTEST_MAIN(TestPreviewMembers)
#include "test_preview_members.moc"
