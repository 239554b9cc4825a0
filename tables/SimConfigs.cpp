/*
 * Finds a simulation constant by its ID in the loaded Config table, and throws when table or row
 * is absent.
 */
#include "tables/SimConfigs.h"

#include <stdexcept>
#include <string>

#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace Sim {

std::int64_t Configs::Get(std::string_view key) {
    const auto& table = Tables::Config();
    if (!table) throw std::out_of_range("Sim.Configs::Get(\"" + std::string(key) + "\"): no Config table is loaded");
    const ConfigTable::Row* row = table->GetByID(key);
    if (!row) throw std::out_of_range("Sim.Configs::Get(\"" + std::string(key) + "\"): no Config row has this ID");
    // A value of 1.5 comes back as 98304.
    return row->Value.RawFP;
}

}  // namespace Sim
