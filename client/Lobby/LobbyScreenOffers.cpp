// The lobby's offers and side widgets: the conditional-shop button's cycle and the popup it
// opens (also by itself at the first start), the package button, the grimoire counter, the
// exploration lock, the season-end rank reward, the own profile and the linked-account button.
#include "client/Lobby/LobbyScreen.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "client/Lobby/EncouragePackageButton.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Poster.h"
#include "client/Lobby/ShopCommon.h"
#include "client/System/Prefs.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/tween/EngineTweens.h"
#include "tables/ConfigTable.h"
#include "tables/ShopTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

// Returns a number from 0 to m - 1, so m must be at least 1. When LobbyScreen::Random is set it
// answers instead, which lets a caller fix the order of the offers. The generator is static, so it
// is seeded once and later draws continue the same sequence.
std::int32_t Draw(std::int32_t m) {
    if (LobbyScreen::Random) return LobbyScreen::Random(m);
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::int32_t>(0, m - 1)(generator);
}

}  // namespace

// Parses a stored ",id" list: parts split at commas, empty parts dropped, each an integer
// (a part that is not one is skipped), sorted ascending.
std::vector<std::int32_t> ParseNoticeIds(const std::string& list) {
    // For ",12,7,x,12" the result is 7, 12, 12: the leading empty part is dropped, "x" is logged,
    // and duplicates stay.
    std::vector<std::int32_t> ids;
    std::stringstream in(list);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part.empty()) continue;
        try {
            std::size_t used = 0;
            const int id = std::stoi(part, &used);
            // std::stoi stops at the first character that does not fit, so "12a" gives 12 with
            // used = 2. Comparing with the part's length of 3 rejects it, without a log line,
            // since nothing was thrown.
            if (used == part.size()) ids.push_back(id);
        } catch (const std::exception&) {
            rk::Log::Warning("[LobbyScreen.ForceOpenConditionalShopPopup] '{}' in the stored offer list is not a number", part);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Restarts the offer display from the session's present data. The old cycle is stopped before a
// new one can start, so two never drive the same icon and timer. The id returns to 0, which makes
// ShowConditionalShopPopup do nothing until the new cycle has shown an offer.
void LobbyScreen::UpdateConditionalShopIcon() {
    enterLog_.emplace_back("UpdateConditionalShopIcon");
    conditionalShopId = 0;
    ConditionalShopCoroutine.Stop();
    SessionData* session = Session();
    std::vector<std::int32_t> ids;
    if (session != nullptr && session->Shop)
        for (const auto& offer : session->Shop->GetFilterdConditionalShopInfos()) ids.push_back(offer.shopMasterID);
    engine::GameObject* button = ConditionalShopButton ? &ConditionalShopButton->GetGameObject() : nullptr;
    if (ids.empty()) {
        if (button != nullptr) button->SetActive(false);
        return;
    }
    if (button != nullptr) button->SetActive(true);
    // The cycle starts just when the screen is active in the hierarchy. On an inactive screen the
    // button's state is still set, but this method has to be called again after activation for the
    // icon and timer to run.
    if (GetGameObject().ActiveInHierarchy()) ConditionalShopCoroutine = StartRoutine(ConditionalShopCycle(std::move(ids)), "conditionalShop");
}

// Runs one pass per second: it looks the current offer up again, refreshes the remaining time, and
// on the first pass of an offer flips the icon and loads its picture. It takes the ids by value
// because the coroutine outlives the call that started it. The list must not be empty, as
// ids[index] is read at once.
engine::Routine LobbyScreen::ConditionalShopCycle(std::vector<std::int32_t> ids) {
    std::size_t index = 0;
    std::int32_t currentTimeCount = 0;
    // The count rises in whole seconds, so 7 is still below 7.5 and 8 is the first value to reach
    // it. An offer therefore stays for eight passes.
    const double nextChangeTimeCount = 7.5;
    const auto totalCount = static_cast<std::int32_t>(ids.size());
    // A Fisher-Yates shuffle. With three ids, Draw(3) picks what goes to index 2, then Draw(2)
    // picks what goes to index 1, and the rest stays at index 0. A single id needs no draw.
    for (std::int32_t m = totalCount; m >= 2; --m) std::swap(ids[static_cast<std::size_t>(Draw(m))], ids[static_cast<std::size_t>(m - 1)]);
    while (true) {
        SessionData* session = Session();
        const std::int32_t id = ids[index];
        std::int64_t endTicks = 0;
        bool found = false;
        // The offer is searched for anew on each pass, so one that has left the session's list, or
        // whose end time has changed, is noticed within about a second.
        if (session != nullptr && session->Shop && session->Shop->ConditionalShopInfos)
            for (const auto& info : *session->Shop->ConditionalShopInfos)
                if (info.shopMasterID == id) {
                    endTicks = info.endDateTime.UtcTicks();
                    found = true;
                    break;
                }
        const std::int64_t now = session != nullptr && session->Time ? session->Time->UtcNowTicks() : 0;
        const double remaining = static_cast<double>(endTicks - now) / rk::proto::Timestamp::TicksPerSecond;
        // Exactly 0 seconds left still counts as running. The update call reads the offers again
        // and either hides the button or starts a fresh cycle, so this coroutine must return right
        // after it.
        if (!found || remaining < 0) {
            UpdateConditionalShopIcon();
            co_return;
        }
        if (ConditionalShopTimeText) ConditionalShopTimeText->SetText(TimeFormatter::GetRemainingTimeString(remaining, false));
        if (currentTimeCount == 0) {
            if (engine::GameObject* flip = ConditionalShopTransform.Get()) {
                engine::Transform& t = flip->GetTransform();
                // A flip still in progress on this transform is ended first, or old and new
                // rotations would both write to it. The two new tweens run one after the other: up
                // to 90 degrees, then, after a delay as long as the first, back to 0.
                tween::Manager::Global().Kill(tween::TargetKey(t));
                tween::DOLocalRotate(t, {0, 90, 0}, 0.125f);
                tween::DOLocalRotate(t, {0, 0, 0}, 0.125f).SetDelay(0.125f);
            }
            const auto& table = Tables::ConditionalShop();
            const ConditionalShopTableRow* row = table ? (*table)[id] : nullptr;
            if (row == nullptr) {
                rk::Log::Warning("[LobbyScreen.ConditionalShopCycle] no conditional shop row {}", id);
            } else {
                if (engine::Image* icon = ConditionalShopIcon.Get()) {
                    std::shared_ptr<engine::Sprite> sprite;
                    // A non-zero UnitThumbnail selects the picture of that unit's pilot from the
                    // skin atlas. Zero means the row names its own picture.
                    if (row->UnitThumbnail != 0) {
                        const auto& pilots = Tables::Pilot();
                        const PilotTableRow* pilot = pilots ? pilots->GetByUnitId(row->UnitThumbnail) : nullptr;
                        if (pilot != nullptr && AtlasManager::Exists())
                            sprite = AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(pilot->Thumbnail));
                    } else {
                        sprite = ShopCommon::SpritesPicture(std::string(row->Thumbnail));  // the table names it without ".png"
                    }
                    icon->SetSprite(sprite);
                    icon->SetColor(sprite ? engine::Color::White() : engine::Color::Clear());
                }
                // From here on a click opens the offer whose icon is showing.
                conditionalShopId = row->ConditionalShopID;
            }
        }
        currentTimeCount += 1;
        if (currentTimeCount >= nextChangeTimeCount) {
            currentTimeCount = 0;
            // Wraps to the first offer after the last. With one offer the index stays 0, and the
            // icon flips again in place.
            index = (index + 1) % ids.size();
        }
        co_await engine::WaitForSeconds(1);
    }
}

