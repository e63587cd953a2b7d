// The print system as the print settings dialog asks it: bins, papers, paper forms, unit conversions and the
// driver settings that the print system's destination options stand in for.

#include "platform/printer/paper_forms.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "printing/printer_setting.h"
#include "printing/printing_state.h"
#include "printing/registry_values.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace printing;
namespace pp = platform::printer;

namespace {

// Printer name used by every test. It is also the name that printerDriverKey builds its key from.
const QString kSlip = QStringLiteral("Slip Printer");

// Three bins with ids 1, 2 and 4 (there is no 3), and sizes in units where 127000 is 5 in (see
// units): A4 is 210000 by 297000, and the slip is 381000 by 127000, which is 15 by 5 in.
pp::PrinterInfo slipPrinter() {
    pp::PrinterInfo info;
    info.name = kSlip;
    info.port = QStringLiteral("usb://Quillory/Slip?serial=1");
    info.bins = {{1, QStringLiteral("Upper Tray"), QStringLiteral("Upper")},
                 {2, QStringLiteral("Lower Tray"), QStringLiteral("Lower")},
                 {4, QStringLiteral("Manual"), QStringLiteral("Manual")}};
    info.sizes = {
        {9, QStringLiteral("A4"), QStringLiteral("A4"), 210000, 297000, 0, 0, 210000, 297000},
        {300, QStringLiteral("Slip 15 x 5 in"), QStringLiteral("Slip15x5"), 381000, 127000, 0, 0, 381000, 127000}};
    // Largest sheet the printer takes, which is 15 by 22 in. maxExtentAndPort reads it back in
    // both of its units.
    info.maxWidth = 381000;
    info.maxHeight = 558800;
    info.webPage = QStringLiteral("http://print-server:631/printers/Slip%20Printer");
    return info;
}

// A form holding a single combo, so the combo fillers have a real control whose list, selection
// and onClick can be checked.
class Host : public platform::ui::Form {
public:
    Host()
        : Form(QStringLiteral("Host")) {}
    platform::ui::ComboBox Combo{this, QStringLiteral("Combo")};
};

} // namespace

class TestPrintingSpooler : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    // Points to the RecordingPrinter that init hands over to setPrinterObject. It is not owned
    // here and is valid only between init and cleanup.
    pp::RecordingPrinter* printer_ = nullptr;

    // The printer is added again under the same name with new options. The tests rely on this
    // replacing the one added in init.
    void setOptions(const QList<QPair<QString, QString>>& options) {
        pp::PrinterInfo info = slipPrinter();
        info.options = options;
        printer_->addPrinter(info);
    }

