#pragma once

#include "platform/vb/array.h"

#include <QString>
#include <QtGlobal>

namespace printing {

inline constexpr int PositionPatterns = 11; // printer patterns 0..10
inline constexpr int PositionTypes = 17;    // print form types 0..16
inline constexpr int OldPositionTypes = 16; // data sets before the spare type
inline constexpr int PositionItems = 101;   // print items 0..100

// Margins, item offsets (millimetres), print flags (-1 True, 0 False) and date styles per printer pattern,
// print form type and print item. Every index is checked (run-time error 9 outside the bounds).
struct PrintPositionTables {
    platform::vb::Array2<float> DPrintStateM_X{0, 10, 0, 16};
    platform::vb::Array2<float> DPrintStateM_Y{0, 10, 0, 16};
    platform::vb::Array3<float> DPrintState_X{0, 10, 0, 16, 0, 100};
    platform::vb::Array3<float> DPrintState_Y{0, 10, 0, 16, 0, 100};
    platform::vb::Array3<qint16> DPrintOk{0, 10, 0, 16, 0, 100};
    platform::vb::Array2<qint16> DPrintYmdKind{0, 10, 0, 16};

    // Every table element for element.
    friend bool operator==(const PrintPositionTables& a, const PrintPositionTables& b);
};

// File names in the order they are read and written.
QString printStateFileName(int table); // 0..5
// The size of file 0..5 in the 17-type layout (748, 748, 75,548, 75,548, 37,774, 374 bytes); 0 for another number.
qint64 printStateFileSize(int table);

// Default print flag of (print form type, print item number) (typed-in ranges).
bool defaultPrintOk(qint32 PrintDenpyou, qint32 PrintItemNo);

bool Fnc_ReadPrintState(const QString& strPara_Folder, qint16 intPara_Reset);
bool Fnc_WritePrintState(const QString& strPara_Folder);

} // namespace printing
