/*
 * Fills the description side of a unit page and runs its buttons: stats, gauges, tabs, the 3D
 * model, and the select, unlock, buy, level-up and trial actions. SetUp reads the unit from the
 * page's shared UnitInfoScreenData and takes the pilot or robot path; both end in OpenCommonUI,
 * which settles the one action button to show. OnCreate wires the buttons, OnEnable and OnDisable
 * pair the subscriptions, and OnEnter and OnExit pair the tab binding and give back the model.
 * Actions go to the server, and the unlock and buy callbacks write the shared data before asking
 * the page to set itself up again. Callbacks that need the panel hold a Ref and look it up when
 * they run, as a reply can outlive the page.
 */
#include "client/Lobby/Screen/UnitSelect/UnitDescPanel.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "client/Common/MaterialController.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/Screen/UnitSelect/UnitInfoScreen.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/RobotTableExtension.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "client/User/BasicStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "client/User/TeamStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "protocol/C2G/Profile.h"
#include "sim/enums/SimEnums.h"
#include "sim/flow/SharedHelpers.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;

// An unset or dead reference is skipped, so the panel works with a layout that lacks some of these
// pieces. The helpers below follow the same rule.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// For references to components: switches the whole game object that carries the component, not
// just the component.
template <typename T>
void ShowOf(const engine::Ref<T>& c, bool on) {
    if (T* x = c.Get()) x->GetGameObject().SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.Get()) x->SetText(text);
}
// Share of a gauge to fill. A need of zero or less would divide by zero, so it counts as full once
// held reaches it: Ratio(5, 0) is 1. Otherwise 12 of 30 gives 0.4. The result is not capped here:
// 45 of 30 gives 1.5.
float Ratio(std::int32_t held, std::int32_t needed) {
    if (needed <= 0) return held >= needed ? 1.0f : 0.0f;
    return static_cast<float>(held) / static_cast<float>(needed);
}
// Gives null when there is no atlas manager, so the caller's image is handed a null sprite in that
// case.
std::shared_ptr<engine::Sprite> UnitSkinSprite(const std::string& name) {
    return AtlasManager::Exists() ? AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, name) : nullptr;
}
// Does nothing without an engine or a sound manager. A clip whose load throws is passed on as
// null, so the exception cannot escape into the tap or reply handler that wanted the sound.
void PlaySound(std::string_view path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr || !SoundManager::Exists()) return;
    std::shared_ptr<engine::AudioClip> clip;
    try {
        clip = eng->GetResources().Load<engine::AudioClip>(path);
    } catch (const std::exception&) {
        clip = nullptr;
    }
    SoundManager::Instance()->PlayEffect(clip, 1, MixerType::Sfx2D);
}
// Takes a string key and looks the text up; ready-made text has to go to ShowToast directly.
void Toast(std::string_view key) {
    PopupManager::Instance()->ShowToast(Strings::Get(key), 2);
}
// Null while the upgrade table is not loaded; IsMaxLevel and NextCost each turn that into a fixed
// answer.
const PilotUpgradeTable* Upgrades() { return Tables::PilotUpgrade() ? Tables::PilotUpgrade().get() : nullptr; }
// Without a table every level counts as the top one, so the panel offers no level-up that it could
// not price.
bool IsMaxLevel(std::int32_t level) {
    const PilotUpgradeTable* table = Upgrades();
    return table == nullptr || PilotUpgradeTableExtension::IsMaxLevel(*table, level);
}
// Cost of the step up from this level: first is compared with the pilot's Point, second is the
// amount printed on the level-up button. A missing table or a lookup that throws gives {0, 0}, so
// callers need no error handling of their own.
std::pair<std::int32_t, std::int32_t> NextCost(std::int32_t level) {
    const PilotUpgradeTable* table = Upgrades();
    if (table == nullptr) return {0, 0};
    try {
        return PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(*table, level);
    } catch (const std::exception& e) {
        rk::Log::Warning("[UnitDescPanel] {}", e.what());
        return {0, 0};
    }
}

// The publisher kit's level-up event of a pilot's level-up reply: the pilot type's name in lower
// case. An id that names no pilot type is logged and sends nothing.
void SendLevelUpLog(std::int32_t pilotMasterId) {
    // The cast takes any number, so an empty name is the sign that the id matches no enumerator.
    const std::string_view name = rk::EnumName(static_cast<Sim::PilotType>(pilotMasterId));
    if (name.empty()) {
        rk::Log::Warning("[UnitDescPanel.UnlockUnit] pilot {} names no pilot type: no level-up log", pilotMasterId);
        return;
    }
    std::string type(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (PelkManager* pelk = PelkManager::Instance())
        pelk->SendAnalyticsLog({{"category", std::string("pub_levelup_log")}, {"level_up_type", type}});
}

}  // namespace

// Looked up through the parents on each call instead of being cached; null when the panel is not
// under a unit page, which callers check.
UnitInfoScreen* UnitDescPanel::Screen() const { return GetGameObject().GetComponentInParent<UnitInfoScreen>(true); }

// The state shared with the page: which unit is shown, its collectible key and its index in the
// page's list. Null without a page or without data. Code that changes the shown unit writes here
// first and then calls the page's Setup.
std::shared_ptr<UnitInfoScreenData> UnitDescPanel::Data() const {
    UnitInfoScreen* screen = Screen();
    return screen != nullptr ? screen->InfoData() : nullptr;
}

// The rect that shows the model, taken from the renderer's own game object; null when no renderer
// is set.
engine::RectTransform* UnitDescPanel::RenderImageRect() const {
    const ModelRenderer* r = UnitModelRenderer.Get();
    return r != nullptr ? r->GetGameObject().GetRectTransform() : nullptr;
}

