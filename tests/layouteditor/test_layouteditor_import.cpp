// The road from the editor to the data read: on the real slip window, the layout is edited through the menu
// (rows moved, a condition added, positions and a conversion typed), registered, saved to a layout file and read
// back; the import driver then reads a data file written for the edited layout into the slips' boxes where that
// layout puts them, while the standard layout puts the same file's values elsewhere.

#include "dataimport/import_fixture.h"
#include "dataimport/read/import_driver.h"
#include "editor_fixture.h"
#include "layouteditor/sfrm_datalayoutsub.h"
#include "layouteditor/sfrm_jyouken.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/cp932.h"
#include "program/commands.h"
#include "program/read_slip_pages.h"
#include "slipmodel/std_layouts_state.h"
#include "slipmodel/tables/std_layouts.h"
#include "slipwindow/fieldengine/slip_window.h"
#include "support/test_support.h"

#include <QtTest>

using namespace editortest;
using importtest::detail;
using importtest::head1;
using layouteditor::SFrm_DataLayOutSub;
using layouteditor::SFrm_Jyouken;
using namespace Qt::StringLiterals;

namespace {

// E-format items of the standard layout (each in the column of its own number in a CSV line).
constexpr int ItemOrderer = 13;    // 発注者, header-1 box 12
constexpr int ItemDelivery = 15;   // 納品区分, header-1 box 14
constexpr int ItemStoreCode = 16;  // 発注店コード, header-1 box 15
constexpr int ItemStoreName = 17;  // 発注店名, header-1 box 16
constexpr int ItemSlipNo = 18;     // 伝票番号, header-1 box 17
constexpr int ItemGoodsCode2 = 23; // 商品コード(2), detail offset 4
constexpr int ItemGoodsName = 24;  // 商品名, detail offset 5
constexpr int CsvFields = 42;

slipwindow::Form1& form() {
    return slipwindow::form1();
}

int comboIndexOf(const ui::ComboBox& box, int data) {
    for (int i = 0; i < box.listCount(); ++i) {
        if (box.itemData(i) == data)
            return i;
    }
    return -1;
}

// One slip line of the E format with the values of some items, placed by a column map (item -> column).
struct SlipLine {
    QString slipNo, delivery, orderer, storeCode, storeName, goodsCode2, goodsName, qty, price;
};

QString csvLine(const SlipLine& l, const QMap<int, int>& columnOf) {
    QStringList f(CsvFields);
    auto put = [&](int item, const QString& value) { f[columnOf.value(item, item)] = value; };
    put(0, l.slipNo.right(1));
    put(1, u"見本百貨店"_s);
    put(ItemOrderer, l.orderer);
    put(ItemDelivery, l.delivery);
    put(ItemStoreCode, l.storeCode);
    put(ItemStoreName, l.storeName);
    put(ItemSlipNo, l.slipNo);
    put(ItemGoodsCode2, l.goodsCode2);
    put(ItemGoodsName, l.goodsName);
    put(26, l.qty);
    put(27, l.price);
    return f.join(u',');
}

} // namespace

class TestLayOutEditorImport : public QObject {
    Q_OBJECT

    fieldtest::SlipWindow* window_ = nullptr;
    QTemporaryDir dir_;

