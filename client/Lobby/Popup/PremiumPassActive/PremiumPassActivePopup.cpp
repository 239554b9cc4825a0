/*
 * Sells the two premium tracks of the current season: it previews their rewards, checks a purchase
 * on the client and applies the server's answer to the account record. PremiumPassActivePopup
 * hands each panel its track number and a buy callback on creation, then refreshes both panels and
 * subscribes to the reply on opening. A click on a price runs through the panel's stored callback
 * to Buy, which sends the request; the answer comes back through the subscription, not through the
 * call that sent it. Both classes read the session's BattlePass data, whose progression tells
 * which tracks are open.
 */
#include "client/Lobby/Popup/PremiumPassActive/PremiumPassActivePopup.h"

#include <algorithm>

#include "client/Data/BattlePassRules.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/AccountPopups.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "tables/MissionTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;

// The current season's price of a premium track (nothing without the season row).
bool PriceOf(std::int32_t track, CurrencyType& currency, std::int32_t& cost) {
    // Track 1 reads the Pass_Buy columns and any other number the Pass2_Buy ones, so callers
    // narrow the track to 1 or 2 first. On false the two outputs keep what the caller put in them.
    SessionData* session = Session();
    const SeasonTableRow* season = session != nullptr && session->BattlePass ? session->BattlePass->CurrentSeason() : nullptr;
    if (season == nullptr) return false;
    currency = track == 1 ? season->Pass_Buy_CurrencyType : season->Pass2_Buy_CurrencyType;
    cost = track == 1 ? season->Pass_Buy_Cost : season->Pass2_Buy_Cost;
    return true;
}

void PlayEffect(std::shared_ptr<engine::AudioClip> clip) {
    if (clip != nullptr && SoundManager::Exists())
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(std::move(clip), 1, MixerType::Sfx2D);
}

}  // namespace

// ---- BattlePassRewardInfoPanel ----------------------------------------------------------------

void BattlePassRewardInfoPanel::AddIcon(engine::GameObject* go, bool pooled) {
    // A null object adds no entry, so the icons after it move up by one. Position matters, because
    // SetData fills position Index − 1.
    if (go == nullptr) return;
    go->SetActive(true);
    ItemInfoIcon icon;
    icon.isPooling = pooled;
    icon.gameObject = engine::Ref<engine::GameObject>(go);
    // Only direct children are searched, by exact name. A missing one leaves its reference empty,
    // which SetData skips.
    for (std::size_t i = 0; i < go->ChildCount(); ++i) {
        engine::GameObject* child = go->GetChild(i);
        if (child == nullptr) continue;
        if (child->Name() == "Thumbnail") icon.thumbnail = engine::Ref<engine::Image>(child->GetComponent<engine::Image>());
        if (child->Name() == "Count") icon.count = engine::Ref<engine::Text>(child->GetComponent<engine::Text>());
    }
    itemInfoIcons.push_back(icon);
}

// SetData calls this each time, but the body runs once, so a repeated SetData keeps the copies
// made earlier and does not start a new list.
void BattlePassRewardInfoPanel::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    if (engine::GameObject* source = IconSource.Get()) source->SetActive(false);
    itemInfoIcons.clear();
    AddIcon(MainRewardIcon01.Get(), false);
    AddIcon(MainRewardIcon02.Get(), false);
}

void BattlePassRewardInfoPanel::SetData(std::int32_t track, std::function<void(std::int32_t)> onClick) {
    Initialize();
    // Stored first because the row filter below, the click handler and Refresh all read group;
    // Refresh therefore belongs after SetData.
    group = track;
    onClickBuyButton = std::move(onClick);
    if (CurrencyButton* price = PriceButton.Get()) {
        const engine::Ref<BattlePassRewardInfoPanel> self(this);
        // The handler asks its reference for the panel at click time and does nothing if there is
        // none. It passes the panel's current group, so a later SetData also changes what a click
        // buys.
        price->SetButtonEvent([self] {
            if (BattlePassRewardInfoPanel* p = self.Get(); p != nullptr && p->onClickBuyButton) p->onClickBuyButton(p->group);
        });
    }
    const auto& table = Tables::PassInformation();
    if (!table) return;
    std::vector<const PassInformationTableRow*> rows;
    std::int32_t highest = 0;
    for (const PassInformationTableRow& row : *table)
        if (row.Group == group) {
            rows.push_back(&row);
            highest = std::max(highest, row.Index);
        }
    // Every Index from 1 to the highest reaches its icon (Index − 1), so a gap in the indexes
    // does not hide the rows after it.
    for (std::int32_t index = 1; index <= highest; ++index) {
        // With rows 1, 2 and 4 the loop runs to 4: the first two fill the panel's own icons, 3
        // finds no row but still makes a copy, and 4 makes another and fills it at position 3. If
        // two rows share an Index, the first in table order wins.
        const auto it = std::find_if(rows.begin(), rows.end(), [index](const PassInformationTableRow* r) { return r->Index == index; });
        while (static_cast<std::int32_t>(itemInfoIcons.size()) < index) {
            engine::GameObject* source = IconSource.Get();
            // Without a template the list cannot grow; the size check below then skips the row and
            // keeps the access in range.
            if (source == nullptr) break;
            engine::GameObject* copy = &GetEngine().Instantiate(*source, source->Parent());
            AddIcon(copy, true);
        }
        if (it == rows.end() || static_cast<std::int32_t>(itemInfoIcons.size()) < index) continue;
        const ItemInfoIcon& icon = itemInfoIcons[static_cast<std::size_t>(index - 1)];
        if (engine::Image* thumb = icon.thumbnail.Get()) {
            thumb->SetSprite(ProgressionSprite(std::string((*it)->RewardThumbnail)));
            thumb->SetEnabled(true);
        }
        if (engine::Text* count = icon.count.Get()) count->SetText("x" + std::to_string((*it)->RewardAmount));
    }
}