// Remembers where the two text blocks and the model image rest, which OnEnter puts back, and wires
// the buttons. The positions must be read before anything moves these pieces, or the moved place
// would become the rest position.
void UnitDescPanel::OnCreate() {
    if (LeftDesc) leftOrigin_ = LeftDesc->AnchoredPosition();
    if (RightDesc) rightOrigin_ = RightDesc->AnchoredPosition();
    if (engine::RectTransform* r = RenderImageRect()) renderOrigin_ = r->AnchoredPosition();
    // Handlers capture this Ref instead of the bare pointer: after the panel is destroyed Get
    // gives null and the tap does nothing.
    const engine::Ref<UnitDescPanel> self(this);
    if (UnitSelectButton)
        DravoUIExtensions::SetListener(UnitSelectButton->onClick, [self] {
            if (UnitDescPanel* p = self.Get()) p->OnClickUnitSelectButton();
        });
    if (LeftUnitButton)
        DravoUIExtensions::SetListener(LeftUnitButton->onClick, [self] {
            if (UnitDescPanel* p = self.Get())
                if (UnitInfoScreen* s = p->Screen()) s->Page(-1);
        });
    if (RightUnitButton)
        DravoUIExtensions::SetListener(RightUnitButton->onClick, [self] {
            if (UnitDescPanel* p = self.Get())
                if (UnitInfoScreen* s = p->Screen()) s->Page(1);
        });
    if (AscensionLevelButton)
        DravoUIExtensions::SetListener(AscensionLevelButton->onClick, [self] {
            UnitDescPanel* p = self.Get();
            const auto data = p != nullptr ? p->Data() : nullptr;
            // The ascension popup is its own library's, opened by path.
            if (data && !data->nftKeyId.empty()) LobbyPages::OpenPopup("Prefabs/UI/Popup/AscensionPopup");
        });
    if (AwakeningButton)
        DravoUIExtensions::SetListener(AwakeningButton->onClick, [self] {
            UnitDescPanel* p = self.Get();
            const auto data = p != nullptr ? p->Data() : nullptr;
            if (data && data->nftKeyId.empty()) LobbyPages::OpenPopup("Prefabs/UI/Popup/AwakeningPopup");
        });
    EnsureTabGroup();
    // This handler only shows a toast and touches no panel state, so it captures nothing.
    if (LevelUpLockButton) DravoUIExtensions::SetListener(LevelUpLockButton->onClick, [] { Toast(LevelUpLockToast); });
    if (UnlockButton)
        DravoUIExtensions::SetListener(UnlockButton->onClick, [self] {
            UnitDescPanel* p = self.Get();
            const auto data = p != nullptr ? p->Data() : nullptr;
            // Data is read through p alone, so a non-null data also proves that p is alive.
            if (data) p->UnlockUnit(data->unitId);
        });
    if (ExchangeButton)
        DravoUIExtensions::SetListener(ExchangeButton->onClick, [self] {
            if (UnitDescPanel* p = self.Get()) p->ShowExchangePopup();
        });
    if (ExperienceButton)
        DravoUIExtensions::SetListener(ExperienceButton->onClick, [self] {
            if (UnitDescPanel* p = self.Get()) p->OpenTrial();
        });
    if (UnitBuyButton)
        UnitBuyButton->SetButtonEvent([self] {
            if (UnitDescPanel* p = self.Get()) p->Buy();
        });
    // A guide that is already assigned wins. Otherwise the first child with the interface is
    // taken, so the panel needs no knowledge of the guide's concrete class.
    if (!UnitInfoScreenGuide)
        if (auto* guide = GetGameObject().GetComponentInChildren<IUnitInfoScreenGuide>(true))
            UnitInfoScreenGuide = engine::Ref<IUnitInfoScreenGuide>(guide);
}

// Creates the tab group at most once; calling it again is harmless. OnCreate and OnEnter both call
// it, because the object that carries the group may not be assigned yet at the first call.
void UnitDescPanel::EnsureTabGroup() {
    if (ToggleGroup || !ToggleGroupObject) return;
    auto& group = ToggleGroupObject->AddComponent<::RadioButtonGroup>();
    // Registration is done by hand two lines below, so the group's own pass at start is switched
    // off to avoid a second one.
    group.autoRegisterChildTogglesAtStart = false;
    ToggleGroup = engine::Ref<::RadioButtonGroup>(&group);
    group.RegisterTogglesInChildren();
}

// Subscribes to server messages, match state, team and powershot changes. The flag makes a
// repeated call harmless; without it each reply would be handled twice. Managers and session parts
// that do not exist are left out.
void UnitDescPanel::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    if (NetworkManager::Exists()) {
        NetworkManager* net = NetworkManager::Instance();
        net->Subscribe<C2G::PilotLevelUpRes>(this, &UnitDescPanel::OnPilotLevelUp);
        net->Subscribe<C2G::RobotLevelUpRes>(this, &UnitDescPanel::OnRobotLevelUp);
        net->Subscribe<C2G::TeamReadyStateChangeSig>(this, &UnitDescPanel::OnChangeReadyState);
    }
    const engine::Ref<UnitDescPanel> self(this);
    // Handed to the events beside the callback, so that they can tell when the listener's panel is
    // gone.
    const auto alive = [self] { return !self.IsGone(); };
    if (MatchManager::Exists())
        matchToken_ = MatchManager::Instance()->OnStateChanged.Subscribe(
            [self](MatchManager::StateType s) {
                if (UnitDescPanel* p = self.Get()) p->UpdateLevelUpButton(s);
            },
            alive);
    if (SessionData* session = Session()) {
        if (session->Team)
            teamToken_ = session->Team->OnTeamUpdated.Subscribe(
                [self] {
                    if (UnitDescPanel* p = self.Get()) p->OnTeamModified();
                },
                alive);
        if (session->Pilot)
            exchangeToken_ = session->Pilot->OnPowershotExchange.Subscribe(
                [self] {
                    if (UnitDescPanel* p = self.Get()) p->OnExchangePowershot();
                },
                alive);
    }
}

// Mirror of OnEnable: each subscription made there needs its counterpart here. The managers and
// the session are tested again because they may have gone away since, for example at shutdown.
void UnitDescPanel::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (NetworkManager::Exists()) {
        NetworkManager* net = NetworkManager::Instance();
        net->Unsubscribe<C2G::PilotLevelUpRes>(this, &UnitDescPanel::OnPilotLevelUp);
        net->Unsubscribe<C2G::RobotLevelUpRes>(this, &UnitDescPanel::OnRobotLevelUp);
        net->Unsubscribe<C2G::TeamReadyStateChangeSig>(this, &UnitDescPanel::OnChangeReadyState);
    }
    if (MatchManager::Exists()) MatchManager::Instance()->OnStateChanged.Unsubscribe(matchToken_);
    if (SessionData* session = Session()) {
        if (session->Team) session->Team->OnTeamUpdated.Unsubscribe(teamToken_);
        if (session->Pilot) session->Pilot->OnPowershotExchange.Unsubscribe(exchangeToken_);
    }
}

// Brings the page to its starting look on each entry: pieces at rest, model image on, info tab
// selected. It does not fill in the unit; that is the work of SetUp. The closing OnTeamModified
// refreshes the trial and level-up buttons from the current state, since changes during the time
// off screen were not heard.
void UnitDescPanel::OnEnter() {
    if (LeftDesc) LeftDesc->SetAnchoredPosition(leftOrigin_);
    if (RightDesc) RightDesc->SetAnchoredPosition(rightOrigin_);
    if (engine::RectTransform* r = RenderImageRect()) {
        r->SetAnchoredPosition(renderOrigin_);
        r->GetGameObject().SetActive(true);
    }
    const auto data = Data();
    // A page opened from the combination screen is about one fixed unit, so paging is off. Without
    // data the arrows stay on.
    const bool arrows = !(data && data->isFromCombination);
    ShowOf(LeftUnitButton, arrows);
    ShowOf(RightUnitButton, arrows);
    // Kept off until a level-up reply enables it, so the sequence does not run on entry.
    if (LevelUpSequenceAnimator) LevelUpSequenceAnimator->SetEnabled(false);
    EnsureTabGroup();
    if (ToggleGroup) {
        const engine::Ref<UnitDescPanel> self(this);
        // Entering twice without an exit would otherwise leave two handlers and run each tab
        // change twice.
        if (tabBound_) ToggleGroup->onSelectionChanged.Unsubscribe(tabToken_);
        tabToken_ = ToggleGroup->onSelectionChanged.Subscribe([self](engine::Toggle* t) {
            UnitDescPanel* p = self.Get();
            UnitInfoScreen* s = p != nullptr ? p->Screen() : nullptr;
            if (s == nullptr || t == nullptr) return;
            // Tabs are told apart by widget identity, not by index, so their order in the layout
            // does not matter. The page does the actual switch.
            if (t == p->UnitInfoButton.Get()) s->OnClickUnitInfoButton();
            else if (t == p->StoryButton.Get()) s->OnClickStoryButton();
            else if (t == p->SkinButton.Get()) s->OnClickSkinButton();
        });
        tabBound_ = true;
        ToggleGroup->Select(UnitInfoButton.Get());
    }
    OnTeamModified();
}

