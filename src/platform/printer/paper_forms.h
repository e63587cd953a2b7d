#pragma once

#include <QList>
#include <QString>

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
// The forms in the order they were added; a missing or damaged file gives the forms that can be read. A form
// whose sizes are not positive, or whose imageable area does not lie on its sheet, is damaged.
QList<PaperForm> userPaperForms();
// The user form with exactly this name, as the Shift-JIS file keeps it (a character without a Shift-JIS form
// is "?" there).
bool findUserPaperForm(const QString& name, PaperForm& form);
// Adds a user form; false, with nothing written, when a form of that name exists, the name is empty or
// holds a line break or NUL, or the form would be damaged. Error 75 when the file cannot be written.
bool addUserPaperForm(const PaperForm& form);

} // namespace platform::printer