// Shows either the price and the tag or the complete mark, by the track's open flag. Without a
// current progression the panel stays as it was.
void BattlePassRewardInfoPanel::Refresh() {
    SessionData* session = Session();
    if (session == nullptr || !session->BattlePass || !session->BattlePass->CurrentSeasonProgression) return;
    const PersonalSeasonInfo& info = *session->BattlePass->CurrentSeasonProgression;
    const bool open = group == 1 ? info.IsOpenPremium1 : info.IsOpenPremium2;
    if (CurrencyButton* price = PriceButton.Get()) price->GetGameObject().SetActive(!open);
    if (engine::GameObject* tag = Tag.Get()) tag->SetActive(!open);
    if (engine::GameObject* complete = CompleteButton.Get()) complete->SetActive(open);
    CurrencyType currency = CurrencyType::Invalid;
    std::int32_t cost = 0;
    // Only a closed track needs a price. Without a season row the button keeps the price it had.
    if (!open && PriceOf(group == 1 ? 1 : 2, currency, cost))
        if (CurrencyButton* price = PriceButton.Get()) price->Setup(static_cast<std::int32_t>(currency), cost);
}

// The two main icons are part of the panel's own tree, so only the copies are destroyed one by
// one.
void BattlePassRewardInfoPanel::OnDestroy() {
    for (const ItemInfoIcon& icon : itemInfoIcons)
        if (engine::GameObject* go = icon.gameObject.Get(); icon.isPooling && go != nullptr) engine::Destroy(go);
    itemInfoIcons.clear();
}

// The clone's references must lead to its own children. Emptying the list and resetting the flag
// makes its next SetData collect its own icons; otherwise it would write to those of its source.
void BattlePassRewardInfoPanel::OnCloned(const engine::CloneMap& map) {
    MainRewardIcon01 = map.Remap(MainRewardIcon01);
    MainRewardIcon02 = map.Remap(MainRewardIcon02);
    IconSource = map.Remap(IconSource);
    PriceButton = map.Remap(PriceButton);
    CompleteButton = map.Remap(CompleteButton);
    Tag = map.Remap(Tag);
    itemInfoIcons.clear();
    isInitialized = false;
}

// ---- PremiumPassActivePopup -------------------------------------------------------------------

void PremiumPassActivePopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<PremiumPassActivePopup> self(this);
    // One callback serves both panels: each passes its own group, which arrives in Buy as 1 or 2.
    const auto buy = [self](std::int32_t premiumIndex) {
        if (PremiumPassActivePopup* p = self.Get()) p->Buy(premiumIndex);
    };
    if (BattlePassRewardInfoPanel* panel = RewardInfoPanel.Get()) panel->SetData(1, buy);
    if (BattlePassRewardInfoPanel* panel = RewardInfoPanel_Super.Get()) panel->SetData(2, buy);
}

void PremiumPassActivePopup::OnOpen() {
    PopupBase::OnOpen();
    // Hidden on every opening, because Buy leaves a tooltip that is already active untouched.
    if (TooltipCurrency* tooltip = CurrencyTooltip.Get()) tooltip->GetGameObject().SetActive(false);
    for (BattlePassRewardInfoPanel* panel : {RewardInfoPanel.Get(), RewardInfoPanel_Super.Get()})
        if (panel != nullptr) panel->Refresh();
    // The flag keeps a second OnOpen without a close between from subscribing again.
    if (NetworkManager* net = NetworkManager::Instance(); net != nullptr && !subscribed_) {
        net->Subscribe<C2G::StartPersonalSeasonPassRes>(this, &PremiumPassActivePopup::OnStartPersonalSeasonPassRes);
        subscribed_ = true;
    }
}

