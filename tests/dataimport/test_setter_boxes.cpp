// The values of fixed-length records, of CSV lines (both through the layout's record source) and the fixed values of
// every slip kind, written as the slip builder writes them: each item's value lands in the box the kind's map gives it
// and nowhere else, and the box's leave-field processing gets the box's array number (kind
// 8 writes its header and footer into kind 7's arrays, numbered 7, and its detail lines into its own, numbered 8).
#include "datafiles/item_box_map.h"
#include "import_fixture.h"
#include "support/test_support.h"

#include <QtTest>
#include <utility>

using namespace importtest;
using namespace Qt::StringLiterals;
using datafiles::ItemBlock;

namespace {

// The three ways a value reaches a slip.
enum Road { FixedLength, Csv, FixedValue };

constexpr platform::ui::ColorNumber kUntouched = 0x00123456u;
const QString kValue = u"4711"_s;

// Every box of the kind's three arrays with its name, "array(index)".
QList<std::pair<QString, platform::ui::TextBox*>> boxesOfKind(int kind) {
    QList<std::pair<QString, platform::ui::TextBox*>> out;
    for (const ItemBlock block : {ItemBlock::Head1, ItemBlock::Meisai, ItemBlock::Head2}) {
        platform::ui::ControlArray<platform::ui::TextBox>& boxes =
            dataimport::SlipBoxes(slipwindow::form1()).boxes(kind, block);
        for (int i = 0; i < boxes.count(); ++i)
            out.append({boxes(i).name() + u'(' + QString::number(i) + u')', &boxes(i)});
    }
    return out;
}

// The boxes whose text shows the value (formatted as a number or not).
QStringList boxesHoldingTheValue(int kind) {
    QStringList out;
    for (const auto& [name, box] : boxesOfKind(kind)) {
        if (QString(box->text()).remove(u',').remove(u' ').startsWith(kValue))
            out << name;
    }
    return out;
}

platform::ui::TextBox* boxNamed(int kind, const QString& wanted) {
    for (const auto& [name, box] : boxesOfKind(kind)) {
        if (name == wanted)
            return box;
    }
    return nullptr;
}

} // namespace

class TestSetterBoxes : public QObject {
    Q_OBJECT

    fieldtest::SlipWindow* window_ = nullptr;

private slots:
    void cleanup() {
        delete window_;
        window_ = nullptr;
    }

    void valueReachesItsBox_data() {
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("kindSevenOn");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("arrayNumber");
        struct Row {
            const char* name;
            int kind;
            bool kindSevenOn;
            int item, line;
            const char* box;
            int arrayNumber;
        };
        const Row rows[] = {
            {"kind 8 header, first item", 8, false, 1, 0, "Txt_Head1_7(1)", 7},
            {"kind 8 header, last item", 8, false, 17, 0, "Txt_Head1_7(17)", 7},
            {"kind 8 header, kind 7 on", 8, true, 5, 0, "Txt_Head1_7(5)", 7},
            {"kind 8 detail, line 1", 8, false, 18, 1, "Txt_MeisaiData8(1)", 8},
            {"kind 8 detail, line 8", 8, false, 35, 8, "Txt_MeisaiData8(151)", 8},
            {"kind 8 detail, kind 7 on", 8, true, 26, 3, "Txt_MeisaiData8(47)", 8},
            {"kind 8 footer, first item", 8, false, 36, 0, "Txt_Head2_7(0)", 7},
            {"kind 8 footer, kind 7 on", 8, true, 48, 0, "Txt_Head2_7(12)", 7},
            {"kind 7 header", 7, true, 17, 0, "Txt_Head1_7(17)", 7},
            {"kind 7 detail, line 2", 7, true, 29, 2, "Txt_MeisaiData7(25)", 7},
            {"kind 7 footer", 7, true, 42, 0, "Txt_Head2_7(12)", 7},
            {"kind 0 header item 24", 0, false, 24, 0, "Txt_Head1_0(25)", 0},
            {"kind 0 footer item 59", 0, false, 59, 0, "Txt_Head2_0(8)", 0},
            {"kind 1 footer item 58", 1, false, 58, 0, "Txt_Head2_1(16)", 1},
            {"kind 2 header item 13", 2, false, 13, 0, "Txt_Head1_2(9)", 2},
            {"kind 3 detail item 19, line 2", 3, false, 19, 2, "Txt_MeisaiData3(20)", 3},
            {"kind 4 header item 15", 4, false, 15, 0, "Txt_Head1_4(12)", 4},
            {"kind 5 detail item 26, line 6", 5, false, 26, 6, "Txt_MeisaiData5(71)", 5},
            {"kind 6 header item 2", 6, false, 2, 0, "Txt_Head1_6(0)", 6},
        };
        const std::pair<Road, const char*> roads[] = {
            {FixedLength, "fixed-length"}, {Csv, "CSV"}, {FixedValue, "fixed value"}};
        for (const auto& [road, roadName] : roads) {
            for (const Row& r : rows) {
                QTest::addRow("%s, %s", roadName, r.name) << int(road) << r.kind << r.kindSevenOn << r.item << r.line
                                                          << QString::fromLatin1(r.box) << r.arrayNumber;
            }
        }
    }
    void valueReachesItsBox() {
        QFETCH(int, road);
        QFETCH(int, kind);
        QFETCH(bool, kindSevenOn);
        QFETCH(int, item);
        QFETCH(int, line);
        QFETCH(QString, box);
        QFETCH(int, arrayNumber);
        window_ = new fieldtest::SlipWindow;
        if (kindSevenOn && kind != 7)
            window_->start({7, kind}, kind);
        else
            window_->start({kind}, kind);
        slipmodel::state().LayOutHeader.LayOutStyle = 0;
        slipmodel::state().LayOutHeader.DataFileKind = road == FixedLength ? 1 : 0;
        slipmodel::state().DispPrintDenpyou = kind == 0 ? 0 : kind + 6;

        platform::ui::TextBox* target = boxNamed(kind, box);
        QVERIFY2(target, qPrintable(box));
        target->setBackColor(kUntouched);

        slipmodel::DataLayOutItemList& list = layOutList(kind);
        QByteArray record = kValue.toLatin1();
        if (road == Csv) {
            const int columns = list.Items.ubound() + 1;
            QStringList fields = fieldsWith(columns, {});
            fields[list.Items[item].ColumnNo] = kValue;
            record = csvLine(fields);
        } else if (road == FixedValue) {
            list.Items[item].FixValue = kValue;
        } else {
            for (int i = 0; i <= list.Items.ubound(); ++i)
                list.Items[i].StartPos = 0;
            list.Items[item].StartPos = 1;
            list.Items[item].Length = qint16(kValue.size());
        }
        const ItemBlock block = datafiles::itemBoxOf(kind, item).block;
        QVERIFY(block != ItemBlock::None);
        if (road == FixedValue)
            QVERIFY(writeFixedValues(block, line, kind));
        else
            QVERIFY(writeRecord(block, record, block == ItemBlock::Meisai ? line : 0, kind));
        QCOMPARE(boxesHoldingTheValue(kind), QStringList{box});
        // The leave-field processing ran on the box exactly when the kind of its array number is on.
        QCOMPARE(target->backColor() != kUntouched, slipmodel::isDenpyouKindEnabled(arrayNumber));
    }
};

QTEST_GUILESS_MAIN(TestSetterBoxes)
#include "test_setter_boxes.moc"
