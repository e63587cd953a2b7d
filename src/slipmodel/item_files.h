#pragma once

#include "slipmodel/item_definition.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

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

// Reads the lists of every enabled kind; afterwards (also after a failure on the way, which may have replaced some
// lists) the hook set with setItemDefinitionsLoadedHook runs.
bool Fnc_ReadLayOutInfo(const QString& strPara_DataFolder);
bool Fnc_WriteLayOutInfo(const QString& strPara_DataFolder);

// What is built from the loaded lists follows every later load (the start-up, the print position dialog and the
// print-fit check read the files again): the main window sets its box byte limits here. Empty: no hook.
void setItemDefinitionsLoadedHook(std::function<void()> hook);

} // namespace slipmodel
