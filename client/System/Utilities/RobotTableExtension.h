#pragma once
// The armour text of a robot row: "UnitUI_Armor_Light" below an HP rate of 1,
// "UnitUI_Armor_Heavy" from 1.2 on, else "UnitUI_Armor_Medium", each localised.
#include <string>

#include "tables/UnitTables.h"

struct RobotTableExtension {
    static std::string GetArmorTypeKey(const RobotTableRow& row);
    static std::string GetArmorTypeString(const RobotTableRow& row);
};
