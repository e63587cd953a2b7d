#pragma once

#include <QString>
#include <QStringList>

// The search kinds and list columns of the three lookup windows.
namespace lookup {

// What a column shows.
enum class ColumnText {
    MasterCode, // customer number (TokuiCode) or goods number (GoodsCode)
    ExText0,    // the extension text named by slot 0 of ExTextNo
    ExText1,    // ... slot 1
    ExText2,    // ... slot 2
    SeikyuName, // the customer's billing name
    JisyaNo,    // own slip number
    AiteNo,     // partner's slip number
    TokuiText,  // the slip's customer text
    SlipDate,   // the slip date, yyyy/mm/dd
    InputDate,  // the entry date, yyyy/mm/dd
};

struct LookupColumn {
    const char16_t* title;
    int width; // twips
    ColumnText text;
};

// Per search kind (the rows) the columns in list order: the column of the kind first.
inline constexpr int TokuisakiKinds = 3;
inline constexpr int TokuisakiColumns = 4;
extern const LookupColumn kTokuisakiColumns[TokuisakiKinds][TokuisakiColumns];
inline constexpr int SyouhinKinds = 4;
inline constexpr int SyouhinColumns = 4;
extern const LookupColumn kSyouhinColumns[SyouhinKinds][SyouhinColumns];
inline constexpr int DenpyouKinds = 4;
inline constexpr int DenpyouColumns = 5;
extern const LookupColumn kDenpyouColumns[DenpyouKinds][DenpyouColumns];

// The search kinds of each window, by index (= sort order of the index).
QStringList tokuisakiSearchKinds();
QStringList syouhinSearchKinds();
QStringList denpyouSearchKinds();

} // namespace lookup