void LobbyScreen::ShowConditionalShopPopup() {
    if (conditionalShopId == 0) return;
    const std::int32_t id = conditionalShopId;
    if (ShowConditionalShopPopupHook) {
        // The callback can run after the lobby screen is gone, so it holds a Ref and checks it
        // instead of capturing this.
        const engine::Ref<LobbyScreen> self(this);
        ShowConditionalShopPopupHook(id, [self] {
            if (LobbyScreen* s = self.Get()) s->UpdateConditionalShopIcon();
        });
        return;
    }
    LobbyPages::OpenPopup(ConditionalShopPopupPath);
}

// Opens at most one popup per call. A new offer flagged in the session comes first; without that
// flag, the ids stored in the settings are tried.
void LobbyScreen::ForceOpenConditionalShopPopup() {
    SessionData* session = Session();
    if (session == nullptr || !session->Shop) return;
    const auto offers = session->Shop->GetFilterdConditionalShopInfos();
    if (session->Shop->HasNewConditionShop) {
        if (!offers.empty()) {
            conditionalShopId = offers.front().shopMasterID;
            ShowConditionalShopPopup();
        }
        // The flag is cleared even when no offer passed the filter, so it triggers one attempt.
        // The stored list is left alone on this path.
        session->Shop->HasNewConditionShop = false;
        return;
    }
    engine::StoredSettings& settings = GetEngine().Settings();
    const std::string key = Prefs::GetNewNoticeKey(NewNoticeType::ConditionalShopItem);
    const std::string stored = settings.GetString(key);
    if (stored.empty()) return;
    // Ids are tried in ascending order. With ",9,4" stored and both on offer, 4 opens and the
    // whole list is emptied, 9 included. If none is on offer, the list stays stored for a later
    // call.
    for (const std::int32_t id : ParseNoticeIds(stored))
        for (const auto& offer : offers)
            if (offer.shopMasterID == id) {
                conditionalShopId = id;
                ShowConditionalShopPopup();
                settings.SetString(key, "");
                return;
            }
}

