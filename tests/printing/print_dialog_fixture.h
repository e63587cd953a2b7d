#pragma once

// A program folder with a fresh data set, opened as the start-up opens it, and a recording printer with a slip
// printer beside the built-in PDF printer: what the print dialogs need around them.

#include "common/common_setting.h"
#include "common/first_run.h"
#include "common/kanri.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/application.h"
#include "printing/print_dialog_hooks.h"
#include "printing/print_positions.h"
#include "printing/printing_state.h"
#include "slipmodel/default_items.h"
#include "slipmodel/item_files.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/slipwindow_state.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>
#include <initializer_list>
#include <memory>

namespace printdlgtest {

inline const QString kSlipPrinter = QStringLiteral("Slip Printer");

// Bins 1, 2 and 4; A4, a 10 by 5 inch slip and a 15 by 5 inch slip, all without margins; 15 inches at most.
inline platform::printer::PrinterInfo slipPrinterInfo() {
    platform::printer::PrinterInfo info;
    info.name = kSlipPrinter;
    info.port = QStringLiteral("usb://Quillory/Slip?serial=1");
    info.bins = {{1, QStringLiteral("Upper Tray"), QStringLiteral("Upper")},
                 {2, QStringLiteral("Lower Tray"), QStringLiteral("Lower")},
                 {4, QStringLiteral("Manual Feed"), QStringLiteral("Manual")}};
    info.sizes = {
        {9, QStringLiteral("A4"), QStringLiteral("A4"), 210000, 297000, 0, 0, 210000, 297000},
        {300, QStringLiteral("Slip 10 x 5 in"), QStringLiteral("Slip10x5"), 254000, 127000, 0, 0, 254000, 127000},
        {301, QStringLiteral("Slip 15 x 5 in"), QStringLiteral("Slip15x5"), 381000, 127000, 0, 0, 381000, 127000}};
    info.maxWidth = 381000;
    info.maxHeight = 558800;
    info.defaultPaperSize = 9;
    return info;
}

class Fixture {
public:
    platform::printer::RecordingPrinter* printer = nullptr;

    QString home() const { return home_->path(); }
    QString dataFolder() const { return common::state().DataFolderPath; }
    QString printInfoFile() const { return dataFolder() + QStringLiteral("DenpyouPrintInfo.VKT"); }

    // A fresh start with the given slip kinds enabled, up to the slip window's opening of a dialog.
    void start(std::initializer_list<int> kinds = {6}) {
        stop();
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("QUILLORY_HOME", home_->path().toLocal8Bit());
        platform::ui::app().resetForms();
        platform::ui::app().setHeadlessModalHandler(nullptr);
        platform::dialogs::clearShownMessages();
        common::resetState();
        slipmodel::resetState();
        printing::resetState();
        slipwindow::resetState();
        slipmodel::state().EditionKinds.fill(false);
        for (int k : kinds)
            slipmodel::state().EditionKinds[static_cast<std::size_t>(k)] = true;

        auto recording = std::make_unique<platform::printer::RecordingPrinter>();
        recording->addPrinter(slipPrinterInfo());
        printer = recording.get();
        platform::printer::setPrinterObject(std::move(recording));

        QVERIFY(slipmodel::Fnc_InitDenpyouKind() >= 0);
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        QVERIFY(common::Fnc_KanriWrite());
        QVERIFY(common::Fnc_SetDataFilePath(1));
        QVERIFY(common::Fnc_OpenKanriFile());
        common::Fnc_SetDefaultColor();
        QVERIFY(common::Fnc_ReadCommonSetting());
        QVERIFY(slipmodel::Fnc_ReadLayOutInfo(dataFolder()));
        QVERIFY(printing::Fnc_ReadPrintState(dataFolder(), 0));
        QVERIFY(slipmodel::Fnc_ReadDenpyouPrintInfo(dataFolder(), 0));
        slipmodel::state().DenpyouPrintInfoWork = slipmodel::state().DenpyouPrintInfo;
    }

    void stop() {
        platform::ui::app().setHeadlessModalHandler(nullptr);
        platform::ui::app().resetForms();
        printing::setPrintImageOpener(nullptr);
        printing::setPrintCheckOpener(nullptr);
        for (int slot : {common::KanriSlot, common::Kanri2Slot, common::SPrintSlot, common::SPrint2Slot})
            common::closeFileSlot(slot);
        platform::printer::setPrinterObject(nullptr);
        printer = nullptr;
        home_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
};

// The bytes of record (pattern, type) of DenpyouPrintInfo.VKT.
inline QByteArray printInfoRecordBytes(const QByteArray& file, int pattern, int type) {
    return file.mid(qsizetype(pattern + 11 * type) * 1024, 1024);
}

} // namespace printdlgtest
