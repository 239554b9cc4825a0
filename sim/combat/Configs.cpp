// The simulation's reader of the game's named constants (Configs.h).
#include "sim/combat/Configs.h"

#include <limits>
#include <string>

#include "platform/base/Format.h"
#include "sim/combat/LogOnce.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace Sim::Configs {

using lockstep::FP;

FP Get(std::string_view key) {
    const auto& table = Tables::Config();
    const ConfigTableRow* row = table ? table->GetByID(key) : nullptr;
    if (!row) {
        const std::string k(key);
        // The key is part of the log id, so each missing key gets its own line instead of sharing
        // one.
        Diagnostics::LogErrorOnce("Configs.Get." + k, rk::net::Format("[Configs.Get] no Config key \"{0}\"; it reads 0", k));
        return FP::Zero;
    }
    // The stored number is taken as raw bits without conversion: 32768 reads as 0.5.
    return FP::FromRaw(row->Value.RawFP);
}

std::int32_t GetShieldValue(std::int32_t shieldLevel, std::int32_t maxHp) {
    if (shieldLevel <= 0) return 0;
    // A fraction rounds up to a whole point: 0.25 x 1001 is 250.25 and gives 251. A missing key
    // reads 0 and so gives no shield.
    const FP value = lockstep::FPMath::Ceil(Get("ShieldPoint_Grade" + std::to_string(shieldLevel)) * FP(maxHp));
    const std::int64_t whole = value.RawValue >> 16;
    if (whole > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (whole < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

}  // namespace Sim::Configs