void LobbyScreen::UpdateConditionalPackage() {
    enterLog_.emplace_back("UpdateConditionalPackage");
    if (IsBlockerEnabled()) return;
    // The leading :: is needed because the member of the same name hides the class.
    if (::EncouragePackageButton* button = EncouragePackageButton.Get()) button->Setup();
}

void LobbyScreen::UpdateGrimoireAmount() {
    enterLog_.emplace_back("UpdateGrimoireAmount");
    SessionData* session = Session();
    // A missing session or currency data counts as 0, which hides the amount group.
    const std::int32_t amount = session != nullptr && session->Currency ? session->Currency->Get(DunmothCurrencyType::Grimoire) : 0;
    if (GrimoireAmountGroup) GrimoireAmountGroup->SetActive(amount > 0);
    if (GrimoireAmountText) GrimoireAmountText->SetText(std::to_string(amount));
}

void LobbyScreen::OnClick_SendGrimoirePopupButton() { LobbyPages::OpenPopup(GrimoireSendPopupPath); }

void LobbyScreen::UpdateExplorationSlot() {
    enterLog_.emplace_back("UpdateExplorationSlot");
    SessionData* session = Session();
    const std::int32_t owned = session != nullptr && session->Pilot ? session->Pilot->ObtainedPilotCount() : 0;
    const auto& config = Tables::Config();
    // Without a config table the limit is 1, so the lock shows for a player with no pilots and
    // goes away with the first.
    const std::int32_t limit = config ? ConfigTableExtension::GetIntValue(*config, "ExplorationSlotLimitPilotCount1", 1) : 1;
    if (ExplorationLockIcon) ExplorationLockIcon->SetActive(owned < limit);
}

void LobbyScreen::UpdateRankReward() {
    enterLog_.emplace_back("UpdateRankReward");
    SessionData* session = Session();
    if (session == nullptr || !session->RankGame) return;
    auto& rank = *session->RankGame;
    if (!rank.IsRewardTime()) return;
    // The cached rank info is used just when it belongs to the current season. Otherwise a refresh
    // is requested and no popup opens in this call, so the method has to run again once the new
    // data is there.
    if (rank.CachedRankInfo && rank.CachedRankInfo->period == rank.GetCurrentSeasonIndex()) {
        if (rank.HasAnyReward()) LobbyPages::OpenPopup(RankRewardPopupPath);
        return;
    }
    rank.RefreshMyRank();
}

void LobbyScreen::UpdateLobbyProfile() {
    enterLog_.emplace_back("UpdateLobbyProfile");
    SessionData* session = Session();
    if (NameText) NameText->SetText(session != nullptr && session->Basic ? session->Basic->Name : std::string());
    // The equipped icon, or the linked account's sticker and pattern.
    engine::GameObject* iconObject = ProfileIcon.Get();
    ::ProfileIcon* icon = iconObject != nullptr ? iconObject->GetComponent<::ProfileIcon>() : nullptr;
    // Without item data the icon keeps the image it already has, whereas the name above is set to
    // empty when its data is missing.
    if (icon != nullptr && session != nullptr && session->Item)
        icon->SetDunmothProfileImage(session->Item->SelectedProfileIconID, session->Item->SelectedStickerUrl, session->Item->SelectedPatternUrl);
}