    // The editor opened from the slip window's menu; `user` acts on it, `item` on the item editor it opens and
    // `condition` on the condition editor opened from there.
    static void editThroughMenu(const std::function<void(SFrm_DataLayOut&)>& user,
                                const std::function<void(SFrm_DataLayOutSub&)>& item = {},
                                const std::function<void(SFrm_Jyouken&)>& condition = {}) {
        bool shown = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& f) {
            if (auto* d = dynamic_cast<SFrm_DataLayOut*>(&f)) {
                shown = true;
                user(*d);
            } else if (auto* sub = dynamic_cast<SFrm_DataLayOutSub*>(&f); sub && item) {
                item(*sub);
            } else if (auto* j = dynamic_cast<SFrm_Jyouken*>(&f); j && condition) {
                condition(*j);
            }
        });
        form().MENU_PrintInfo(2).userClick();
        ui::app().setHeadlessModalHandler(nullptr);
        QVERIFY(shown);
    }

    // The layout registered in memory saved to a file, the standard layouts put back, and the file read again as
    // the read-setting commands do: what the read then follows comes from the file.
    void saveAndReadBack(const QString& name) {
        QString file = dir_.filePath(name);
        QVERIFY(layoutfiles::Fnc_SaveAllDataLayOutFile(file));
        const slipmodel::DataLayOutHeader saved = sm().LayOutHeader;
        slipmodel::setAllStdDataLayOuts();
        sm().LayOutHeader = slipmodel::DataLayOutHeader{};
        QVERIFY(layoutfiles::Fnc_ReadAllDataLayOutFile(file));
        QCOMPARE(sm().LayOutHeader.DataFileKind, saved.DataFileKind);
        QCOMPARE(sm().DispPrintDenpyou, qint32(12));
    }

    QString writeData(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        testsupport::writeBytes(path, bytes);
        return path;
    }

    // The file read through the window's data read, as the read commands and the batch run call it.
    static void readFile(const QString& path) {
        QStringList files{path};
        dataimport::WindowReport report;
        dataimport::KeptSlips slips;
        QVERIFY(dataimport::readDataFiles(form(), importtest::layoutOf(), files, false, false, report, slips).ended);
    }
    static void showSlip(int n) { QVERIFY(program::Fnc_SetReadDataTmpToDisp(form(), n)); }

    // Slip n of the read shown on the window: 伝票番号, 得意先, 発注者, 納品区分, 発注店コード, 発注店名, then 商品名
    // and 商品コード(2) of lines 1 and 2.
    static QStringList shown(int n) {
        if (n >= sm().ReadSlipCount)
            return {QStringLiteral("%1 slips read").arg(sm().ReadSlipCount)};
        showSlip(n);
        return {head1(ItemSlipNo - 1),
                head1(1),
                head1(ItemOrderer - 1),
                head1(ItemDelivery - 1),
                head1(ItemStoreCode - 1),
                head1(ItemStoreName - 1),
                detail(1, 5),
                detail(1, 4),
                detail(2, 5),
                detail(2, 4)};
    }

