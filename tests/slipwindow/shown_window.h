#pragma once

// The started window on screen (offscreen views) with the sample's data layout read, and the waits a test needs to
// act on a form the views show modally.

#include "dataimport/read/import_driver.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/qt/views.h"
#include "started_window.h"
#include "support/print_fixture.h"

#include <QString>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace startedwindow {

inline QString sample(const QString& name) {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/") + name;
}

inline platform::ui::qt::FormView& viewOf(platform::ui::Form& form) {
    platform::ui::qt::FormView* view = platform::ui::qt::Views::instance()->viewOf(form);
    if (!view)
        qFatal("no view");
    return *view;
}

// Runs `act` on the form of type F once the views show it modally.
template <class F>
void onForm(std::function<void(F&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        auto* form = dynamic_cast<F*>(platform::ui::app().activeForm());
        if (form == nullptr || !form->isShown())
            return;
        platform::ui::qt::FormView* view = platform::ui::qt::Views::instance()->viewOf(*form);
        if (view == nullptr || !view->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(*form);
    });
    timer->start();
}

// The on-screen views and a recording printer for the whole test, and the window's data read; undone by
// dropScreenAndPrinter().
inline platform::printer::RecordingPrinter* useScreenAndPrinter() {
    platform::ui::qt::Views::install();
    auto printer = std::make_unique<platform::printer::RecordingPrinter>();
    platform::printer::RecordingPrinter* recording = printer.get();
    platform::printer::setPrinterObject(std::move(printer));
    return recording;
}

inline void dropScreenAndPrinter() {
    platform::printer::setPrinterObject(nullptr);
}

// The started window on screen with the sample layout read, pattern 0 of the E format on the recording printer,
// whose record is then cleared.
inline slipwindow::Form1& startShown(platform::printer::RecordingPrinter& printer) {
    namespace dlg = platform::dialogs;
    slipwindow::Form1& f = start();
    printfixture::setPrintSetting(0, printfixture::EFormatType, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"),
                                  12.0f, 10.0f, 5.0f);
    dlg::queueFileAnswer(sample(QStringLiteral("e-format.DLF")));
    f.MENU_DATALREAD.userClick();
    if (dlg::queuedCommonDialogAnswers() != 0 || !dlg::shownMessages().isEmpty())
        qFatal("the sample layout was not read");
    printer.clearRecord();
    platform::ui::qt::FormView* view = platform::ui::qt::Views::instance()->viewOf(f);
    if (!view || !QTest::qWaitForWindowExposed(view))
        qFatal("the window is not shown");
    return f;
}

} // namespace startedwindow
