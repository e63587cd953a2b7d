#pragma once

#include "platform/ui/picture.h"

#include <QStringList>
#include <QtGlobal>

namespace slipwindow {

// Captions of the six entries of the entry-font menu at a screen size 0..2.
QStringList fontMenuCaptions(int DispSize);

// One step of the focus enlargement: width factor, font size in points, height in twips.
struct GotFocusSize {
    double widthFactor;
    float fontSize;
    int height;
};
// The enlargement of font choice 1..5 at screen size 0..2; error 9 outside.
GotFocusSize gotFocusSize(int DispSize, int choice);

// A system cursor as a picture for a label's mouse icon; a null picture when the cursor cannot be loaded.
platform::ui::Picture Fnc_LoadCursorPicture(qint32 LngPara_CursorId);

} // namespace slipwindow
