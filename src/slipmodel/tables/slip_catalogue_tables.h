#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The slip catalogue's fixed facts, typed in once: the slip kinds and print form types, their shapes, names, lines,
// paper and blank-form sizes, and the department-store slip's sub-types. They read nothing of the program's state.
namespace slipmodel {

// Slip kinds 0..8; 9 and 10 are spare slots of the per-kind tables.
inline constexpr int DenpyouKindFirst = 0;
inline constexpr int DenpyouKindLast = 8;
inline constexpr int DenpyouKindSlotLast = 10;
// Print form types 0..15; 16 is a spare slot of the settings tables.
inline constexpr int PrintDenpyouFormLast = 15;
inline constexpr int PrintDenpyouLast = 16;
inline constexpr int PrinterPatternLast = 10;

// Blocks of a slip (HeadKind).
enum HeadKind : qint32 { Head1 = 0, Meisai = 1, Head2 = 2 };

// The shape of a slip kind's detail part, the catalogue's row of each kind 0..8: its detail lines (MeisaiGyouMax) and
// the entry boxes of each line (MeisaiFieldsPerLine). The window's detail arrays are sized from it, and a detail box
// of line g (from 0) at offset o on its line is box g x fieldsPerLine + o.
struct KindShape {
    qint32 lines;
    qint32 fieldsPerLine;
};
inline constexpr std::array<KindShape, 9> kKindShapes = {{
    {6, 19},
    {8, 17},
    {6, 15},
    {6, 20},
    {8, 12},
    {6, 12},
    {6, 14},
    {8, 13},
    {8, 19},
}};

// The fixed facts of the catalogue, typed in once.
QString printDenpyouNameOf(int PrintDenpyou);                            // empty outside 0..15
qint32 printDenpyouKindOf(int PrintDenpyou);                             // -1 outside 0..15
int denpyouImagePixelWidth(int PrintDenpyou);                            // 0 outside 0..15
int denpyouImagePixelHeight(int PrintDenpyou);                           // 0 outside 0..15
QString denpyouKindNameOf(int DenpyouKind);                              // empty outside 0..8
qint32 meisaiGyouMaxOf(int DenpyouKind);                                 // 0 outside 0..8
qint32 meisaiFieldsPerLine(qint32 DenpyouKind);                          // 0 outside 0..8
qint16 printDenpyouLinesOf(int PrintDenpyou);                            // 0 outside 0..15
bool printDenpyouPaperOf(int PrintDenpyou, float& width, float& height); // false outside 0..15
// Whether an edition enables the kind: the enabled-kind table is fixed in the program.
bool editionEnablesKind(int DenpyouKind);

// The form of a slip kind, as the catalogue's rows give it: kind 0 (the department-store purchase slip) by its
// sub-type (1..6 types 1..6, 7 type 15, any other sub-type type 0), kinds 1..8 types 7..14 whatever the sub-type,
// any other kind type 0.
qint32 Fnc_GetPrintDenpyou(qint32 DenpyouKind, qint32 SubType);
// Slip kind of a print form type as the item addressing uses it: printDenpyouKindOf, any other type kind 0.
qint32 kindOfPrintDenpyou(qint32 PrintDenpyou);
// The box of the department-store slip's sub-type among the header-1 boxes of slip kind 0.
inline constexpr qint16 SubTypeBoxIndex = 24;
// The sub-type digit of a form of the department-store purchase slip, the inverse of Fnc_GetPrintDenpyou: "0".."6"
// for types 0..6, "7" for type 15; empty for the forms of the other kinds and outside 0..15.
QString subTypeDigitOf(qint32 PrintDenpyou);
// The sub-type that the text of the department-store slip's sub-type box gives (header-1 box 24 of kind 0), the one
// reading of that box: none when the text is no number, else its whole number (halves to even, full-width digits
// and blanks around it allowed, as every number box is read); error 6 for a number beyond an Integer.
std::optional<qint16> subTypeOfText(const QString& text);

} // namespace slipmodel
