#pragma once

#include "slipmodel/item_definition.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace slipmodel {

// Most items a list of the block may hold (the text index range tables end there).
inline constexpr int MaxHeadItems = 51;
inline constexpr int MaxMeisaiItems = 26;

// File name of the list of a slip kind and block (HeadKind): "HeaderInfo6.VKT", "MeiasiInfo6.VKT", ...
QString itemDefinitionFileName(int DenpyouKind, int block);

// The stored list record: Count, the array shape (1 dimension, element count, lower bound 0, or no array) and
// the 110-byte elements.
QByteArray encodeItemDefinitionList(const ItemDefinitionList& list);
// False for a damaged record (see item_files.cpp); an empty byte image is an empty list. `list` is only
// replaced on success.
bool decodeItemDefinitionList(const QByteArray& bytes, int maxCount, ItemDefinitionList& list);

bool Fnc_ReadLayOutInfo(const QString& strPara_DataFolder);
bool Fnc_WriteLayOutInfo(const QString& strPara_DataFolder);

} // namespace slipmodel
