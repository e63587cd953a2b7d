#pragma once

#include <QString>

// The design geometry of the main window, in twips at display size 0. The slip frames are placed from the item
// definitions by one routine per block; the constants below are the grid it works on.
namespace slipwindow {

class Form1;

inline const QString kFormFontName = QStringLiteral("ＭＳ ゴシック");
inline constexpr float kFormFontSize = 9.0f;

// Entry boxes are as wide as their byte width at the pitch of the 10.5-point font, so that the larger display
// sizes (12 and 13 points on a grid scaled by 1.15 and 1.29) still show every byte.
inline constexpr double kByteTwips = 105;
inline constexpr double kBoxPadding = 90;
inline constexpr double kBoxHeight = 285;
inline constexpr double kLabelHeight = 240;
inline constexpr double kComboHeight = 300;
inline constexpr double kButtonHeight = 345;
inline constexpr double kStatusBarHeight = 300;

// Top bar.
inline constexpr double kTopBarMargin = 75;
inline constexpr double kTopBarRowGap = 60;
inline constexpr double kTopBarGap = 180;
inline constexpr double kButtonGap = 45;
inline constexpr double kSetFileComboWidth = 3000;
inline constexpr double kKindComboWidth = 4200;
inline constexpr double kPatternComboWidth = 1200;
inline constexpr double kImageButtonWidth = 1050;
inline constexpr double kUpDownWidth = 255;

// The window is never narrower than this, nor than its top bar.
inline constexpr double kMinClientWidth = 12600;
// Progress box of a data read.
inline constexpr double kProgressWidth = 4800;
inline constexpr double kProgressHeight = 1500;
// Where the system puts boxes and buttons that take part in the logic but are not shown.
inline constexpr double kOutsideLeft = -1000;

// Width of an entry box of the given byte width.
double boxTwips(int bytes);
// Width a caption needs at the display sizes' largest font on its grid.
double captionTwips(const QString& caption);
// Width of a command button with the caption.
double buttonTwips(const QString& caption);

struct LayoutSize {
    double clientWidth = 0;
    double statusTop = 0; // top of the status bar: the bottom of the tallest enabled slip
};

// Places the frames, labels, boxes and buttons of every slip kind below the top bar (of the given height) and
// returns the client size they need; the size covers the slip kinds the edition enables and the top bar.
LayoutSize designSlipKinds(Form1& form, double topBarHeight);

} // namespace slipwindow