// The model belongs to the instance pool: it is handed back, not destroyed. Clearing the reference
// makes a second call a no-op, which matters because both OnExit and SetRenderUnit call this.
void UnitDescPanel::ReleaseModel() {
    if (engine::GameObject* model = unitModelObject.Get()) InstancePool::ReleaseWithChildren(model);
    unitModelObject.Reset();
}

// The pooled model goes back first, before the renderer it hangs under is released.
void UnitDescPanel::OnExit() {
    ReleaseModel();
    if (ModelRenderer* r = UnitModelRenderer.Get()) r->Release();
    if (ToggleGroup) {
        // The handler is removed before the tab is put back, so that this reset does not call the
        // page's tab handlers while it is closing.
        if (tabBound_) ToggleGroup->onSelectionChanged.Unsubscribe(tabToken_);
        tabBound_ = false;
        ToggleGroup->Select(UnitInfoButton.Get());
    }
}

// Redraws everything for the unit in the page's data and can be called again at will, as the
// level-up replies do. The collectible's parts are hidden up front, because only OpenPilotUI turns
// some of them on again and a previous unit may have left them showing. Without data it stops
// after that.
void UnitDescPanel::SetUp() {
    if (engine::Animator* a = LevelUpSequenceAnimator.Get()) a->Play("", 0, 1);
    if (IUnitInfoScreenGuide* guide = UnitInfoScreenGuide.Get()) guide->Hide();
    ShowOf(AwakeningButton, false);
    ShowOf(AscensionLevelButton, false);
    Show(SuperRakmoorIcon, false);
    ShowOf(NFTIdText, false);
    const auto data = Data();
    if (!data) return;
    if (Utilities::Unit::IsPilot(data->unitId))
        OpenPilotUI(data->unitId, data->nftKeyId);
    else
        OpenRobotUI(data->unitId);
    SessionData* session = Session();
    if (engine::Button* trial = ExperienceButton.Get())
        trial->SetInteractable(session != nullptr && session->Pilot && session->Pilot->SelectedID > 0);
}

// Fills the pilot's part of the panel. There are three cases: no entry at all, shown with level 1
// values; an entry at level 0, with pieces collected but the pilot still locked; and an entry at
// level 1 or more. Missing tables give zeros instead of failing.
void UnitDescPanel::OpenPilotUI(std::int32_t pilotId, const std::string& nftKeyId) {
    SessionData* session = Session();
    const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(pilotId) : nullptr;
    const std::optional<PilotData> pilotData = session != nullptr && session->Pilot ? session->Pilot->Get(pilotId, nftKeyId) : std::nullopt;
    // The collectible's details are looked up only when there is a key; a null here keeps all
    // collectible parts hidden further down.
    const C2G::PNftPilotInfo* nft = session != nullptr && session->Pilot && !nftKeyId.empty() ? session->Pilot->TryGetNftInfo(nftKeyId) : nullptr;
    ShowOf(TrophyButton, pilotData.has_value());
    Show(TrophyGauge, pilotData.has_value());
    // A locked pilot has level 0 in its entry but reads as Lv.1, the level it gets when unlocked.
    SetText(TrophyGaugeLevelText, pilotData ? fmt::format("Lv.{}", std::max(pilotData->Lv, 1)) : std::string("Lv.1"));
    if (TrophyButton) {
        const engine::Ref<UnitDescPanel> self(this);
        DravoUIExtensions::SetListener(TrophyButton->onClick, [self] {
            UnitDescPanel* p = self.Get();
            UnitInfoScreen* s = p != nullptr ? p->Screen() : nullptr;
            if (s == nullptr) return;
            auto trophy = std::make_shared<TrophyScreenData>();
            // The unit is read at the time of the tap, not captured, so after paging the road of
            // the pilot now shown opens.
            trophy->selectedId = s->CurrentUnitId();
            LobbyPages::OpenScreen(LobbyScreenPaths::Trophy, trophy);
        });
    }
    const std::int32_t level = pilotData ? pilotData->Lv : 1;
    // Uses the simulation's own formula. The growth per level is turned into the simulation's
    // fixed-point form first, so the figure does not come from separate float arithmetic.
    const std::int32_t hp = row != nullptr ? Sim::Utilities::CalculateHP(row->HP, lockstep::FP::FromRaw(RealExtension::ToFP(row->HP_Lv)), level) : 0;
    SetText(HealthText, std::to_string(hp));
    const std::int32_t acquire = row != nullptr ? row->AcquirePiecesPilot : 0;
    // Copies what the point gauge and text show at this moment, so it must run after they are set.
    auto copyToUnlock = [&] {
        if (UnlockPointGauge && PointGauge) UnlockPointGauge->SetFillAmount(PointGauge->FillAmount());
        if (UnlockPointText && PointText) UnlockPointText->SetText(PointText->GetText());
    };
    // No entry and top level share a branch because neither has a next step to fill towards: the
    // gauge is empty and no hint icon shows. Only the text differs: with 30 pieces needed, a pilot
    // without an entry reads "0 / 30".
    if (!pilotData || IsMaxLevel(pilotData->Lv)) {
        if (PointGauge) PointGauge->SetFillAmount(0);
        SetText(PointText, pilotData ? Strings::Get("UI_Rakmoor_MaxLevelPowerShot") : fmt::format("0 / {}", acquire));
        copyToUnlock();
        Show(UpgradableIcon, false);
        Show(UpgradableButtonEffect, false);
        Show(UnlockableIcon, false);
    } else {
        // What the gauge runs towards depends on the level: pieces to unlock below level 1, points
        // for the next level above it. A locked pilot with 12 of 30 pieces shows "12 / 30" and a
        // gauge of 0.4.
        const std::int32_t needed = pilotData->Lv < 1 ? acquire : NextCost(pilotData->Lv).first;
        if (PointGauge) PointGauge->SetFillAmount(Ratio(pilotData->Point, needed));
        SetText(PointText, fmt::format("{} / {}", pilotData->Point, needed));
        Show(UpgradableIcon, false);
        Show(UpgradableButtonEffect, false);
        Show(UnlockableIcon, false);
        // At level 0 the icon means the pilot can be unlocked, from level 1 on that it can be
        // levelled up, so at most one of the two is on.
        if (pilotData->Lv == 0) {
            copyToUnlock();
            Show(UnlockableIcon, pilotData->Point >= acquire);
        } else {
            const bool up = pilotData->IsLevelUpEnabled();
            Show(UpgradableIcon, up);
            Show(UpgradableButtonEffect, up);
        }
    }
    // On for a locked entry too at this point; OpenCommonUI switches it off again for units not
    // owned, so this has to come first.
    Show(LevelUpGauge, pilotData.has_value());
    UpdateLevelUpButton();
    if (LevelUpButton && pilotData) {
        const engine::Ref<UnitDescPanel> self(this);
        // The listener outlives this call, so it keeps its own copy of the entry. Each SetUp
        // installs a new listener, which is how the copy follows a level-up.
        const PilotData copy = *pilotData;
        DravoUIExtensions::SetListener(LevelUpButton->onClick, [self, copy, nftKeyId] {
            if (UnitDescPanel* p = self.Get()) p->ShowLevelUpPopup(copy, nftKeyId);
        });
    }
    if (UnlockResourceIcon) UnlockResourceIcon->SetSprite(PowerShotSprite);
    if (pilotData && nft != nullptr) {
        // Offered up to and including level 39; from 40 on the button stays hidden.
        ShowOf(AscensionLevelButton, nft->ascensionLevel <= 39);
        SetText(AscensionLevelText, std::to_string(nft->ascensionLevel));
        Show(SuperRakmoorIcon, true);
        ShowOf(NFTIdText, true);
        SetText(NFTIdText, nftKeyId);
        SetText(SuperRakmoorIndex, fmt::format("#{}", nft->offsetNum));
    }
    // The starter pilot's hints, on the description only.
    bool unlockGuide = false;
    if (pilotData && pilotId == Constants::FirstRakmoorId && isMainPanel && session != nullptr) {
        if (IUnitInfoScreenGuide* guide = UnitInfoScreenGuide.Get()) {
            // The session's pilot part needs no check here: pilotData has a value only if it was
            // read from there.
            const PilotData* entry = session->Pilot->TryGet(pilotId);
            std::int32_t plays = 0;
            // Games are summed over all pilots. The selection hint appears only when the total is
            // exactly 1 and another pilot is selected, so a second game ends it.
            for (const PilotData& p : session->Pilot->Entries) plays += p.PlayCount;
            // The unlock hint needs an entry that is not yet owned and holds enough pieces. It is
            // tested first, so the two hints never show together.
            if (!session->Pilot->Exists(pilotId) && entry != nullptr && entry->Point >= acquire) {
                guide->ShowUnlockGuide();
                unlockGuide = true;
            } else if (session->Pilot->SelectedID != Constants::FirstRakmoorId && plays == 1) {
                guide->ShowSelectGuide();
            }
        }
    }
    (void)unlockGuide;
    // Runs last because it has the final say on the gauges and buttons touched above.
    OpenCommonUI(pilotId, nftKeyId);
}

