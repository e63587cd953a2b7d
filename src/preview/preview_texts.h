#pragma once

#include <QString>

// The print image's sentences that carry a value, each one template filled in one place.
namespace preview::texts {

QString glyphsMissing(const QString& missing); // missing: the drawing layer's sentence of the first such character

QString blankFormUnread(const QString& path, const QString& cause); // the blank form that the image could not read
QString outsideFormFolder();                                       // why: PicFile.ini named a file outside FORM
QString noPicture();                                               // why: the file holds no picture

} // namespace preview::texts