// Reached from both OnClose and OnDisable; the flag turns the second call into a no-op.
void PremiumPassActivePopup::Unsubscribe() {
    if (subscribed_ && NetworkManager::Exists())
        if (NetworkManager* net = NetworkManager::Instance())
            net->Unsubscribe<C2G::StartPersonalSeasonPassRes>(this, &PremiumPassActivePopup::OnStartPersonalSeasonPassRes);
    subscribed_ = false;
}

void PremiumPassActivePopup::OnClose() {
    PopupBase::OnClose();
    Unsubscribe();
}

void PremiumPassActivePopup::OnDisable() { Unsubscribe(); }

// The balance is checked before the season's end, so a player who is short gets the tooltip even
// after the end, and the toast appears only with enough currency.
void PremiumPassActivePopup::Buy(std::int32_t premiumIndex) {
    if (premiumIndex != 1 && premiumIndex != 2) return;
    SessionData* session = Session();
    if (session == nullptr || !session->Currency || !session->BattlePass || !session->BattlePass->CurrentSeasonProgression) return;
    CurrencyType currency = CurrencyType::Invalid;
    std::int32_t cost = 0;
    if (!PriceOf(premiumIndex, currency, cost)) {
        rk::Log::Warning("[PremiumPassActivePopup.Buy] no row for the current season: nothing sent");
        return;
    }
    const PersonalSeasonInfo& info = *session->BattlePass->CurrentSeasonProgression;
    if (session->Currency->HasEnough(currency, cost)) {
        // An ExpireDate equal to the present moment already counts as over.
        if (session->Time && info.ExpireDate.ticks <= session->Time->UtcNow().UtcTicks()) {
            if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("System_Shop_Fail_Common"), 2);
            return;
        }
        NetworkManager* net = NetworkManager::Instance();
        if (net == nullptr) return;
        C2G::StartPersonalSeasonPassReq req;
        req.SeasonIndex = info.SeasonIndex;
        req.PremiumIndex = premiumIndex;
        NetworkManagerExtensions::SendWithBlocking<C2G::StartPersonalSeasonPassRes>(*net, req);
        return;
    }
    TooltipCurrency* tooltip = CurrencyTooltip.Get();
    if (tooltip == nullptr || tooltip->GetGameObject().ActiveSelf()) return;
    tooltip->SetCurrentPopup(this);
    tooltip->GetGameObject().SetActive(true);
    // One tooltip serves both tracks, and the arrow tells which price it refers to.
    if (engine::GameObject* arrow = TooltipArrow.Get()) arrow->SetActive(premiumIndex == 1);
    if (engine::GameObject* arrow = TooltipArrow_Super.Get()) arrow->SetActive(premiumIndex == 2);
}

void PremiumPassActivePopup::OnStartPersonalSeasonPassRes(const C2G::StartPersonalSeasonPassRes& res) {
    // A failed reply changes neither the record nor the popup, so the player can try again.
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Error("NetworkError by {}", static_cast<std::int32_t>(res.errorCode));
        return;
    }
    PlayEffect(PassActiveSound);
    SessionData* session = Session();
    if (session != nullptr && session->BattlePass && session->BattlePass->CurrentSeasonProgression) {
        // Written before the hook and the shop rebuild, so whatever they read from the record
        // already has the track open.
        if (res.PremiumIndex == 2) session->BattlePass->CurrentSeasonProgression->IsOpenPremium2 = true;
        if (res.PremiumIndex == 1) session->BattlePass->CurrentSeasonProgression->IsOpenPremium1 = true;
    }
    const auto& hook = PassTrackHooks::OnPremiumActivated();
    // The shop is rebuilt when no hook is set or when the hook returns false.
    if (!hook || !hook()) AccountPopups().RebuildShopScreen();
    PlayEffect(InstancePool::GetCachedResource<engine::AudioClip>("Audios/Common/sfx_gauge_up.ogg"));
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("Toast_ActivatePass"), 2);
    Close();
}

void PremiumPassActivePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    RewardInfoPanel = map.Remap(RewardInfoPanel);
    RewardInfoPanel_Super = map.Remap(RewardInfoPanel_Super);
    CurrencyTooltip = map.Remap(CurrencyTooltip);
    TooltipArrow = map.Remap(TooltipArrow);
    TooltipArrow_Super = map.Remap(TooltipArrow_Super);
    // The clone has made no subscription of its own, whatever the flag of its source said.
    subscribed_ = false;
}
