/*
 * Answers questions about a printer by asking the installed printer object for its PrinterInfo at
 * each call and reading one field. withUserForms adds the user paper forms to a printer's sizes.
 * paperForms turns the printer's own sizes into whole-sheet forms followed by the user forms, and
 * findPaperForm searches that list by name.
 */
#include "platform/printer/spooler.h"

#include "platform/printer/paper_ids.h"

#include <QSet>
#include <algorithm>

namespace platform::printer {

PrinterInfo withUserForms(PrinterInfo info) {
    QSet<qint16> used;
    QStringList names;
    for (const PaperSize& size : info.sizes) {
        used.insert(size.id);
        names.append(size.name);
    }
    // PaperSizeUser is reserved too, so no hashed form id can take it.
    used.insert(PaperSizeUser);
    for (const PaperForm& form : userPaperForms()) {
        // A form whose name a printer size or an earlier form already has is left out.
        if (names.contains(form.name))
            continue;
        PaperSize size;
        size.id = hashedId(QStringLiteral("form:") + form.name, used);
        size.name = form.name;
        size.width = form.width;
        size.height = form.height;
        // The form's imageable area, within what the device can reach.
        size.left = std::max(form.left, info.customMargins.left);
        size.top = std::max(form.top, info.customMargins.top);
        // Example: a form 210000 wide ending at 205000, on a device needing 10000 on the right,
        // ends at min(205000, 200000) = 200000; an end left of size.left is raised to it, giving
        // zero width rather than a negative one.
        size.right = std::max(size.left, std::min(form.right, form.width - info.customMargins.right));
        size.bottom = std::max(size.top, std::min(form.bottom, form.height - info.customMargins.bottom));
        info.sizes.append(size);
        names.append(form.name);
    }
    return info;
}

QList<PaperBin> paperBins(const QString& printerName) {
    return printer().printerInfo(printerName).bins;
}

QList<PaperSize> paperSizes(const QString& printerName) {
    return printer().printerInfo(printerName).sizes;
}

bool maxPaperExtent(const QString& printerName, qint32& width, qint32& height) {
    const PrinterInfo info = printer().printerInfo(printerName);
    // A zero or negative extent means unknown; width and height are then left untouched.
    if (info.maxWidth <= 0 || info.maxHeight <= 0)
        return false;
    width = info.maxWidth;
    height = info.maxHeight;
    return true;
}

QString printerPort(const QString& printerName) {
    return printer().printerInfo(printerName).port;
}

QList<PaperForm> paperForms(const QString& printerName) {
    const PrinterInfo info = printer().printerInfo(printerName);
    const QList<PaperForm> userForms = userPaperForms();
    QList<PaperForm> forms;
    for (const PaperSize& size : info.sizes) {
        if (size.keyword.isEmpty())
            continue; // a user form, listed below with its own area
        PaperForm form;
        form.flags = info.port == QLatin1String("PDF:") ? PaperForm::BuiltIn : PaperForm::Printer;
        form.name = size.name;
        form.width = size.width;
        form.height = size.height;
        form.right = size.width;
        form.bottom = size.height;
        forms.append(form);
    }
    forms.append(userForms);
    return forms;
}

// Returns the first form of that name; the list is built afresh for each search.
bool findPaperForm(const QString& printerName, const QString& formName, PaperForm& form) {
    for (const PaperForm& candidate : paperForms(printerName)) {
        if (candidate.name == formName) {
            form = candidate;
            return true;
        }
    }
    return false;
}

QString printerPropertiesUrl(const QString& printerName) {
    return printer().printerInfo(printerName).webPage;
}

} // namespace platform::printer
