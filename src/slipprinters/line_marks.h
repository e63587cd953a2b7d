#pragma once

#include "platform/vb/array.h"
#include "slipprinters/layout_rows.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

// What paper, the print image and the fit check decide alike for a layout row: where it goes (and where the
// image draws it), its zero flag, and for each detail line the marks of its corrected values and the strike
// styles of its cancellation columns.
namespace slipprinters {

inline constexpr int CancelColumns = 21;

// A text cut at its first NUL and trimmed on both sides.
QString cutAndTrim(const QString& text);
// True for a text that is a number equal to zero.
bool isNumericZero(const QString& text);

// The strike settings of a run: the cancellation tables (slip kind, column) and the job's strike style.
struct StrikeTables {
    const platform::vb::Array2<bool>* one = nullptr; // lines corrected to another value
    const platform::vb::Array2<bool>* all = nullptr; // lines corrected to zero
    qint16 strikeStyle = 0;
};

// The marks of one detail line.
struct LineMarks {
    bool zeroCorrected = false; // corrected to zero: the table of zero lines applies
    QString marker;             // the old text of the line's struck values: "1" when corrected to zero
    std::array<bool, 3> countZero{};
    std::array<QString, 3> countMarker;
    bool correction = false; // some corrected count holds a number
    std::array<qint16, CancelColumns> styles{};

    // The flag a corrected value hands to the zero-to-blank rule.
    bool flag(const Row& row) const;
    // The old text of a row that takes the line's marker (Old::Marker, Old::CountMarker); empty for others.
    QString markerOf(const Row& row) const;
};

// The line's text of (block, item, box).
using LineText = std::function<QString(Block, int, int)>;

// Reads the line's corrected quantity or corrected counts by the layout's strike rule and sets its marks and
// the strike styles of its cancellation columns.
LineMarks readLineMarks(const LayoutTable& layout, const LineText& text, const StrikeTables& tables);

// The marks of a line of samples: struck by the table of corrected lines, corrected to no zero.
LineMarks sampleLineMarks(const LayoutTable& layout, const StrikeTables& tables);

// The row's column and line; a detail row moves two lines down for each detail line before it.
void rowPosition(const Row& row, qint32 printDenpyou, bool directBuffPrint, bool detail, int line, float& column,
                 float& lineOut);

// Where the print image draws the row: paper's line, and paper's column unless the row shifts the image's.
void imagePosition(const Row& row, qint32 printDenpyou, bool directBuffPrint, bool detail, int line, float& column,
                   float& lineOut);

// The row as the print image hands it over: its pad width, decimals, zero flag and strike where the image's
// differ from paper's.
Row imageRow(const Row& row);

// The zero flag of the row with the line's and the slip's zero-price flags.
bool rowZeroFlag(const Row& row, bool lineFlag, bool slipFlag);

} // namespace slipprinters
