#pragma once
// What the last match earned (gold, pass points, trophies, grimoire); written by the result
// screen, read by the lobby. Follows no message.
#include <cstdint>
#include <map>

#include "client/User/SessionData.h"
#include "protocol/enums/ProtocolEnums.h"

class SessionData::LobbyRewardStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "LobbyReward"; }

    std::int32_t PassPoint = 0;
    std::int32_t Trophy = 0;  // may be negative

    std::int32_t GetCurrency(CurrencyType type) const { return Find(currencies_, type); }
    std::int32_t GetCurrency(DunmothCurrencyType type) const { return Find(dunmothCurrencies_, type); }
    void SetCurrency(CurrencyType type, std::int32_t value) { currencies_[type] = value; }
    void SetCurrency(DunmothCurrencyType type, std::int32_t value) { dunmothCurrencies_[type] = value; }

private:
    template <typename Map, typename Key>
    static std::int32_t Find(const Map& map, Key key) {
        const auto it = map.find(key);
        return it == map.end() ? 0 : it->second;
    }
    std::map<CurrencyType, std::int32_t> currencies_;
    std::map<DunmothCurrencyType, std::int32_t> dunmothCurrencies_;
};