// Robots use none of the trophy, level gauge and level-up parts, so these are hidden in case the
// previous unit was a pilot. What remains is armour, speed and the progress towards unlocking.
void UnitDescPanel::OpenRobotUI(std::int32_t robotId) {
    SessionData* session = Session();
    const RobotTableRow* row = Tables::Robot() ? (*Tables::Robot())[robotId] : nullptr;
    SetText(ArmorTypeText, row != nullptr ? RobotTableExtension::GetArmorTypeString(*row) : std::string());
    SetText(SpeedText, row != nullptr ? Strings::Get(row->Feature) : std::string());
    ShowOf(TrophyButton, false);
    Show(TrophyGauge, false);
    Show(LevelUpGauge, false);
    ShowOf(LevelUpButton, false);
    Show(MaxLevelButton, false);
    Show(UnlockableIcon, false);
    const RobotData* entry = session != nullptr && session->Robot ? session->Robot->Get(robotId) : nullptr;
    const std::int32_t acquire = row != nullptr ? row->AcquirePiecesRobotPart : 0;
    if (entry != nullptr) {
        // Progress is written only for a locked robot that needs pieces: 8 of 20 gives "8 / 20"
        // and a gauge of 0.4.
        if (entry->Lv == 0 && acquire > 0) {
            if (UnlockPointGauge) UnlockPointGauge->SetFillAmount(Ratio(entry->Point, acquire));
            SetText(UnlockPointText, fmt::format("{} / {}", entry->Point, acquire));
        }
        // The icon needs an entry at level 0 with enough pieces, the same test that makes
        // OpenCommonUI offer the unlock button.
        Show(UnlockableIcon, entry->Lv == 0 && entry->Point >= acquire);
    } else {
        if (UnlockPointGauge) UnlockPointGauge->SetFillAmount(0);
        SetText(UnlockPointText, fmt::format("0 / {}", acquire));
    }
    if (UnlockResourceIcon) UnlockResourceIcon->SetSprite(RobotPartSPrite);
    // Robots carry no collectible key, so an empty one is passed.
    OpenCommonUI(robotId, std::string());
}

// Shows the unit's display stats, looked up by id alone; the player's level plays no part. A range
// below 4 is short: 3 gives the short icon and text, 4 the long ones.
void UnitDescPanel::ChangeUnitStat(std::int32_t unitId) {
    const auto shown = Utilities::Unit::UnitUIDisplayData::Get(unitId);
    const bool shortRange = shown->Stat_Range < 4;
    if (RangeIcon) RangeIcon->SetSprite(UnitSkinSprite(shortRange ? "icon_Range_Type_01" : "icon_Range_Type_02"));
    SetText(RangeText, Strings::Get(shortRange ? "UnitUI_Range_Short" : "UnitUI_Range_Long"));
    if (AttackGauge) AttackGauge->ChangeGauge(shown->Stat_Attack);
    if (DefenceGauge) DefenceGauge->ChangeGauge(shown->Stat_Defence);
    if (MobilityGauge) MobilityGauge->ChangeGauge(shown->Stat_Mobility);
}

