/*
 * Hands the lower managers and helpers callbacks through which they read the account, the version
 * entry and the analytics kit. The callbacks capture nothing and look up their source on every
 * call, so they can be installed before an account exists and later see its current state. Where
 * the account or a part of it is missing, they answer with an empty value or 0.
 */
#include "client/Scene/Lifecycle/StartupRoad.h"

#include "client/Game/MatchPreloadHooks.h"
#include "client/System/Managers/AdManager.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Managers/SessionRecoveryContext.h"
#include "client/System/Managers/VersionInfo.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/Game/SessionRecoveryHooks.h"
#include "client/User/BasicStructure.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/LocalAccount.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "client/User/TimeStructure.h"

#include <utility>

namespace {

SessionData* Account() { return SessionData::Exists() ? SessionData::Instance() : nullptr; }

}  // namespace

void InstallStartupProviders() {
    Utilities::Unit::AccountLookup lookup;
    // isPilot chooses the table in which unitId is looked up. An empty result means that the
    // account, the table or the unit is missing, which keeps it apart from a real skin id.
    lookup.SelectedSkinId = [](std::int32_t unitId, bool isPilot) -> std::optional<std::int32_t> {
        SessionData* account = Account();
        if (account == nullptr) return std::nullopt;
        if (isPilot) {
            if (!account->Pilot) return std::nullopt;
            const PilotData* pilot = std::as_const(*account->Pilot).TryGet(unitId);
            if (pilot == nullptr) return std::nullopt;
            return pilot->SelectedSkinId;
        }
        if (!account->Robot) return std::nullopt;
        const RobotData* robot = account->Robot->TryGet(unitId);
        if (robot == nullptr) return std::nullopt;
        return robot->SelectedSkinId;
    };
    lookup.PilotTrophy = [](std::int32_t unitId) -> std::optional<std::int32_t> {
        SessionData* account = Account();
        if (account == nullptr || !account->Pilot) return std::nullopt;
        const PilotData* pilot = std::as_const(*account->Pilot).TryGet(unitId);
        if (pilot == nullptr) return std::nullopt;
        return pilot->Trophy;
    };
    Utilities::Unit::SetAccountLookup(std::move(lookup));

    PelkManager::AccountSource source;
    // Gives no value when there is no slot on due or no account time to measure it against.
    source.explorationSecondsLeft = []() -> std::optional<std::int64_t> {
        SessionData* account = Account();
        if (account == nullptr || !account->Exploration) return std::nullopt;
        const C2G::PExplorationSlot* slot = account->Exploration->GetExplorationSlotOnDue();
        if (slot == nullptr || !account->Time) return std::nullopt;
        // Whole seconds, taken upward (the slot on due ends after now).
        const std::int64_t ticks = slot->endTime.UtcTicks() - account->Time->UtcNowTicks();
        // A second has 10,000,000 ticks: 15,000,001 ticks left give 25,000,000 / 10,000,000 = 2
        // seconds, and exactly 10,000,000 give 1.
        return (ticks + 9'999'999) / 10'000'000;
    };
    PelkManager::SetAccountSource(std::move(source));
    // Read at call time, so a version entry applied after the installation still counts.
    PelkManager::SetServerIdProvider([] { return VersionInfo::Current.PelkServerId.value_or(std::string()); });
    // Values logged while there is no kit manager are dropped.
    MatchManager::SetAnalyticsLog([](const pelk::LogValues& values) {
        if (PelkManager* kit = PelkManager::Instance()) kit->SendAnalyticsLog(values);
    });
    // The session's recovery reaches the account, the match and the in-match controller through
    // these; the frame helpers know the local player by the account's UID.
    SessionRecoveryContext::Install();
    InstallSessionRecoveryHooks();
    // 0 stands for "no local player known yet".
    Utilities::SetLocalUidProvider([]() -> std::int64_t {
        SessionData* account = Account();
        return account != nullptr && account->Basic ? account->Basic->UID : 0;
    });
    // The ads manager reads the account's ad shop: its product ids and the purchases left.
    AdManager::SetAdShopSource([]() -> AdManager::AdShop {
        // Without an account or its shop the result is an empty AdShop. The ids are filled even
        // when there is no purchase history; remaining then stays empty.
        AdManager::AdShop shop;
        SessionData* account = Account();
        if (account == nullptr || !account->Shop) return shop;
        shop.ids = account->Shop->AdsShopID;
        if (const auto& history = account->Shop->AdsShopHistory; history && history->remainShopPurchaseCount)
            for (const auto& [id, left] : *history->remainShopPurchaseCount) shop.remaining.emplace_back(id, left);
        return shop;
    });
    // TitleSceneController::ProcessLogin calls this hook with the login's player info, so it has
    // to be set before the login. A repeated installation just assigns it again.
    StartupHooks::GamePlayerInfoSet = LocalAccount::GamePlayerInfoSet;
    InstallMatchPreloadHooks();
}
