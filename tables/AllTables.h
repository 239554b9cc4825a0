#pragma once
// Every declared table class (see TableList.h). Include this only where all are needed.
#include "tables/ConfigTable.h"
