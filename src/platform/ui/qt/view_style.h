#pragma once

class QStyle;

namespace platform::ui::qt {

// The application's style as the views use it: the style Qt chose, unchanged in every drawing, except that the
// arrow of a menu bar's extension button is read from its file the first time it is drawn. Every menu bar makes
// that button, though it shows only when the menus do not fit; reading the arrow at once would load every image
// format plugin to learn the file's format while the first window comes up.
QStyle* makeViewStyle(QStyle* chosen);

} // namespace platform::ui::qt