// The part shared by pilots and robots: stats, skill panels and the choice of the action button.
// The choice runs in a fixed order: owned, then not yet released, then obtained through play, then
// sold in the shop. The order matters, as an owned unit must never be offered for sale or
// unlocking.
void UnitDescPanel::OpenCommonUI(std::int32_t unitId, const std::string& nftId) {
    ChangeUnitStat(unitId);
    SessionData* session = Session();
    const bool pilot = Utilities::Unit::IsPilot(unitId);
    const bool owned = session != nullptr && (pilot ? session->Pilot && session->Pilot->Has(unitId, nftId)
                                                    : session->Robot && session->Robot->Exists(unitId));
    // Only the panel of the unit's own kind is filled; the two lines below show that one and hide
    // the other.
    if (UnitSkillPanel* panel = (pilot ? PilotSkillPanel : RobotSkillPanel).Get()) panel->SetUnitSkillPanel(unitId, nftId);
    ShowOf(PilotSkillPanel, pilot);
    ShowOf(RobotSkillPanel, !pilot);
    // Closes a skill detail that was left open for the previous unit.
    ShowOf(SkillInfo, false);
    // Off by default; howToGet is the one place in this method that turns it on.
    Show(UnlockGaugeGroup, false);
    Show(PowerStonePanel, pilot && owned);
    const auto data = Data();
    const bool fromCombination = data && data->isFromCombination;
    // These values stand when the table has no row. They lead to the how-to-get branch, not to the
    // coming-soon text or the shop.
    std::int32_t release = 2, shopId = -1, acquire = 0;
    if (const PilotTableRow* p = pilot && Tables::Pilot() ? Tables::Pilot()->GetByUnitId(unitId) : nullptr) {
        release = p->ReleaseState;
        shopId = p->ShopId;
        acquire = p->AcquirePiecesPilot;
    } else if (const RobotTableRow* r = !pilot && Tables::Robot() ? (*Tables::Robot())[unitId] : nullptr) {
        release = r->ReleaseState;
        shopId = r->ShopId;
        acquire = r->AcquirePiecesRobotPart;
    }
    // Holds a string key, not the text itself; it is looked up only when howToGet shows it.
    const std::string getMessage = [&]() -> std::string {
        if (pilot) {
            const PilotTableRow* p = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(unitId) : nullptr;
            return p != nullptr ? std::string(p->GetMessage) : std::string();
        }
        const RobotTableRow* r = Tables::Robot() ? (*Tables::Robot())[unitId] : nullptr;
        return r != nullptr ? std::string(r->GetMessage) : std::string();
    }();
    // Shows either the unlock button or the info box, and swaps the level gauge for the unlock
    // gauge, whose figures the pilot or robot path has already written.
    auto howToGet = [&](bool unlock) {
        ActivateButtonObject(unlock ? (UnlockButton ? &UnlockButton->GetGameObject() : nullptr) : GetInfoButton.Get());
        SetText(GetInfoText, Strings::Get(getMessage));
        Show(LevelUpGauge, false);
        Show(UnlockGaugeGroup, true);
    };
    if (owned) {
        // owned already proves that the session and its pilot or robot part exist. A pilot counts
        // as selected only when both id and key match, since the plain pilot and a collectible one
        // share the id; no selected key is read as the empty key of the plain pilot.
        const bool selected = pilot ? session->Pilot->SelectedID == unitId && session->Pilot->SelectedNftId.value_or("") == nftId
                                    : session->Robot->SelectedID == unitId;
        // Opened from the combination screen, the page shows the disabled button whether or not
        // the unit is selected.
        if (fromCombination)
            ActivateButtonObject(UnitSelectDisableButton.Get());
        else
            ActivateButtonObject(selected ? UnitApplyButton.Get() : (UnitSelectButton ? &UnitSelectButton->GetGameObject() : nullptr));
    } else if (release == 1) {
        // Tested before the shop, so a unit that is not out yet shows this text even when its row
        // names a shop item.
        ActivateButtonObject(GetInfoButton.Get());
        SetText(GetInfoText, Strings::Get("GetMessage_Comingsoon"));
    } else if (shopId == -1) {
        // Starting at -1 keeps a unit without an entry apart from a locked one at level 0, so it
        // gets the info box even when no pieces are needed.
        std::int32_t held = -1, level = -1;
        if (session != nullptr && pilot && session->Pilot)
            if (const PilotData* e = session->Pilot->TryGet(unitId)) held = e->Point, level = e->Lv;
        if (session != nullptr && !pilot && session->Robot)
            if (const RobotData* e = session->Robot->Get(unitId)) held = e->Point, level = e->Lv;
        // With 30 pieces needed, a level 0 entry holding 30 gets the unlock button and one holding
        // 29 the info box.
        howToGet(level == 0 && held >= acquire);
    } else {
        ActivateButtonObject(UnitBuyButton ? &UnitBuyButton->GetGameObject() : nullptr);
        const ShopTableRow* shop = Tables::Shop() ? Tables::Shop()->GetByShopID(unitId) : nullptr;
        if (UnitBuyButton) UnitBuyButton->Setup(shop);
    }
}

// Reports which action button is on, or null if none is. The list must name the same objects as
// ActivateButtonObject. Only each object's own flag is read, not whether its parents are active.
engine::GameObject* UnitDescPanel::ShownAction() const {
    for (engine::GameObject* go : {UnitBuyButton ? &UnitBuyButton->GetGameObject() : nullptr, UnitApplyButton.Get(), GetInfoButton.Get(),
                                   UnlockButton ? &UnlockButton->GetGameObject() : nullptr,
                                   UnitSelectButton ? &UnitSelectButton->GetGameObject() : nullptr, UnitSelectDisableButton.Get()})
        if (go != nullptr && go->ActiveSelf()) return go;
    return nullptr;
}

// Turns on the given object and turns off the other action buttons, so at most one shows. Passing
// null hides them all, which is what happens when the wanted button is not in the layout. A new
// action button has to be added here and in ShownAction.
void UnitDescPanel::ActivateButtonObject(engine::GameObject* button) {
    for (engine::GameObject* go : {UnitBuyButton ? &UnitBuyButton->GetGameObject() : nullptr, UnitApplyButton.Get(), GetInfoButton.Get(),
                                   UnlockButton ? &UnlockButton->GetGameObject() : nullptr,
                                   UnitSelectButton ? &UnitSelectButton->GetGameObject() : nullptr, UnitSelectDisableButton.Get()})
        if (go != nullptr) go->SetActive(go == button);
}

// Locks or frees the three tabs together, without changing which one is selected.
void UnitDescPanel::ChangeTogglesInteractable(bool isOn) {
    for (auto* t : {&UnitInfoButton, &StoryButton, &SkinButton})
        if (engine::Toggle* x = t->Get()) x->SetInteractable(isOn);
}

// Works out the level-up area from the session each time. The match state passed in is ignored; it
// serves only as a signal to refresh. All variants are hidden first, so every early return leaves
// a clean state with none of them showing.
void UnitDescPanel::UpdateLevelUpButton(MatchManager::StateType) {
    ShowOf(LevelUpButton, false);
    ShowOf(LevelUpLockButton, false);
    Show(MaxLevelButton, false);
    ShowOf(ExchangeButton, false);
    const auto data = Data();
    SessionData* session = Session();
    if (!data || session == nullptr || !session->Pilot) return;
    const auto entry = session->Pilot->Get(data->unitId, data->nftKeyId);
    if (!entry) return;
    if (IsMaxLevel(entry->Lv)) {
        // At the top level, leftover points are shown as a number on the exchange button; with
        // none left the plain top-level mark appears instead.
        if (entry->Point > 0) {
            ShowOf(ExchangeButton, true);
            ExchangeButton->SetEnabled(false);
            ExchangeButton->SetInteractable(false);
            SetText(ExchangeButtonText, std::to_string(entry->Point));
        } else {
            Show(MaxLevelButton, true);
        }
        return;
    }
    const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(data->unitId) : nullptr;
    // A locked pilot costs only its unlock pieces, so the second part is 0; from level 1 on both
    // parts come from the upgrade table.
    const auto cost = entry->Lv < 1 ? std::pair<std::int32_t, std::int32_t>{row != nullptr ? row->AcquirePiecesPilot : 0, 0} : NextCost(entry->Lv);
    SetText(LevelUpCostText, std::to_string(cost.second));
    if (engine::Button* b = LevelUpButton.Get()) {
        // Only the points decide whether the button is live; the second part of the cost is just
        // printed. With 40 points of 50 needed it is dimmed to half and cannot be tapped.
        const bool enough = entry->Point >= cost.first;
        b->SetInteractable(enough);
        if (auto* group = b->GetGameObject().GetComponent<engine::CanvasGroup>()) group->SetAlpha(enough ? 1.0f : 0.5f);
        // Hidden at level 0, where OpenCommonUI's unlock button takes its place.
        b->GetGameObject().SetActive(entry->Lv > 0);
    }
}

