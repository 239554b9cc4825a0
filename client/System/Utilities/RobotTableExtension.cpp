/*
 * Sorts a robot's HP rate into one of three armour text keys, which the string form then looks up
 * through Strings.
 */
#include "client/System/Utilities/RobotTableExtension.h"

#include "client/System/Strings.h"

std::string RobotTableExtension::GetArmorTypeKey(const RobotTableRow& row) {
    if (row.HP_Rate.Float < 1.0f) return "UnitUI_Armor_Light";
    if (row.HP_Rate.Float >= 1.2f) return "UnitUI_Armor_Heavy";
    return "UnitUI_Armor_Medium";
}

std::string RobotTableExtension::GetArmorTypeString(const RobotTableRow& row) { return Strings::Get(GetArmorTypeKey(row)); }