private slots:
    void init() {
        // The shared state is reset so values such as RegMultiStringValue and AutoPaperName start
        // unset for each test.
        printing::resetState();
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        // A fresh home for each test keeps user paper forms from leaking between tests. Without
        // it, the form added in paperNames would make the same add in forms fail as a duplicate.
        qputenv("QUILLORY_HOME", home_->path().toLocal8Bit());
        auto printer = std::make_unique<pp::RecordingPrinter>();
        printer->addPrinter(slipPrinter());
        printer_ = printer.get();
        pp::setPrinterObject(std::move(printer));
    }

    void cleanup() {
        // The printer object is dropped first, so printer_ would now dangle and is cleared.
        pp::setPrinterObject(nullptr);
        printer_ = nullptr;
    }

    // --- the registry value reader over destination options ---

    void registryKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        const QString tail = QStringLiteral("\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\");
        // Together the rows show what matters. The root and key names may be in any case, only
        // HKEY_LOCAL_MACHINE is accepted, and the key must end in the \DSDriver subkey of an
        // installed printer.
        QTest::newRow("as built") << printerDriverKey(kSlip) << true;
        QTest::newRow("root in small letters")
            << QStringLiteral("hkey_local_machine") + tail + kSlip + QStringLiteral("\\DSDriver") << true;
        QTest::newRow("key names in any case") << QStringLiteral("HKEY_LOCAL_MACHINE\\system\\currentcontrolset\\"
                                                                 "control\\print\\printers\\slip printer\\dsdriver")
                                               << true;
        QTest::newRow("another root") << QStringLiteral("HKEY_CURRENT_USER") + tail + kSlip +
                                             QStringLiteral("\\DSDriver")
                                      << false;
        QTest::newRow("unknown root") << QStringLiteral("HKEY_NOWHERE") + tail + kSlip + QStringLiteral("\\DSDriver")
                                      << false;
        QTest::newRow("no backslash") << QStringLiteral("HKEY_LOCAL_MACHINE") << false;
        QTest::newRow("printer not installed") << printerDriverKey(QStringLiteral("Gone")) << false;
        QTest::newRow("other subkey") << QStringLiteral("HKEY_LOCAL_MACHINE") + tail + kSlip << false;
    }
    void registryKeys() {
        QFETCH(QString, key);
        QFETCH(bool, found);
        // The option is stored as "PrintBinNames" but read as "printbinnames", so value names also
        // match in any case.
        setOptions({{QStringLiteral("PrintBinNames"), QStringLiteral("A,B")}});
        // The outputs start as "stale" and -5 so the test can tell they were written. On a failed
        // read the list comes back empty.
        QStringList list{QStringLiteral("stale")};
        qint32 lower = -5;
        qint32 upper = -5;
        QCOMPARE(Fnc_GetRegMultiString(key, QStringLiteral("printbinnames"), list, lower, upper), found);
        if (found) {
            QCOMPARE(list, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
            // The bounds are those of an array from 0 to count - 1. For "A,B" they are 0 and 1.
            QCOMPARE(lower, 0);
            QCOMPARE(upper, 1);
        } else {
            QVERIFY(list.isEmpty());
        }
    }

    void registryKinds() {
        const QString key = printerDriverKey(kSlip);
        setOptions({{QStringLiteral("Empty"), QString()},
                    {QStringLiteral("Text"), QStringLiteral("  トレイ 1  ")},
                    {QStringLiteral("Long"), QString(128, QChar(0x3042))}, // 256 bytes of Shift-JIS
                    {QStringLiteral("Number"), QStringLiteral("0xFFFFFFFF")},
                    {QStringLiteral("Quoted"), QStringLiteral("'Tray, upper',\"B\\\"\",C\\,D")}});
        qint16 bytes = 0;
        QVERIFY(Fnc_GetRegValue(key, QStringLiteral("Text"), RegString, bytes));
        // Spaces around the text are trimmed from the value.
        QCOMPARE(state().RegStringValue, QStringLiteral("トレイ 1"));
        // A 256-byte string is refused, and RegStringValue keeps the text from the previous read.
        QVERIFY(!Fnc_GetRegValue(key, QStringLiteral("Long"), RegString, bytes));
        QCOMPARE(state().RegStringValue, QStringLiteral("トレイ 1"));
        // The same 256 bytes are accepted as binary. bytes reports the CP932 length, 128
        // characters of 2 bytes each.
        QVERIFY(Fnc_GetRegValue(key, QStringLiteral("Long"), RegBinary, bytes));
        QCOMPARE(bytes, qint16(256));
        QCOMPARE(state().RegBinaryValue, platform::text::toCp932(QString(128, QChar(0x3042))));
        QVERIFY(Fnc_GetRegValue(key, QStringLiteral("Number"), RegDword, bytes));
        // "0xFFFFFFFF" is read as 32 bits and given back signed, so the value is -1.
        QCOMPARE(state().RegDwordValue, -1);
        // Text that is not a number fails as a dword.
        QVERIFY(!Fnc_GetRegValue(key, QStringLiteral("Text"), RegDword, bytes));
        QVERIFY(!Fnc_GetRegValue(key, QStringLiteral("Text"), 2, bytes));
        QVERIFY(!Fnc_GetRegValue(key, QStringLiteral("Missing"), RegString, bytes));

        // Lists: quotes group, a backslash takes the next character; an empty value is an empty list.
        qint32 lower = 0;
        qint32 upper = 0;
        // No multi-string has been read yet, so RegMultiStringValue is unset and asking for its
        // bounds fails.
        QVERIFY(!Fnc_GetArrayBounds(state().RegMultiStringValue, lower, upper));
        QStringList list;
        QVERIFY(Fnc_GetRegMultiString(key, QStringLiteral("Quoted"), list, lower, upper));
        // Worked example: 'Tray, upper' keeps its comma because it is quoted, "B\"" gives B", and
        // C\,D gives C,D because the escaped comma does not split.
        QCOMPARE(list, QStringList({QStringLiteral("Tray, upper"), QStringLiteral("B\""), QStringLiteral("C,D")}));
        QVERIFY(Fnc_GetRegMultiString(key, QStringLiteral("Empty"), list, lower, upper));
        QVERIFY(list.isEmpty());
        QCOMPARE(lower, 0);
        // An empty list has bounds 0 and -1, so upper - lower + 1 is 0.
        QCOMPARE(upper, -1);
        // A failed read leaves the last list as it was.
        QVERIFY(!Fnc_GetRegMultiString(key, QStringLiteral("Missing"), list, lower, upper));
        QVERIFY(state().RegMultiStringValue.has_value());
        QVERIFY(state().RegMultiStringValue->isEmpty());
        // 1,024 bytes hold 341 names of two bytes with their NULs and the closing one, not 342.
        const QString fits = QStringList(341, QStringLiteral("ab")).join(QLatin1Char(','));
        setOptions({{QStringLiteral("Many"), fits}, {QStringLiteral("TooMany"), fits + QStringLiteral(",ab")}});
        QVERIFY(Fnc_GetRegMultiString(key, QStringLiteral("Many"), list, lower, upper));
        // 341 names give an upper bound of 340.
        QCOMPARE(upper, 340);
        QVERIFY(!Fnc_GetRegMultiString(key, QStringLiteral("TooMany"), list, lower, upper));
    }

    // --- bins and papers ---

    void binNames_data() {
        QTest::addColumn<QList<pp::PaperBin>>("bins");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QList<qint16>>("ids");
        QTest::addColumn<QStringList>("names");
        // Ids 1, 2 and 4 are used to check that ids pass through unchanged whatever names are
        // shown.
        const QList<pp::PaperBin> three = slipPrinter().bins;
        QTest::newRow("driver names") << three << QString() << QList<qint16>{1, 2, 4}
                                      << QStringList{"Upper Tray", "Lower Tray", "Manual"};
        QTest::newRow("three given names replace them")
            << three << QStringLiteral("A,B,C") << QList<qint16>{1, 2, 4} << QStringList{"A", "B", "C"};
        // Two names for three bins is a length mismatch, so the driver's names stay.
        QTest::newRow("two given names do not") << three << QStringLiteral("A,B") << QList<qint16>{1, 2, 4}
                                                << QStringList{"Upper Tray", "Lower Tray", "Manual"};
        // "A,B,C,,D" stops at the empty name and leaves three names. That count matches the three
        // bins, so these names are used.
        QTest::newRow("given names end at the first empty one")
            << three << QStringLiteral("A,B,C,,D") << QList<qint16>{1, 2, 4} << QStringList{"A", "B", "C"};
        // A bin without a name is left out with its own id: the later bins keep theirs.
        QList<pp::PaperBin> gap = three;
        gap[1].name.clear();
        QTest::newRow("unnamed bin") << gap << QString() << QList<qint16>{1, 4} << QStringList{"Upper Tray", "Manual"};
    }
    void binNames() {
        QFETCH(QList<pp::PaperBin>, bins);
        QFETCH(QString, given);
        QFETCH(QList<qint16>, ids);
        QFETCH(QStringList, names);
        pp::PrinterInfo info = slipPrinter();
        info.bins = bins;
        // An empty row value means the printer gets no options at all, not an empty PrintBinNames.
        if (!given.isEmpty())
            info.options = {{QStringLiteral("PrintBinNames"), given}};
        printer_->addPrinter(info);
        qint32 count = -1;
        QList<qint16> gotIds;
        QStringList gotNames;
        QVERIFY(Fnc_GetPaperBinList(kSlip, count, gotIds, gotNames));
        // count always equals the number of names returned, including when an unnamed bin is left
        // out.
        QCOMPARE(count, qint32(names.size()));
        QCOMPARE(gotIds, ids);
        QCOMPARE(gotNames, names);
    }

    void noBinsNoPrinter() {
        qint32 count = -1;
        QList<qint16> ids{1};
        QStringList names{QStringLiteral("x")};
        QVERIFY(!Fnc_GetPaperBinList(QStringLiteral("PDF"), count, ids, names)); // the PDF printer has no bins
        // Even on failure the count is zeroed and both lists are emptied.
        QCOMPARE(count, 0);
        QVERIFY(ids.isEmpty() && names.isEmpty());
        QVERIFY(!Fnc_GetPaperBinList(QStringLiteral("Gone"), count, ids, names));
        // Once the printer is marked failing, bins and sizes both fail to read and the port comes
        // back empty.
        printer_->setFailing(kSlip, true);
        QVERIFY(!Fnc_GetPaperBinList(kSlip, count, ids, names));
        QVERIFY(!Fnc_GetPaperSizeList(kSlip, count, names, ids));
        QCOMPARE(Fnc_GetPrinterPort(kSlip), QString());
    }

    void paperNames() {
        pp::PrinterInfo info = slipPrinter();
        const QString long64 = QString(32, QChar(0x7D19)); // 64 bytes of Shift-JIS
        // A 64-byte name is kept whole and an empty name is kept as an empty entry. " Padded " is
        // trimmed to "Padded".
        info.sizes.append({301, long64, QStringLiteral("Long"), 100000, 100000, 0, 0, 100000, 100000});
        info.sizes.append({302, QString(), QStringLiteral("Blank"), 100000, 100000, 0, 0, 100000, 100000});
        info.sizes.append(
            {303, QStringLiteral(" Padded "), QStringLiteral("Padded"), 100000, 100000, 0, 0, 100000, 100000});
        printer_->addPrinter(info);
        // The user form is listed after all of the driver's sizes and takes an id of its own.
        QVERIFY(pp::addUserPaperForm(
            {pp::PaperForm::User, QStringLiteral("ゆうパック"), 381000, 127000, 0, 0, 381000, 127000}));
        qint32 count = 0;
        QStringList names;
        QList<qint16> ids;
        QVERIFY(Fnc_GetPaperSizeList(kSlip, count, names, ids));
        QCOMPARE(count, 6);
        QCOMPARE(names, QStringList({"A4", "Slip 15 x 5 in", long64, QString(), "Padded", "ゆうパック"}));
        QCOMPARE(ids.mid(0, 5), QList<qint16>({9, 300, 301, 302, 303}));
        QVERIFY(ids[5] >= 257); // the user form's stable id
        // The loaded papers are not known here.
        QVERIFY(!Fnc_GetPaperNameList(kSlip, count, names, ids, DC_MEDIAREADY));
        // The failed list still sets count to 0.
        QCOMPARE(count, 0);
    }

    void combos() {
        Host host;
        host.Combo.setStyle(2);
        int clicks = 0;
        // Counts clicks to show that filling the combo fires onClick only when an entry is
        // selected.
        host.Combo.onClick = [&] { ++clicks; };
        pp::PrinterInfo info = slipPrinter();
        info.bins.append({2, QStringLiteral("Lower Tray (2)"), QStringLiteral("Lower2")}); // a second id 2
        printer_->addPrinter(info);

        QVERIFY(Fnc_SetPaperBinCombo(host.Combo, kSlip, 2));
        // Four entries, including both bins with id 2. The selection lands on index 3, the later
        // entry with that id, and index 2 holds the Manual bin's id 4.
        QCOMPARE(host.Combo.listCount(), 4);
        QCOMPARE(host.Combo.listIndex(), 3); // the last entry of the id
        QCOMPARE(host.Combo.itemData(2), 4);
        QCOMPARE(clicks, 1);
        // An id that no bin has clears the selection to -1 and fires no click, yet the call still
        // succeeds.
        QVERIFY(Fnc_SetPaperBinCombo(host.Combo, kSlip, 99));
        QCOMPARE(host.Combo.listIndex(), -1);
        QCOMPARE(clicks, 1);
        // For the PDF printer, which has no bins, the combo is emptied and the call still returns
        // true.
        QVERIFY(Fnc_SetPaperBinCombo(host.Combo, QStringLiteral("PDF"), 1));
        QCOMPARE(host.Combo.listCount(), 0);

        QVERIFY(Fnc_SetPaperSizeCombo(host.Combo, kSlip, 300));
        // The two driver sizes are listed with their paper ids as item data. Id 300 selects the
        // slip size.
        QCOMPARE(host.Combo.listCount(), 2);
        QCOMPARE(host.Combo.text(), QStringLiteral("Slip 15 x 5 in"));
        QCOMPARE(host.Combo.itemData(0), 9);
        // A printer that cannot be read leaves the list empty.
        printer_->setFailing(kSlip, true);
        // An unreadable printer leaves the combo empty but the call still returns true.
        QVERIFY(Fnc_SetPaperSizeCombo(host.Combo, kSlip, 300));
        QCOMPARE(host.Combo.listCount(), 0);
    }

    void maxExtentAndPort() {
        float w = 0;
        float h = 0;
        // Unit 1 divides by 1000, so 381000 gives 381.0 and 558800 gives 558.8. Unit 0 divides by
        // 25400, so the same values give 15 and 22.
        QVERIFY(Fnc_GetMaxPaperExtent(kSlip, 1, w, h));
        QCOMPARE(w, 381.0f);
        QCOMPARE(h, 558.8f);
        QVERIFY(Fnc_GetMaxPaperExtent(kSlip, 0, w, h));
        QCOMPARE(w, 15.0f);
        QCOMPARE(h, 22.0f);
        pp::PrinterInfo info = slipPrinter();
        info.maxWidth = 0;
        printer_->addPrinter(info);
        w = h = -1;
        // A zero maximum width fails the call and leaves the outputs as they were, so w stays -1.
        QVERIFY(!Fnc_GetMaxPaperExtent(kSlip, 0, w, h));
        QCOMPARE(w, -1.0f);

        QCOMPARE(Fnc_GetPrinterPort(kSlip), QStringLiteral("usb://Quillory/Slip?serial=1"));
        QCOMPARE(Fnc_GetPrinterPort(QStringLiteral("PDF")), QStringLiteral("PDF:"));
        QString port = QStringLiteral("lpt1:");
        // The call fails and the printer's port stays as it was.
        QVERIFY(!Fnc_PrinterPort(kSlip, 1, port));
        QCOMPARE(Fnc_GetPrinterPort(kSlip), QStringLiteral("usb://Quillory/Slip?serial=1"));
        QVERIFY(!Fnc_ShowPrinterProperties(QStringLiteral("PDF"), nullptr)); // no page of its own
    }

    // --- paper forms ---

    void forms() {
        qint32 count = 0;
        QList<PaperFormInfo> list;
        // The filter matches a form's first field: -1 keeps all forms, 2 keeps the driver's forms,
        // and 0 keeps user forms, of which there are none yet.
        QVERIFY(Fnc_GetFormList(kSlip, count, list, -1));
        QCOMPARE(count, 2);
        QCOMPARE(list[1], (PaperFormInfo{2, QStringLiteral("Slip 15 x 5 in"), 381000, 127000, 0, 0, 381000, 127000}));
        QVERIFY(Fnc_GetFormList(kSlip, count, list, 0));
        QCOMPARE(count, 0);

        QVERIFY(Fnc_AddUserForm(kSlip, QStringLiteral("ゆうパック"), 381000, 127000, 0, 0, 381000, 127000));
        // A name already in use is refused whatever the size, whether it belongs to a user form or
        // a driver form like A4. A zero width is also refused.
        QVERIFY(!Fnc_AddUserForm(kSlip, QStringLiteral("ゆうパック"), 254000, 127000, 0, 0, 254000, 127000));
        QVERIFY(!Fnc_AddUserForm(kSlip, QStringLiteral("A4"), 254000, 127000, 0, 0, 254000, 127000));
        QVERIFY(!Fnc_AddUserForm(kSlip, QStringLiteral("Zero"), 0, 127000, 0, 0, 0, 127000));
        QVERIFY(Fnc_GetFormList(kSlip, count, list, 0));
        QCOMPARE(count, 1);
        QCOMPARE(list[0], (PaperFormInfo{0, QStringLiteral("ゆうパック"), 381000, 127000, 0, 0, 381000, 127000}));
        QVERIFY(Fnc_GetFormList(kSlip, count, list, 2));
        QCOMPARE(count, 2);
        // Any other filter keeps no form and still succeeds.
        QVERIFY(Fnc_GetFormList(kSlip, count, list, 3));
        QCOMPARE(count, 0);
        QVERIFY(list.isEmpty());

        PaperFormInfo form;
        QVERIFY(Fnc_GetFormInfo(kSlip, QStringLiteral("ゆうパック"), form));
        QCOMPARE(form.Width, 381000);
        // Names must match exactly, so a suffix such as "(1)" finds nothing.
        QVERIFY(!Fnc_GetFormInfo(kSlip, QStringLiteral("ゆうパック(1)"), form));
        // The user forms belong to every printer.
        QVERIFY(Fnc_GetFormInfo(QStringLiteral("PDF"), QStringLiteral("ゆうパック"), form));
    }

    void units_data() {
        QTest::addColumn<int>("cm");
        QTest::addColumn<int>("value");
        QTest::addColumn<float>("size");
        // Unit 0 divides by 25400: 127000 gives 5.0 and 12700 gives 0.5. Unit 1 divides by 10000:
        // 25000 gives 2.5. 254127 / 25400 = 10.005 comes out as 10.0. 10000000 gives 0, and
        // negative values keep their sign.
        QTest::newRow("5 in") << 0 << 127000 << 5.0f;
        QTest::newRow("half an inch") << 0 << 12700 << 0.5f;
        QTest::newRow("too long") << 0 << 10000000 << 0.0f;
        QTest::newRow("2.5 cm") << 1 << 25000 << 2.5f;
        QTest::newRow("rounded to hundredths") << 0 << 254127 << 10.0f;
        QTest::newRow("negative") << 0 << -12700 << -0.5f;
    }
    void units() {
        QFETCH(int, cm);
        QFETCH(int, value);
        QFETCH(float, size);
        QCOMPARE(Fnc_FormUnitToSize(qint16(cm), value), size);
    }

    void unitsBack() {
        // The reverse of Fnc_FormUnitToSize: 10 in × 25400 = 254000. 1e6 in would be 2.54e10,
        // which does not fit in 32 bits, so 0 is returned.
        QCOMPARE(Fnc_SizeToFormUnit(0, 10.0f), 254000);
        QCOMPARE(Fnc_SizeToFormUnit(0, 5.0f), 127000);
        QCOMPARE(Fnc_SizeToFormUnit(1, 2.5f), 25000);
        QCOMPARE(Fnc_SizeToFormUnit(0, 1e6f), 0); // beyond 32 bits
        // The arguments are width, height, left, top, right and bottom. An area fails when left or
        // top lies past the width or height, or when right or bottom lies before left or top. An
        // all-zero form passes.
        QVERIFY(Fnc_IsValidFormArea(100, 50, 0, 0, 100, 50));
        QVERIFY(Fnc_IsValidFormArea(0, 0, 0, 0, 0, 0));
        QVERIFY(!Fnc_IsValidFormArea(100, 50, 101, 0, 101, 50));
        QVERIFY(!Fnc_IsValidFormArea(100, 50, 0, 51, 100, 51));
        QVERIFY(!Fnc_IsValidFormArea(100, 50, 10, 0, 9, 50));
        QVERIFY(!Fnc_IsValidFormArea(100, 50, 0, 10, 100, 9));
        // The name is cut at the first NUL and then trimmed, so the trailing junk and spaces are
        // dropped.
        QCOMPARE(Fnc_CutPaperName(QStringLiteral("  A4  ") + QChar(0) + QStringLiteral("junk")), QStringLiteral("A4"));
    }

    void autoPaperTarget() {
        QCOMPARE(state().AutoPaperName, QString());
        // With -1, -1 and no name, the target becomes 9 by 4 named ゆうパック.
        QVERIFY(Fnc_SetAutoPaperInfo(-1, -1, QString()));
        QCOMPARE(state().AutoPaperWidth, 9.0f);
        QCOMPARE(state().AutoPaperHeight, 4.0f);
        QCOMPARE(state().AutoPaperName, QStringLiteral("ゆうパック"));
        QVERIFY(Fnc_SetAutoPaperInfo(10, 5, QString()));
        QCOMPARE(state().AutoPaperWidth, 10.0f);
        QCOMPARE(state().AutoPaperHeight, 5.0f);
        // A given name replaces the one left by the earlier call.
        QVERIFY(Fnc_SetAutoPaperInfo(12, 6, QStringLiteral("封筒")));
        QCOMPARE(state().AutoPaperName, QStringLiteral("封筒"));
    }
};

QTEST_GUILESS_MAIN(TestPrintingSpooler)
#include "test_printing_spooler.moc"
