#pragma once

#include "slipmodel/item_definition.h"

#include <QtGlobal>

namespace slipmodel {

struct StdItemTable;

bool Fnc_SetStdItemInfo();
bool Fnc_SetStdDenpyouItemInfo();
// 0..6 that kind; 7 or 8 kind 7's list, copied to kind 8; -1 every kind 0..8; any other value nothing.
bool Fnc_SetStdHead1ItemInfo(qint16 DenpyouKind);
bool Fnc_SetStdMeisaiItemInfo();
bool Fnc_SetStdHead2ItemInfo();
bool Fnc_SetStdSyouhinItemInfo();
bool Fnc_SetStdTokuisakiItemInfo();

// Builds one list afresh from a typed-in table.
void buildStdItemList(ItemDefinitionList& list, const StdItemTable& table);

} // namespace slipmodel
