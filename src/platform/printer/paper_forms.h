#pragma once

#include "platform/io/read_fault.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform::printer {

// A paper form, as the print server's forms were: lengths in thousandths of a millimetre, the imageable
// area measured from the top-left corner of the paper.
struct PaperForm {
    enum Flags : qint32 { User = 0, BuiltIn = 1, Printer = 2 };
    qint32 flags = User;
    QString name;
    qint32 width = 0;
    qint32 height = 0;
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    bool operator==(const PaperForm&) const = default;
};

// The user's paper forms, kept in "PaperForms.ini" of the program folder:
//   [Forms]  Count=n
//   [Form1] .. [Formn]  Name="...", Width, Height, Left, Top, Right, Bottom (thousandths of a millimetre)
QString paperFormsFile();
// The forms in the order they were added; a missing file gives none. The file is read whole as the program writes it
// (platform/ini/settings_file.h): the count and every key of each of its forms, each form of positive sizes with its
// imageable area on its sheet. A file that is not so gives no form at all, never the ones before the damage.
QList<PaperForm> userPaperForms();
// Why the file cannot be used as it stands (nothing when it is whole or not there).
std::optional<io::ReadFault> paperFormsFault();
// The user form with exactly this name, as the Shift-JIS file keeps it (a character without a Shift-JIS form
// is "?" there).
bool findUserPaperForm(const QString& name, PaperForm& form);
// Adds a user form; false, with nothing written, when a form of that name exists, the name is empty or
// holds a line break or NUL, or the form would be damaged. Error 75 when the file cannot be written; the file's read
// fault (a ReadFailure), with nothing written, when it is not whole as the program writes it.
bool addUserPaperForm(const PaperForm& form);

} // namespace platform::printer