private slots:
    void init() {
        window_ = new fieldtest::SlipWindow;
        window_->start();
        // The window's commands and menus, as the program attaches them at start.
        program::commands();
        // The kind list shows the E format, as the start-up leaves it.
        {
            const slipmodel::NoEventScope programSelects(slipmodel::NoEventScope::End::Lower);
            form().Cmb_DenpyouKind.setListIndex(0);
        }
        layouteditor::resetState();
        SFrm_DataLayOut::setItemEditor({});
        SFrm_DataLayOut::setCancellationLineDialog({});
        platform::dialogs::clearShownMessages();
        // The program's own data read, as the program installs it at start.
        sm().DispPrintDenpyou = 12;
        sm().LayOutHeader.DataFileKind = 0;
        sm().LayOutHeader.LayOutStyle = 0;
        sm().LayOutHeader.DenpyouNoCheck = 0;
    }
    void cleanup() {
        delete window_;
        window_ = nullptr;
    }

    // CSV, header and detail on one line: 納品区分 gets a condition that names 発注者, then moves one row down (so
    // its condition must follow it to its new column); 商品名 moves one row up. A file written for that layout
    // reads into the boxes the edited layout names, and the standard layout reads the same file elsewhere.
    void csvFollowsTheEditedLayout() {
        editThroughMenu(
            [](SFrm_DataLayOut& d) {
                QVERIFY(d.Opt1(0).value());
                ui::ListView& list = d.LstV1(3);
                list.userClickItem(rowOfItem(list, ItemDelivery));
                d.Cmd_Edit(3).click();
                list.userClickItem(rowOfItem(list, ItemDelivery));
                d.Cmd_Down(3).click();
                list.userClickItem(rowOfItem(list, ItemGoodsName));
                d.Cmd_Up(3).click();
                QCOMPARE(rowOfItem(list, ItemDelivery), rowOfItem(list, ItemStoreCode) + 1);
                QCOMPARE(rowOfItem(list, ItemGoodsName) + 1, rowOfItem(list, ItemGoodsCode2));
                d.Cmd_Ret(0).click();
            },
            [](SFrm_DataLayOutSub& sub) {
                sub.Cmd_Add.click();
                QCOMPARE(sub.ListView1.itemCount(), 1);
                sub.Cmd_Ret(0).click();
            },
            [](SFrm_Jyouken& j) {
                j.Text1(0).setText(u"9,8"_s);
                const int target = comboIndexOf(j.Combo1(0), ItemOrderer);
                QVERIFY(target > 0);
                j.Combo1(0).userSelect(target);
                j.Text1(1).setText(u"直送担当"_s);
                j.Cmd_Ret(0).click();
            });
        const auto& items = sm().DataLayOutItemLists(6, 0).Items;
        // Without the check by slip number the data check (the slip key) keeps the first column.
        QVERIFY(items[0].UseFlag != 0);
        QCOMPARE(items[ItemDelivery].ColumnNo, qint16(16));
        QCOMPARE(items[ItemStoreCode].ColumnNo, qint16(15));
        QCOMPARE(items[ItemGoodsName].ColumnNo, qint16(23));
        QCOMPARE(items[ItemGoodsCode2].ColumnNo, qint16(24));
        saveAndReadBack(u"edited.DLF"_s);

        const QMap<int, int> edited{{ItemDelivery, 16}, {ItemStoreCode, 15}, {ItemGoodsName, 23}, {ItemGoodsCode2, 24}};
        const SlipLine a1{u"300001"_s, u"9"_s,          u"山田"_s, u"0101"_s, u"本店"_s,
                          u"567890"_s, u"ボールペン"_s, u"10"_s,   u"120"_s};
        const SlipLine a2{u"300001"_s, u"9"_s,      u"山田"_s, u"0101"_s, u"本店"_s,
                          u"567906"_s, u"ノート"_s, u"3"_s,    u"450"_s};
        const SlipLine b1{u"300002"_s, u"1"_s,        u"佐藤"_s, u"0202"_s, u"支店"_s,
                          u"111222"_s, u"消しゴム"_s, u"5"_s,    u"60"_s};
        const QString path =
            writeData(u"edited.csv"_s, platform::text::toCp932(csvLine(a1, edited) + u"\r\n"_s + csvLine(a2, edited) +
                                                               u"\r\n"_s + csvLine(b1, edited) + u"\r\n"_s));
        readFile(path);
        QCOMPARE(sm().ReadSlipCount, 2);
        // 発注者: the condition of 納品区分 matched "9" and wrote over the file's value; a value it does not name
        // empties its target.
        QCOMPARE(shown(0), (QStringList{u"300001"_s, u"見本百貨店"_s, u"直送担当"_s, u"9"_s, u"0101"_s, u"本店"_s,
                                        u"ボールペン"_s, u"567890"_s, u"ノート"_s, u"567906"_s}));
        QCOMPARE(detail(2, 9), u"1,350"_s);
        QCOMPARE(shown(1), (QStringList{u"300002"_s, u"見本百貨店"_s, QString(), u"1"_s, u"0202"_s, u"支店"_s,
                                        u"消しゴム"_s, u"111222"_s, QString(), QString()}));

        // The unedited layout reads the same file with the neighbours swapped and no condition.
        slipmodel::setAllStdDataLayOuts();
        readFile(path);
        QCOMPARE(shown(0), (QStringList{u"300001"_s, u"見本百貨店"_s, u"山田"_s, u"0101"_s, u"9"_s, u"本店"_s,
                                        u"567890"_s, u"ボールペン"_s, u"567906"_s, u"ノート"_s}));
    }

    // Fixed-length records of 128 bytes and a line end: every position is typed in the item editor (the standard
    // layout has none), and 発注店名 gets the conversion that puts its fixed value before the value. The records
    // read through the saved layout put the cut values, converted, into their boxes; the standard layout cuts
    // nothing from the same file.
    void fixedLengthFollowsTheEditedLayout() {
        struct Place {
            int item, start, length;
        };
        const QList<Place> places = {
            {0, 1, 6}, {ItemSlipNo, 1, 6}, {1, 7, 10}, {ItemStoreName, 17, 8}, {ItemGoodsName, 25, 10}};
        int edited = 0;
        editThroughMenu(
            [&](SFrm_DataLayOut& d) {
                d.Opt_File(1).userClick();
                d.Cmb_RecodeSize.userSelect(0);
                d.Cmb_CrLf.userSelect(1);
                ui::ListView& list = d.LstV1(3);
                for (const Place& p : places) {
                    list.userClickItem(rowOfItem(list, p.item));
                    d.Cmd_Edit(3).click();
                }
                d.Cmd_Ret(0).click();
            },
            [&](SFrm_DataLayOutSub& sub) {
                const Place& p = places[edited++];
                sub.Txt_State(0).setText(QString::number(p.start));
                sub.Txt_State(1).setText(QString::number(p.length));
                if (p.item == ItemStoreName) {
                    sub.Text1.setText(u"店:"_s);
                    sub.Cmb_GetStyle(0).userSelect(6);
                }
                sub.Cmd_Ret(0).click();
            });
        QCOMPARE(edited, places.size());
        QCOMPARE(sm().LayOutHeader.DataFileKind, 1);
        QCOMPARE(sm().LayOutHeader.RecordSizeKind, qint16(0));
        QCOMPARE(sm().LayOutHeader.LineEndKind, qint16(1));
        saveAndReadBack(u"fixed.DLF"_s);
        const slipmodel::DataLayOutItem& store = sm().DataLayOutItemLists(6, 0).Items[ItemStoreName];
        QCOMPARE(store.StartPos, qint16(17));
        QCOMPARE(store.Length, qint16(8));
        QCOMPARE(store.GetStyle[0], qint16(6));

        auto record = [](const char* key, const char* customer, const char* store, const char* goods) {
            const QByteArray r = QByteArray(key).leftJustified(6) + QByteArray(customer).leftJustified(10) +
                                 QByteArray(store).leftJustified(8) + QByteArray(goods).leftJustified(10);
            return r.leftJustified(128) + "\r\n";
        };
        const QString path = writeData(u"fixed.dat"_s, record("400001", "CUST-A", "HONTEN", "APPLE") +
                                                           record("400001", "CUST-A", "HONTEN", "PEAR") +
                                                           record("400002", "CUST-B", "SITEN", "PLUM"));
        readFile(path);
        QCOMPARE(sm().ReadSlipCount, 2);
        QCOMPARE(shown(0), (QStringList{u"400001"_s, u"CUST-A"_s, QString(), QString(), QString(), u"店:HONTEN"_s,
                                        u"APPLE"_s, QString(), u"PEAR"_s, QString()}));
        QCOMPARE(shown(1), (QStringList{u"400002"_s, u"CUST-B"_s, QString(), QString(), QString(), u"店:SITEN"_s,
                                        u"PLUM"_s, QString(), QString(), QString()}));

        // The standard layout keeps the file kind but positions no item: no value of the file reaches a box.
        slipmodel::setAllStdDataLayOuts();
        readFile(path);
        QCOMPARE(shown(0), QStringList(10));
    }
};

QTEST_MAIN(TestLayOutEditorImport)
#include "test_layouteditor_import.moc"