// Unlocking is sent as a level-up request that takes the unit to level 1. Nothing changes locally
// until the server agrees; the reply then writes the page's data and sets the page up again.
void UnitDescPanel::UnlockUnit(std::int32_t unitId) {
    if (!NetworkManager::Exists()) return;
    const engine::Ref<UnitDescPanel> self(this);
    if (Utilities::Unit::IsPilot(unitId)) {
        C2G::PilotLevelUpReq req;
        req.pilotMasterID = unitId;
        // What pieces unlock is the plain pilot, so no collectible key is sent.
        req.nftKeyId = std::string();
        NetworkManagerExtensions::SendWithBlocking<C2G::PilotLevelUpRes>(*NetworkManager::Instance(), req, [self, unitId](const C2G::PilotLevelUpRes& res) {
            if (res.errorCode != MsgErrorCode::Success) return;
            // The event goes out whether or not the page is still there.
            SendLevelUpLog(res.pilotBaseInfo ? res.pilotBaseInfo->PilotMasterID : 0);
            UnitDescPanel* p = self.Get();
            if (p == nullptr) return;
            const std::int32_t nftPilot = res.nftPilotInfo ? res.nftPilotInfo->pilotMasterId : 0;
            const std::int32_t level = res.pilotBaseInfo ? res.pilotBaseInfo->Level : 0;
            // Only a plain pilot that has just reached level 1 is an unlock. Other successful
            // replies end here and leave the page's position alone.
            if (nftPilot != 0 || level != 1) return;
            Prefs::RemoveNewNotice(NewNoticeType::Pilot, unitId);
            if (res.finalDeltas) SessionData::ItemStructure::PlayRewardReceivingSequence(*res.finalDeltas);
            UnitInfoScreen* s = p->Screen();
            const auto data = p->Data();
            if (s == nullptr || !data) return;
            const auto list = s->UnitIdList();
            // An unlock can change the pilot's place in the sorted list, so its index is searched
            // again under the plain key; -1 means it is not in the list.
            const auto it = std::find(list.begin(), list.end(), SortedUnitIdList::Entry{unitId, std::string()});
            data->index = it != list.end() ? static_cast<std::int32_t>(it - list.begin()) : -1;
            data->unitId = unitId;
            data->nftKeyId.clear();
            // Must come after the three writes above, as the page sets itself up from this data.
            s->Setup();
        });
    } else {
        C2G::RobotLevelUpReq req;
        req.robotMasterID = unitId;
        NetworkManagerExtensions::SendWithBlocking<C2G::RobotLevelUpRes>(*NetworkManager::Instance(), req, [self, unitId](const C2G::RobotLevelUpRes& res) {
            UnitDescPanel* p = self.Get();
            if (p == nullptr || res.errorCode != MsgErrorCode::Success) return;
            // As with pilots, only a robot that has just reached level 1 counts as unlocked.
            if (!res.robotInfo || res.robotInfo->robotLevel != 1) return;
            if (res.finalDeltas) SessionData::ItemStructure::PlayRewardReceivingSequence(*res.finalDeltas);
            const auto data = p->Data();
            UnitInfoScreen* s = p->Screen();
            if (!data || s == nullptr) return;
            // The old index may no longer match the list, so it is dropped and the unit is named
            // by its id alone.
            data->index = -1;
            data->unitId = unitId;
            s->Setup();
        });
    }
}

void UnitDescPanel::Buy() {
    const auto data = Data();
    SessionData* session = Session();
    if (!data || session == nullptr || !session->Shop) return;
    const ShopTableRow* shop = Tables::Shop() ? Tables::Shop()->GetByShopID(data->unitId) : nullptr;
    if (shop == nullptr) {
        rk::Log::Warning("[UnitDescPanel.Buy] no shop row {}", data->unitId);
        return;
    }
    const engine::Ref<UnitDescPanel> self(this);
    // The callback reads the page's data afresh instead of using the pointer from the tap, as the
    // page may be gone by then. It drops the index and the key, so the page is set up by unit id
    // for the plain unit.
    session->Shop->ShowShopPopup(*shop, [self] {
        UnitDescPanel* p = self.Get();
        const auto d = p != nullptr ? p->Data() : nullptr;
        if (!d) return;
        d->index = -1;
        d->nftKeyId.clear();
        if (UnitInfoScreen* s = p->Screen()) s->Setup();
    });
}

// Checks the points once more against the copy taken when the panel was last filled; if they fall
// short, a toast appears and no popup opens.
void UnitDescPanel::ShowLevelUpPopup(const PilotData& pilotData, const std::string& nftKeyId) {
    (void)nftKeyId;
    if (pilotData.Point < NextCost(pilotData.Lv).first) {
        Toast("Error_Powershot_NotEnough");
        return;
    }
    // The confirm popup is its own library's; it sends the level-up, whose reply arrives here.
    PopupBase* popup = LobbyPages::OpenPopup("Prefabs/UI/Popup/LevelUpConfirmPopup");
    // Kept so that OnPilotLevelUp can close the popup when the reply comes; empty if the popup did
    // not open.
    levelUpConfirmPopup = engine::Ref<engine::GameObject>(popup != nullptr ? &popup->GetGameObject() : nullptr);
}

void UnitDescPanel::ShowExchangePopup() { LobbyPages::OpenPopup("Prefabs/UI/Popup/ExchangePopup"); }

// Asks the server to select the shown unit. The local selection changes and the interface returns
// to its root only on success. The id and key are copied at the tap, so the reply selects the unit
// that was tapped even if the page has moved on. The reply handlers do not use the panel, so they
// work after it is gone.
void UnitDescPanel::OnClickUnitSelectButton() {
    const auto data = Data();
    if (!data || !NetworkManager::Exists()) return;
    const std::int32_t unitId = data->unitId;
    const std::string key = data->nftKeyId;
    if (Utilities::Unit::IsPilot(unitId)) {
        PlaySound("Audios/Common/sfx_select_pilot.ogg");
        C2G::SelectPilotReq req;
        req.pilotMasterID = unitId;
        req.nftKeyId = key;
        NetworkManagerExtensions::SendWithBlocking<C2G::SelectPilotRes>(*NetworkManager::Instance(), req, [unitId, key](const C2G::SelectPilotRes& res) {
            if (res.errorCode != MsgErrorCode::Success) {
                rk::Log::Warning("[SelectPilotRes] {}", rk::EnumToString(res.errorCode));
                return;
            }
            if (SessionData* session = Session(); session != nullptr && session->Pilot) session->Pilot->Select(unitId, key);
            if (UIController* ui = UIController::Instance()) ui->GotoRoot();
        });
    } else {
        PlaySound("Audios/Common/sfx_select_robot.ogg");
        C2G::SelectRobotReq req;
        req.robotMasterID = unitId;
        NetworkManagerExtensions::SendWithBlocking<C2G::SelectRobotRes>(*NetworkManager::Instance(), req, [unitId](const C2G::SelectRobotRes& res) {
            if (res.errorCode != MsgErrorCode::Success) return;
            if (SessionData* session = Session(); session != nullptr && session->Robot) session->Robot->Select(unitId);
            if (UIController* ui = UIController::Instance()) ui->GotoRoot();
        });
    }
}

