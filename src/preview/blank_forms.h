#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QtGlobal>

// The blank forms that the print image draws on: pictures of the pre-printed slips, drawn by the program from
// the forms' layout tables at 96 pixels per inch of paper. Every field of a layout gets a tinted box
// over exactly the cells its characters take (amounts with a tick between their digit cells and a point before
// their decimal cells), so that a clerk sees each value sit in its place on the form. The boxes are where the
// image draws, which for a few amount columns lies 0.2 or 0.3 column right of paper.
namespace preview {

// The boxes of the fields of a print form type, in columns and lines of the 10 x 6 grid (left, top, width,
// height); empty for a type without a layout.
QList<QRectF> blankFormFields(qint32 printDenpyou);

// The blank form of a print form type at its catalogue size in pixels; a null image for a type without one.
QImage drawBlankForm(qint32 printDenpyou);

// The file name of a type's blank form in the folder "FORM" of the program folder, as PicFile.ini names it.
QString blankFormFileName(qint32 printDenpyou);

// Writes the blank form of every print form type 0..15 into the folder "FORM" of the program folder and
// PicFile.ini naming them, relative to the program folder. False when a file cannot be written.
bool writeBlankForms(const QString& programFolder);

} // namespace preview
