#pragma once
// Every declared table class (see TableList.h). Include this only where all are needed.
#include "tables/ConfigTable.h"
#include "tables/BuffTables.h"
#include "tables/CosmeticsTables.h"
#include "tables/GrowthTables.h"
#include "tables/ItemTables.h"
#include "tables/MatchTables.h"
#include "tables/NpcTables.h"
#include "tables/SkillTables.h"
#include "tables/TextTables.h"
#include "tables/UnitTables.h"