// Clears the "new" marks of all skins of the shown unit at once. The kind of notice follows the
// unit type, as pilot and robot skins are kept apart. The badge is hidden even when there is no
// data.
void UnitDescPanel::ResetNewSkinNotice() {
    const auto data = Data();
    if (data) {
        std::vector<std::int32_t> skins;
        if (const auto& table = Tables::Skin())
            for (const SkinTableRow& s : table->Rows())
                if (s.UnitId == data->unitId) skins.push_back(s.Id);
        Prefs::RemoveNewNotice(data->unitType == LobbyUnitType::Pilot ? NewNoticeType::PilotSkin : NewNoticeType::RobotSkin,
                               std::span<const std::int32_t>(skins));
    }
    Show(SkinNoticeNew, false);
}

// Puts a pooled model of the unit in the given skin under the renderer. The old model goes back
// first, so when a step fails the view is empty and does not show the previous unit.
void UnitDescPanel::SetRenderUnit(std::int32_t unitId, std::int32_t skinId, bool isPlayVoice) {
    ReleaseModel();
    ModelRenderer* renderer = UnitModelRenderer.Get();
    if (renderer == nullptr) return;
    // Done before the model's parent is asked for.
    renderer->Initialize(true);
    engine::Transform* parent = renderer->ModelTransform();
    const auto path = Paths::UnitOutgame(unitId, skinId);
    if (!path || parent == nullptr) {
        rk::Log::Warning("[UnitDescPanel.SetRenderUnit] no model of unit {} skin {}", unitId, skinId);
        return;
    }
    engine::GameObject* model = InstancePool::Fetch(*path, InstancePool::Category::Outgame, &parent->GetGameObject());
    if (model == nullptr) {
        rk::Log::Warning("[UnitDescPanel.SetRenderUnit] no model at '{}'", *path);
        return;
    }
    // Recorded as soon as the model is fetched, so that ReleaseModel can give it back.
    unitModelObject = engine::Ref<engine::GameObject>(model);
    model->GetTransform().SetLocalPosition({0, 0, 0});
    // A pooled model may still carry the controller from an earlier use, so it is added only when
    // absent.
    if (model->GetComponent<MaterialController>() == nullptr) model->AddComponent<MaterialController>();
    // The children must move too, since each object carries its own layer.
    model->SetLayerRecursively(renderer->Layer());
    // Position and rotation are set each time because a pooled model may keep those of its last
    // use. Pilots face straight ahead, robots are turned by 30 degrees.
    model->GetTransform().SetLocalEulerAngles(Utilities::Unit::IsPilot(unitId) ? engine::Vector3{0, 0, 0} : engine::Vector3{0, 30, 0});
    if (auto* unit = model->GetComponentInChildren<OutgameUnitModel>()) unit->PlaySignature(true, isPlayVoice);
}

// Opens the trial with the unit under view and the player's selected unit of the other kind.
// Nothing happens when a session part is missing.
void UnitDescPanel::OpenTrial() {
    UnitInfoScreen* s = Screen();
    const auto data = Data();
    SessionData* session = Session();
    if (s == nullptr || !data || session == nullptr || !session->Pilot || !session->Robot) return;
    const auto list = s->UnitIdList();
    // The index can be -1 after an unlock or a purchase, or lie past the end of a list that got
    // shorter; the id and key in the page's data are used then.
    const bool inRange = data->index >= 0 && data->index < static_cast<std::int32_t>(list.size());
    const SortedUnitIdList::Entry current = inRange ? list[static_cast<std::size_t>(data->index)] : SortedUnitIdList::Entry{data->unitId, data->nftKeyId};
    auto trial = std::make_shared<ExperienceScreenData>();
    if (data->unitType == LobbyUnitType::Pilot) {
        trial->pilotId = current.first;
        trial->nftKeyId = current.second;
        trial->robotId = session->Robot->SelectedID;
    } else {
        trial->pilotId = session->Pilot->SelectedID;
        trial->robotId = current.first;
    }
    // An owned unit goes in wearing its selected skin, any other in its default one.
    auto skinOf = [](std::int32_t id, bool owned, std::int32_t selected) {
        if (owned) return selected;
        const auto shown = Utilities::Unit::UnitUIDisplayData::Get(id);
        return shown->DefaultSkinId;
    };
    const PilotData* pilot = session->Pilot->TryGet(trial->pilotId);
    const RobotData* robot = session->Robot->Get(trial->robotId);
    // The 0 passed for a missing entry is never used: owned is false in that case and the default
    // skin is taken.
    trial->pilotSkin = skinOf(trial->pilotId, session->Pilot->Exists(trial->pilotId) && pilot != nullptr, pilot != nullptr ? pilot->SelectedSkinId : 0);
    trial->robotSkin = skinOf(trial->robotId, session->Robot->Exists(trial->robotId) && robot != nullptr, robot != nullptr ? robot->SelectedSkinId : 0);
    LobbyPages::OpenScreen(LobbyScreenPaths::Experience, trial);
}

// Handles each level-up reply, from the confirm popup and from UnlockUnit alike. Errors are
// reported and end the method. On success the panel is redrawn first and the effects follow,
// except for an unlock, which stops before them.
void UnitDescPanel::OnPilotLevelUp(const C2G::PilotLevelUpRes& res) {
    // The popup may have been closed already; its reference then gives null and only the reset is
    // left to do.
    auto closeConfirm = [this] {
        if (engine::GameObject* go = levelUpConfirmPopup.Get())
            if (auto* popup = go->GetComponent<PopupBase>()) popup->Close();
        levelUpConfirmPopup.Reset();
    };
    if (res.errorCode == MsgErrorCode::PLAYER_PILOT_LEVEL_CANNOT_UP_WHILE_MINTING) {
        // This constant is the text itself, so it goes to ShowToast directly and not through the
        // key lookup of Toast.
        PopupManager::Instance()->ShowToast(std::string(MintingLevelUpToast), 2);
        closeConfirm();
        return;
    }
    if (res.errorCode != MsgErrorCode::Success) {
        {
            const engine::Ref<UnitDescPanel> self(this);
            // Other errors show their enum name. The confirm popup is closed from this popup's
            // callback, not at once.
            PopupManager::Instance()->ShowCommonPopup(Strings::Get("Error_Popup_Title"), std::string(rk::EnumToString(res.errorCode)), std::nullopt,
                                                      [self] {
                                                          if (UnitDescPanel* p = self.Get())
                                                              if (engine::GameObject* go = p->levelUpConfirmPopup.Get())
                                                                  if (auto* popup = go->GetComponent<PopupBase>()) popup->Close();
                                                      },
                                                      false, true);
        }
        return;
    }
    // Comes before the effects because SetUp calls Play on the same animator, which would cut into
    // a sequence triggered earlier.
    SetUp();
    closeConfirm();
    const std::int32_t level = res.pilotBaseInfo ? res.pilotBaseInfo->Level : 0;
    SetText(NextLevelText, std::to_string(level));
    // A collectible pilot gets the effects even at level 1; for a plain one level 1 means that it
    // was just unlocked.
    const bool collectible = res.nftPilotInfo && res.nftPilotInfo->pilotMasterId != 0;
    if (!collectible && level == 1) return;  // an unlock: no level-up effects
    if (engine::GameObject* model = unitModelObject.Get())
        if (auto* unit = model->GetComponentInChildren<OutgameUnitModel>()) {
            unit->PlaySignature(true, false);
            // The signature motion plays but its sounds are stopped, leaving room for the level-up
            // voice below.
            unit->ForceStopSignatureSounds(true, false);
        }
    const std::int32_t pilotId = res.pilotBaseInfo ? res.pilotBaseInfo->PilotMasterID : 0;
    if (const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(pilotId) : nullptr)
        VoiceController::PlayVoiceForce(std::string(row->PrefabName) + "LevelUp");
    if (engine::Animator* a = LevelUpSequenceAnimator.Get()) {
        // OnEnter leaves the animator disabled, so it has to be enabled before the trigger is set.
        a->SetEnabled(true);
        a->SetTrigger("LevelUp");
    }
    PlaySound("Audios/Common/sfx_levelup.ogg");
    // The level comes from the config table, with 10 when the table or the value is missing. The
    // toast needs an exact match, so with 10 it shows on reaching 10 and not again at 11.
    const std::int32_t unlockAt =
        Tables::Config() ? ConfigTableExtension::GetIntValue(*Tables::Config(), "PowerStoneSlotUnlockLevel_1", 10) : 10;
    if (level == unlockAt) Toast("PowerStone_Toast_Unlock");
}

