#pragma once

// A program folder with a fresh data set, opened as the start-up opens it, and a recording printer with a slip
// printer beside the built-in PDF printer: what the print dialogs need around them.

#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/first_run.h"
#include "common/kanri.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/paths.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "printing/print_dialog_hooks.h"
#include "printing/print_positions.h"
#include "printing/printing_state.h"
#include "program/first_run.h"
#include "slipmodel/default_items.h"
#include "slipmodel/item_files.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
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

    // A start with the given slip kinds enabled, up to the slip window's opening of a dialog, in a program
    // folder that holds a fresh data set.
    // The printer object is a recording printer with the slip printer added, unless one is given.
    void start(std::initializer_list<int> kinds = {6}, std::unique_ptr<platform::printer::Printer> object = {}) {
        stop();
        const QString folder = templateFolder(kinds);
        QVERIFY(!folder.isEmpty());
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        QVERIFY(copyFolder(folder, home_->path()));
        qputenv("QUILLORY_HOME", home_->path().toLocal8Bit());
        if (object) {
            platform::printer::setPrinterObject(std::move(object));
        } else {
            auto recording = std::make_unique<platform::printer::RecordingPrinter>();
            recording->addPrinter(slipPrinterInfo());
            printer = recording.get();
            platform::printer::setPrinterObject(std::move(recording));
        }
        startProgram(kinds, false);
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
    // The program's start-up as far as the print dialogs rely on it; the first run makes the data set (a later
    // start refreshes it, which the dialogs do not depend on).
    void startProgram(std::initializer_list<int> kinds, bool firstRun) {
        platform::ui::app().resetForms();
        platform::ui::app().setHeadlessModalHandler(nullptr);
        platform::dialogs::clearShownMessages();
        common::resetState();
        slipmodel::resetState();
        printing::resetState();
        slipmodel::state().EditionKinds.fill(false);
        for (int k : kinds)
            slipmodel::state().EditionKinds[static_cast<std::size_t>(k)] = true;

        QVERIFY(slipmodel::Fnc_InitDenpyouKind() >= 0);
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        QVERIFY(slipmodel::Fnc_SetDenpyouDataPos());
        QVERIFY(slipmodel::Fnc_SetItemStartPos());
        if (firstRun) {
            QVERIFY(program::Fnc_KanriWrite());
        } else {
            // The copied data set, where the first run records it.
            const QString data = platform::fs::programFolder() + QStringLiteral("/DATA");
            QVERIFY(common::Fnc_PutIniString(common::dataFolderSettingPath(), common::DataFolderSection,
                                             common::DataFolderKey, data));
            common::state().DataFolderPath = data + QLatin1Char('/');
        }
        QVERIFY(common::Fnc_SetDataFilePath(1));
        QVERIFY(common::Fnc_OpenKanriFile());
        common::Fnc_SetDefaultColor();
        QVERIFY(common::Fnc_ReadCommonSetting());
        QVERIFY(slipmodel::Fnc_ReadLayOutInfo(dataFolder()));
        QVERIFY(printing::Fnc_ReadPrintState(dataFolder(), 0));
        QVERIFY(slipmodel::Fnc_ReadDenpyouPrintInfo(dataFolder(), 0));
        slipmodel::state().DenpyouPrintInfoWork = slipmodel::state().DenpyouPrintInfo;
    }

    // A program folder in which the first start of the program made its data set, once per set of kinds (the
    // first run writes many files, each synced to the disk).
    QString templateFolder(std::initializer_list<int> kinds) {
        QString key;
        for (int k : kinds)
            key += QString::number(k);
        std::unique_ptr<QTemporaryDir>& folder = templates_[key];
        if (!folder) {
            folder = std::make_unique<QTemporaryDir>();
            qputenv("QUILLORY_HOME", folder->path().toLocal8Bit());
            startProgram(kinds, true);
            stop();
            if (QTest::currentTestFailed())
                return {};
        }
        return folder->path();
    }

    // A plain copy: QFile::copy syncs every file to the disk, which a test folder does not need.
    static bool copyFolder(const QString& from, const QString& to) {
        std::error_code error;
        std::filesystem::copy(from.toStdString(), to.toStdString(), std::filesystem::copy_options::recursive, error);
        return !error;
    }

    std::unique_ptr<QTemporaryDir> home_;
    std::map<QString, std::unique_ptr<QTemporaryDir>> templates_;
};

// The bytes of record (pattern, type) of DenpyouPrintInfo.VKT.
inline QByteArray printInfoRecordBytes(const QByteArray& file, int pattern, int type) {
    return file.mid(qsizetype(pattern + 11 * type) * 1024, 1024);
}

// Shows the dialog modally; the body stands in for the user while it is open.
template <class Dialog>
void runDialog(const std::function<void(Dialog&)>& body) {
    Dialog& dialog = platform::ui::Application::form<Dialog>();
    platform::ui::app().setHeadlessModalHandler([&](platform::ui::Form& shown) {
        if (&shown == &dialog)
            body(dialog);
    });
    dialog.show(platform::ui::Modal);
    platform::ui::app().setHeadlessModalHandler(nullptr);
}

// The same with the dialog told by the body's parameter.
template <class Body>
requires requires {
    &Body::operator();
}
void runDialog(const Body& body) {
    runDialog(std::function(body));
}

// The index of the entry with this text; -1 when there is none.
inline int indexOfText(const platform::ui::ComboBox& list, const QString& text) {
    for (int i = 0; i < list.listCount(); ++i) {
        if (list.list(i) == text)
            return i;
    }
    return -1;
}

inline QStringList entries(const platform::ui::ComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.listCount(); ++i)
        texts.append(list.list(i));
    return texts;
}

} // namespace printdlgtest
