#pragma once

#include <QString>
#include <QtGlobal>

namespace slipmodel {

inline constexpr int CustomerMapBoxes = 51;    // boxes 0..50
inline constexpr int SyouhinMapLists = 11;     // lists 0..10
inline constexpr int SyouhinMapPositions = 26; // positions 0..25
inline constexpr int OutInfoSlots = 101;       // slots 0..100
inline constexpr int OutInfoColumns = 12;      // slip kind + 1, 0..11

// Byte sizes of the raw array files.
inline constexpr int CustomerMapFileSize = 11 * CustomerMapBoxes;                     // 561
inline constexpr int SyouhinMapFileSize = 11 * SyouhinMapLists * SyouhinMapPositions; // 3,146
inline constexpr int OutInfoFileSize = OutInfoColumns * OutInfoSlots * 2;             // 2,424

bool Fnc_ReadCustomerInfo(const QString& strPara_Folder, qint16 intPara_Reset);
bool Fnc_WriteCustomerInfo(const QString& strPara_Folder);
bool Fnc_ReadSyouhinInfo(const QString& strPara_Folder, qint16 intPara_Reset);
bool Fnc_WriteSyouhinInfo(const QString& strPara_Folder);
// lngPara_Map 0: DenpyouCustomer1Info, 1: DenpyouCustomer2Info.
bool Fnc_SetCustomerInfoList(qint32 lngPara_Kind, qint32 lngPara_Map, const QString& strPara_List);
bool Fnc_SetSyouhinInfoList(qint32 lngPara_Kind, qint32 lngPara_List, const QString& strPara_List);
bool Fnc_ReadDenpyouOutInfo(const QString& strPara_Folder, qint32 lngPara_No, qint16 intPara_Header,
                            qint16 intPara_Build);
bool Fnc_WriteDenpyouOutInfo(const QString& strPara_Folder, qint32 lngPara_No, qint16 intPara_Header);

// "DenpyouOutInfoH1-2.VKT" and the like: part 1 or 2, number n, header or detail ("H" / "M") files.
QString denpyouOutInfoFileName(int part, qint32 n, bool header);

// Typed-in default lists (comma text of the values shown; the rest of the entries are 0). Empty text for a
// kind outside 0..8.
QString defaultCustomerInfoList(qint32 DenpyouKind, int map);
QString defaultSyouhinInfoList(qint32 DenpyouKind, int list);
// The default list completed with zeros to `count` elements.
QString padInfoList(const QString& list, int count);

} // namespace slipmodel