// A robot's reply only redraws the panel; the page change after an unlock is done by UnlockUnit's
// own handler.
void UnitDescPanel::OnRobotLevelUp(const C2G::RobotLevelUpRes& res) {
    if (res.errorCode == MsgErrorCode::Success) SetUp();
}

// Signals about other team members are ignored. While the player is ready the select button is
// disabled, so the unit cannot be swapped.
void UnitDescPanel::OnChangeReadyState(const C2G::TeamReadyStateChangeSig& sig) {
    SessionData* session = Session();
    if (session == nullptr || !session->Basic || sig.memberPlayerUID != session->Basic->UID) return;
    if (engine::Button* b = UnitSelectButton.Get()) b->SetEnabled(!sig.isReady);
}

// The trial is open only to a player without a party while no match state is active; a missing
// match manager counts as idle. Otherwise the button is dimmed to half and cannot be tapped. The
// level-up area is refreshed along with it.
void UnitDescPanel::OnTeamModified() {
    SessionData* session = Session();
    const bool inParty = session != nullptr && session->Team && session->Team->HasTeam();
    const bool idle = !MatchManager::Exists() || MatchManager::Instance()->State() == MatchManager::StateType::None;
    if (engine::Button* b = ExperienceButton.Get()) {
        const bool on = !inParty && idle;
        b->SetInteractable(on);
        if (auto* look = b->GetGameObject().GetComponent<engine::CanvasGroup>()) look->SetAlpha(on ? 1.0f : 0.5f);
    }
    UpdateLevelUpButton();
}

// An exchange changes the leftover points, which decide between the exchange button and the
// top-level mark.
void UnitDescPanel::OnExchangePowershot() { UpdateLevelUpButton(); }

// Called on a copy of the panel, whose references still point into the original. Each is mapped to
// its counterpart in the copy; a reference left out would make the copy drive the original's
// widgets. A new widget field therefore needs a line here.
void UnitDescPanel::OnCloned(const engine::CloneMap& map) {
    LeftDesc = map.Remap(LeftDesc);
    RightDesc = map.Remap(RightDesc);
    UnitModelRenderer = map.Remap(UnitModelRenderer);
    BottomGroup = map.Remap(BottomGroup);
    LeftUnitButton = map.Remap(LeftUnitButton);
    RightUnitButton = map.Remap(RightUnitButton);
    ToggleGroupObject = map.Remap(ToggleGroupObject);
    // Reset and not remapped: the group is created at run time, and EnsureTabGroup does nothing
    // while one is set. Cleared, the copy builds and registers its own.
    ToggleGroup.Reset();
    UnitInfoButton = map.Remap(UnitInfoButton);
    StoryButton = map.Remap(StoryButton);
    SkinButton = map.Remap(SkinButton);
    SkinNoticeNew = map.Remap(SkinNoticeNew);
    UnitIcon = map.Remap(UnitIcon);
    SuperRakmoorIcon = map.Remap(SuperRakmoorIcon);
    SuperRakmoorIndex = map.Remap(SuperRakmoorIndex);
    NFTIdText = map.Remap(NFTIdText);
    AscensionLevelButton = map.Remap(AscensionLevelButton);
    AwakeningButton = map.Remap(AwakeningButton);
    AscensionLevelText = map.Remap(AscensionLevelText);
    RangeIcon = map.Remap(RangeIcon);
    RangeText = map.Remap(RangeText);
    HealthText = map.Remap(HealthText);
    ArmorTypeText = map.Remap(ArmorTypeText);
    SpeedText = map.Remap(SpeedText);
    AttackGauge = map.Remap(AttackGauge);
    DefenceGauge = map.Remap(DefenceGauge);
    MobilityGauge = map.Remap(MobilityGauge);
    TrophyGauge = map.Remap(TrophyGauge);
    TrophyGaugeLevelText = map.Remap(TrophyGaugeLevelText);
    TrophyButton = map.Remap(TrophyButton);
    LevelUpGauge = map.Remap(LevelUpGauge);
    UpgradableIcon = map.Remap(UpgradableIcon);
    UpgradableButtonEffect = map.Remap(UpgradableButtonEffect);
    MaxLevelButton = map.Remap(MaxLevelButton);
    PointGauge = map.Remap(PointGauge);
    PointText = map.Remap(PointText);
    LevelUpCostText = map.Remap(LevelUpCostText);
    ExchangeButtonText = map.Remap(ExchangeButtonText);
    NextLevelText = map.Remap(NextLevelText);
    LevelUpButton = map.Remap(LevelUpButton);
    LevelUpLockButton = map.Remap(LevelUpLockButton);
    ExchangeButton = map.Remap(ExchangeButton);
    LevelUpSequenceAnimator = map.Remap(LevelUpSequenceAnimator);
    UnlockGaugeGroup = map.Remap(UnlockGaugeGroup);
    UnlockableIcon = map.Remap(UnlockableIcon);
    UnlockPointGauge = map.Remap(UnlockPointGauge);
    UnlockResourceIcon = map.Remap(UnlockResourceIcon);
    UnlockPointText = map.Remap(UnlockPointText);
    PilotSkillPanel = map.Remap(PilotSkillPanel);
    RobotSkillPanel = map.Remap(RobotSkillPanel);
    SkillInfo = map.Remap(SkillInfo);
    PowerStonePanel = map.Remap(PowerStonePanel);
    UnitSelectButton = map.Remap(UnitSelectButton);
    UnlockButton = map.Remap(UnlockButton);
    UnitSelectDisableButton = map.Remap(UnitSelectDisableButton);
    UnitApplyButton = map.Remap(UnitApplyButton);
    GetInfoButton = map.Remap(GetInfoButton);
    UnitBuyButton = map.Remap(UnitBuyButton);
    GetInfoText = map.Remap(GetInfoText);
    ExperienceButton = map.Remap(ExperienceButton);
    UnitInfoScreenGuide = map.Remap(UnitInfoScreenGuide);
    // The model and the popup belong to the original; if the copy kept the model, it could hand it
    // back to the pool while the original still shows it.
    unitModelObject.Reset();
    levelUpConfirmPopup.Reset();
    // The original's subscriptions and tab binding are not the copy's. With the flags cleared,
    // OnEnable and OnEnter make new ones for it.
    subscribed_ = false;
    tabBound_ = false;
}
