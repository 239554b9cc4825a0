/*
 * Builds the lobby's mode list and reacts to what is chosen in it. OnDataUpdated leads to
 * ScreenSetup, which fetches one pooled entry per table row and lets Setup paint it from the row,
 * the unlock string, the rank season and the match manager. While the screen is enabled, team
 * events are passed on to the entries; disabling it drops the links and returns the entries to the
 * pool. A click writes the chosen row into the match manager and leaves for the lobby, where a
 * guide may follow. The prefab builders at the end must be registered before anything is fetched.
 */
#include "client/Lobby/Screen/Match/MatchModeSelectScreen.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/OutgameCore/ScreenButtons.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/Lobby/MatchModeButton.h"
#include "client/Lobby/LobbyPopupInterfaces.h"
#include "client/OutgameCore/ScreenButtons.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "client/User/TimeStructure.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;
// Gives null when there is no manager, so callers must check: Setup then marks nothing as selected
// and OnClickMode does nothing.
MatchManager* Match() { return MatchManager::Exists() ? MatchManager::Instance() : nullptr; }
// Overload for refs that hold a GameObject directly. Being a non-template, it wins over the
// component version below, which would look for GetGameObject on the object. An empty ref is
// ignored in both.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
template <typename C>
void SetActive(const engine::Ref<C>& c, bool active) {
    if (C* comp = c.Get()) comp->GetGameObject().SetActive(active);
}
// Returns at least one part, even for empty text, and keeps empty parts: "a,,b" gives "a", "" and
// "b". CheckUnlock relies on this when it reads element 0 of each condition. The parts are views
// into the text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}
// A condition the string's author got wrong: logged once per text, never an outcome.
void LogBadCondition(std::string_view condition, std::string_view why) {
    // Static, so the memory of logged texts lasts across calls and entries. The key is the
    // condition alone, copied into a string because the view may not outlive the call; a list
    // rebuilt many times therefore warns once per text.
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> lock(mutex);
    if (logged.insert(std::string(condition)).second)
        rk::Log::Warning("[MatchModeSelectButton.CheckUnlock] '{}': {}; the condition does not hold", condition, why);
}
// Reads field i as a 32-bit number, with surrounding spaces allowed. A missing field, a word, or a
// number outside the range gives nullopt: 3000000000 parses as 64-bit but is refused here, since
// the cast would otherwise change its value.
std::optional<std::int32_t> Argument(const std::vector<std::string_view>& fields, std::size_t i) {
    if (i >= fields.size()) return std::nullopt;
    const auto value = rk::text::ParseInt64(rk::text::Trim(fields[i]));
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}
// Null when there is no atlas manager; the callers pass the result straight to SetSprite.
std::shared_ptr<engine::Sprite> Sprite(AtlasManager::eAtlasTypes type, std::string_view name) {
    AtlasManager* atlases = AtlasManager::Instance();
    return atlases != nullptr ? atlases->GetSpriteFromAtlasType(type, std::string(name)) : nullptr;
}
// Seconds from the session's UTC clock to the target, fractions included. A target 90 seconds
// ahead gives 90 and one 30 seconds past gives -30; without a session or its clock the result is
// 0.
double SecondsUntil(const rk::tables::DateTime& target) {
    SessionData* s = Session();
    if (s == nullptr || !s->Time) return 0;
    return static_cast<double>(target.Ticks() - s->Time->UtcNow().Ticks()) / rk::tables::DateTime::TicksPerSecond;
}

}  // namespace

// ---- unlock strings ------------------------------------------------------------------------------

bool MatchModeSelectButton::CheckUnlock(std::string_view unlockCondition) {
    if (unlockCondition.empty()) return true;
    SessionData* session = Session();
    const std::vector<std::string_view> conditions = Split(unlockCondition, ',');
    std::vector<std::vector<std::string_view>> fields;
    fields.reserve(conditions.size());
    for (std::string_view c : conditions) fields.push_back(Split(c, '/'));
    // Evaluates one condition with three outcomes: true, false, or nullopt for a Lock, which ends
    // the whole check instead of merely failing its group.
    auto holds = [&](std::size_t i) -> std::optional<bool> {  // nullopt: Lock
        const auto& f = fields[i];
        // A condition without a '/' has no kind; the empty kind matches none of the names below
        // and so counts as holding.
        const std::string_view kind = f.size() > 1 ? f[1] : std::string_view();
        if (kind == "Lock") return std::nullopt;
        if (kind == "Total_Notoriety") {
            const auto need = Argument(f, 2);
            // The comma expression logs first and then yields false, so a bad argument fails its
            // group but still lets a later group unlock.
            if (!need) return LogBadCondition(conditions[i], "no number"), false;
            return session != nullptr && session->Trophy && session->Trophy->TotalTrophy() >= *need;
        }
        if (kind == "Play_Count") {
            const auto need = Argument(f, 2);
            if (!need) return LogBadCondition(conditions[i], "no number"), false;
            // Summed in 64 bits so that many pilots cannot overflow the total. Without a session
            // or pilot data the sum stays 0, which still satisfies a threshold of 0.
            std::int64_t plays = 0;
            if (session != nullptr && session->Pilot)
                for (const PilotData& p : session->Pilot->Entries) plays += p.PlayCount;
            return plays >= *need;
        }
        if (kind == "Unit_Level") {
            const auto id = Argument(f, 2);
            const auto level = Argument(f, 3);
            if (!id || !level) return LogBadCondition(conditions[i], "no number"), false;
            // A missing session and a missing pilot both end up as null here, and both are
            // reported as "no pilot entry".
            const PilotData* pilot = session != nullptr && session->Pilot ? session->Pilot->TryGet(*id) : nullptr;
            if (pilot == nullptr) return LogBadCondition(conditions[i], "no pilot entry"), false;
            return pilot->Lv >= *level;
        }
        return true;
    };
    bool result = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<bool> condition = holds(i);
        // Checked before the group's result, so a Lock ends the check even in a group that has
        // already failed. Earlier groups are not affected: one that held has returned true before
        // this point.
        if (!condition) return false;
        // A failed condition does not end its group; the rest are still evaluated, so a Lock
        // further on is still reached and bad arguments are still logged.
        result = result && *condition;
        if (i + 1 == fields.size()) return result;
        // Only the next neighbour's label is compared, so a label that returns after another one
        // starts a new group. In "1/a,2/b,1/c" there are three groups, not two.
        if (fields[i + 1][0] != fields[i][0]) {
            if (result) return true;
            // The next group starts fresh; without the reset one failed group would fail all that
            // follow.
            result = true;
        }
    }
    return result;
}

// ---- MatchModeSelectButton -------------------------------------------------------------------------

void MatchModeSelectButton::OnCloned(const engine::CloneMap& map) {
    InfoButton = map.Remap(InfoButton);
    ModeButton = map.Remap(ModeButton);
    ModeName = map.Remap(ModeName);
    ModeIcon = map.Remap(ModeIcon);
    ModeThumbnail = map.Remap(ModeThumbnail);
    SelectObjects = map.Remap(SelectObjects);
    DimmedObject = map.Remap(DimmedObject);
    LockGroup = map.Remap(LockGroup);
    LockIcon = map.Remap(LockIcon);
    UnlockCondition = map.Remap(UnlockCondition);
    RankGameButtonGroup = map.Remap(RankGameButtonGroup);
    RankGameScreenButton = map.Remap(RankGameScreenButton);
    RankGameTierImage = map.Remap(RankGameTierImage);
    RankGameRemainTimeGroup = map.Remap(RankGameRemainTimeGroup);
    RankGameRemainTimeText = map.Remap(RankGameRemainTimeText);
    RankGameSeasonOffGroup = map.Remap(RankGameSeasonOffGroup);
    RankGameSeasonOffRemainTimeText = map.Remap(RankGameSeasonOffRemainTimeText);
}

void MatchModeSelectButton::OnCreate() {
    // Wired once per instance. OnClickMode reads modeRow_ at the moment of the click, so an entry
    // reused for another row needs no new listener.
    if (engine::Button* b = ModeButton.Get()) DravoUIExtensions::SetListener(b->onClick, [this] { OnClickMode(); });
}

// Paints the entry for a row and decides whether it can be clicked. Entries come from a pool, so
// widgets are switched off as well as on rather than trusted to be in their prefab state. The row
// is copied into modeRow_ for later clicks and team changes.
void MatchModeSelectButton::Setup(const GameModeTableRow& row) {
    modeRow_ = row;
    if (engine::Text* t = ModeName.Get()) t->SetText(Strings::Get(std::string_view(row.ModeName)));
    if (engine::Image* i = ModeIcon.Get()) i->SetSprite(Sprite(AtlasManager::eAtlasTypes::UI_Outgame, row.ModeIcon));
    if (engine::Image* i = ModeThumbnail.Get()) i->SetSprite(Sprite(AtlasManager::eAtlasTypes::BG_Mode, row.ModeThumbnail));
    const std::string_view unlock(row.UnlockCondition);
    const std::string desc = std::string_view(row.UnlockDesc).empty() ? std::string() : Strings::Get(std::string_view(row.UnlockDesc));
    // Compares the whole string, so just this exact text hides the info button. Another lock such
    // as "2/Lock" goes through CheckUnlock below and keeps its info button.
    if (unlock == PermanentLock) {
        SetActive(InfoButton, false);
        if (engine::Button* b = ModeButton.Get()) b->SetInteractable(false);
        SetActive(DimmedObject, true);
        SetActive(LockGroup, true);
        SetActive(LockIcon, true);
        if (engine::Text* t = UnlockCondition.Get()) {
            t->GetGameObject().SetActive(true);
            t->SetText(desc);
        }
        SetActive(SelectObjects, false);
        isModeUnlock = false;
        return;
    }
    isModeUnlock = CheckUnlock(unlock);
    bool seasonOff = false;
    // The rank widgets and the season matter only once the mode is unlocked; a locked rank entry
    // hides them and shows its lock instead.
    if (isModeUnlock && row.ModeMatchCondition == 4) {
        seasonOff = SetRankGameMode(row);
    } else {
        SetActive(RankGameButtonGroup, false);
        SetActive(RankGameRemainTimeGroup, false);
        SetActive(RankGameSeasonOffGroup, false);
    }
    // Dimming has two causes, the lock only one. An unlocked rank mode out of season is dimmed and
    // not clickable, yet shows no lock icon or unlock text, because its season line already
    // explains the state.
    SetActive(DimmedObject, seasonOff || !isModeUnlock);
    if (engine::Button* b = ModeButton.Get()) b->SetInteractable(isModeUnlock && !seasonOff);
    SetActive(LockGroup, !isModeUnlock);
    SetActive(LockIcon, !isModeUnlock);
    if (engine::Text* t = UnlockCondition.Get()) {
        t->GetGameObject().SetActive(!isModeUnlock);
        t->SetText(!isModeUnlock ? desc : std::string());
    }
    if (engine::Button* info = InfoButton.Get()) {
        info->GetGameObject().SetActive(true);
        // The listener captures the ID by value, not the row reference, which is only good for the
        // duration of this call. It is set again on each Setup, so a reused entry opens the info
        // of its new row.
        const std::int32_t id = row.ID;
        DravoUIExtensions::SetListener(info->onClick, [id] {
            if (auto* popup = dynamic_cast<IMatchModeInfoPopup*>(LobbyPages::OpenPopup(MatchModePopupPaths::MatchModeInfo)))
                popup->Setup(id);
        });
    }
    MatchManager* match = Match();
    // Selection goes by match condition, not by row ID. Condition 3 is left out because clicking
    // such an entry opens a popup and never sets the manager's mode.
    const bool selected = isModeUnlock && row.ModeMatchCondition != 3 && match != nullptr &&
                          row.ModeMatchCondition == match->ModeMatchCondition();
    SetActive(SelectObjects, selected);
}

// Fills the rank widgets from the session and returns true when the season is off, which Setup
// uses to dim the entry. Missing rank data counts as season off, with the tier sprite for 0 points
// and a remaining time of 0.
bool MatchModeSelectButton::SetRankGameMode(const GameModeTableRow&) {
    SessionData* session = Session();
    SetActive(RankGameButtonGroup, true);
    if (engine::Button* b = RankGameScreenButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { OpenPageTypeA(MatchModeButton::RankGameScreenPath); });
    const auto* rank = session != nullptr ? session->RankGame.get() : nullptr;
    if (engine::Image* tier = RankGameTierImage.Get())
        tier->SetSprite(RankTierSprite(rank != nullptr ? rank->RankGameSeasonInfo.curPoint : 0));
    const bool on = rank != nullptr && rank->IsSeasonOn();
    // One of the two time lines (a pooled entry may have shown the other before).
    SetActive(RankGameRemainTimeGroup, false);
    SetActive(RankGameSeasonOffGroup, false);
    if (on) {
        SetActive(RankGameRemainTimeGroup, true);
        if (engine::Text* t = RankGameRemainTimeText.Get())
            t->SetText(TimeFormatter::GetRemainingTimeString(SecondsUntil(rank->GetSeasonEndTime()), false));
    } else {
        SetActive(RankGameSeasonOffGroup, true);
        if (engine::Text* t = RankGameSeasonOffRemainTimeText.Get())
            t->SetText(TimeFormatter::GetRemainingTimeString(rank != nullptr ? SecondsUntil(rank->GetNextSeasonStartTime()) : 0, false));
    }
    return !on;
}

void MatchModeSelectButton::OnClickMode() {
    // Returns before the match manager is touched, so opening the friendly room leaves the current
    // mode as it was. The popup ref is kept so that OnTeamUpdated can close it later.
    if (modeRow_.ModeMatchCondition == 3) {
        friendlyMatchPopup = engine::Ref<PopupBase>(LobbyPages::OpenPopup(MatchModePopupPaths::FriendlyMatch));
        return;
    }
    MatchManager* match = Match();
    if (match == nullptr) return;
    // A local copy, because going back to the lobby can disable the screen, and ClearList then
    // hands this entry back to the pool. Everything after that call works from the copy and not
    // from members.
    const GameModeTableRow row = modeRow_;
    match->SetGameModeKey(row.ID);
    match->SetBattleType(row.BattleType);
    match->SetModeMatchCondition(row.ModeMatchCondition);
    // The lobby shows its models without the signature animation on this return.
    LobbyPages::GotoRootWithoutSigniture();
    engine::StoredSettings& settings = engine::Engine::Current().Settings();
    const RuleSetTableRow* rules = Tables::RuleSet() ? (*Tables::RuleSet())[row.RuleSet] : nullptr;
    // At most one guide opens per click, and the two-player guide goes first. A missing table or
    // rule set row just skips it. The Step2 setting is only read here, so the guide returns on
    // each such choice until that setting is changed elsewhere.
    if (rules != nullptr && rules->PlayerCount == 2 && settings.GetInt(Prefs::lobbyGuide_DuoModeIntroduce_Step2, 0) == 0) {
        if (auto* guide = dynamic_cast<IGameModeGuidePopup*>(LobbyPages::OpenPopup(MatchModePopupPaths::GameModeGuide))) {
            guide->SetDuoModeGuideButtons();
            guide->SetDuoModeGuidePopup(0);
        }
    } else if (row.ModeMatchCondition == 4 && settings.GetInt(Prefs::lobbyGuide_RankGameModeIntroduce_Step2, 0) == 0) {
        if (auto* guide = dynamic_cast<IGameModeGuidePopup*>(LobbyPages::OpenPopup(MatchModePopupPaths::GameModeGuide))) {
            guide->SetRankGameModeGuideButtons();
            guide->SetRankGameModeGuidePopup(0);
        }
    }
}

void MatchModeSelectButton::OnTeamUpdated(bool hasTeam) {
    // Locked entries keep the look Setup gave them; a party change must not make them clickable.
    if (!isModeUnlock) return;
    // These modes cannot be entered as a party: they are dimmed and disabled when a team is joined
    // and opened again when it is left.
    const bool restricted = modeRow_.TeamType == 1 || modeRow_.ModeMatchCondition == 3;
    if (restricted) {
        if (engine::Button* b = ModeButton.Get()) b->SetInteractable(!hasTeam);
        SetActive(DimmedObject, hasTeam);
        SetActive(SelectObjects, false);
    } else {
        if (engine::Button* b = ModeButton.Get()) b->SetInteractable(true);
        SetActive(DimmedObject, false);
        SetActive(SelectObjects, true);
    }
    SetActive(LockGroup, false);
    SetActive(LockIcon, false);
    SetActive(UnlockCondition, false);
    // A friendly room popup opened from this entry is closed once the player has a team. The ref
    // is empty if none was opened.
    if (hasTeam)
        if (PopupBase* popup = friendlyMatchPopup.Get()) popup->Close();
}

// ---- MatchModeSelectScreen --------------------------------------------------------------------------

void MatchModeSelectScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    ScrollRect = map.Remap(ScrollRect);
    ListViewContent = map.Remap(ListViewContent);
}

void MatchModeSelectScreen::OnDataUpdated(std::shared_ptr<ScreenBase::Data> data) {
    ScreenBase::OnDataUpdated(std::move(data));
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        const std::string address = AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::BG_Mode);
        // The callback captures the address by value and not the screen, so it can run after the
        // screen is gone.
        atlases->RequestAtlas(address, [address](std::shared_ptr<engine::SpriteAtlas> atlas) {
            if (!atlas) rk::Log::Error("Atlas_ModeBg 아틀라스 로딩 오류 : {}", address);
        });
    }
    ScreenSetup();
}

void MatchModeSelectScreen::OnEnable() {
    SessionData* session = Session();
    if (session == nullptr || !session->Team) return;
    // The handlers hold a ref instead of a raw this and test it before use, so an event that
    // arrives after the screen was destroyed is ignored.
    const engine::Ref<MatchModeSelectScreen> self(this);
    joinedLink_ = session->Team->OnJoinedTeam.SubscribeLinked([self] {
        if (self) self->OnTeamUpdated(true);
    });
    leftLink_ = session->Team->OnLeftFromTeam.SubscribeLinked([self] {
        if (self) self->OnTeamUpdated(false);
    });
}

// Undoes OnEnable and empties the list. Enabling the screen again does not refill it; that takes
// another OnDataUpdated.
void MatchModeSelectScreen::OnDisable() {
    joinedLink_.Unsubscribe();
    leftLink_.Unsubscribe();
    ClearList();
}

void MatchModeSelectScreen::OnTeamUpdated(bool hasTeam) {
    for (const auto& entry : matchModeInfoList)
        if (MatchModeSelectButton* button = entry.Get()) button->OnTeamUpdated(hasTeam);
}

void MatchModeSelectScreen::ClearList() {
    // While the engine shuts down the pool goes with everything else: nothing to hand back.
    if (GetEngine().IsShuttingDown()) {
        matchModeInfoList.clear();
        return;
    }
    // A ref may be empty if its entry was destroyed in the meantime; such entries are skipped and
    // only live ones go back to the pool.
    for (const auto& entry : matchModeInfoList)
        if (MatchModeSelectButton* button = entry.Get()) InstancePool::Release(&button->GetGameObject());
    matchModeInfoList.clear();
}

void MatchModeSelectScreen::ScreenSetup() {
    engine::StoredSettings& settings = engine::Engine::Current().Settings();
    // Showing the list counts as the first step of both guides. Only an unset value is written, so
    // progress already stored is not overwritten. The second step has keys of its own, which
    // OnClickMode reads.
    for (std::string_view key : {Prefs::lobbyGuide_DuoModeIntroduce_Step1, Prefs::lobbyGuide_RankGameModeIntroduce_Step1})
        if (settings.GetInt(key, 0) == 0) settings.SetInt(key, 1);
    // A second hand-over of data while shown builds the list anew rather than twice.
    ClearList();
    const auto& table = Tables::GameMode();
    if (!table) {
        rk::Log::Warning("[MatchModeSelectScreen.ScreenSetup] no GameMode table");
        return;
    }
    // Sorts pointers rather than copies of the rows. They point into the loaded table and are used
    // only within this call.
    std::vector<const GameModeTableRow*> rows;
    for (const GameModeTableRow& row : table->Rows()) rows.push_back(&row);
    // Stable, so rows with the same Order stay in table order and the list looks the same each
    // time.
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->Order < b->Order; });
    for (const GameModeTableRow* row : rows) {
        if (std::string_view(row->ModeName).empty()) continue;
        auto* entry = InstancePool::Fetch<MatchModeSelectButton>(MatchModeSelectButton::ResourcePath, InstancePool::Category::Outgame,
                                                                 ListViewContent.Get());
        if (entry == nullptr) {
            rk::Log::Error("[MatchModeSelectScreen.ScreenSetup] no entry prefab at {}", MatchModeSelectButton::ResourcePath);
            // The path is the same for every row, so a failed fetch ends the loop instead of
            // logging one error per row.
            return;
        }
        entry->Setup(*row);
        // Puts the scale back to 1, since a pooled entry or its new parent may leave it with
        // another value.
        entry->GetTransform().SetLocalScale({1, 1, 1});
        matchModeInfoList.emplace_back(entry);
    }
    // Back to the left end, so a rebuilt list starts at its first entry.
    if (engine::ScrollRect* scroll = ScrollRect.Get()) scroll->SetHorizontalNormalizedPosition(0);
}

// ---- prefabs ------------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;

// The fill doubles as the button's target graphic, so the returned button already has the image it
// reacts with.
engine::Button& MakeButton(engine::GameObject& go, engine::Color color) {
    auto& image = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    return button;
}

// Builds the entry's widget tree and stores a ref to each part that Setup and the team updates
// change. The preferred size repeats the rect size because the list's layout group reads it from
// the LayoutElement.
void BuildEntry(engine::GameObject& root) {
    auto& rect = root.MakeRect();
    rect.SetSizeDelta({227, 373});
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredWidth = 227;
    layout.preferredHeight = 373;
    auto& entry = root.AddComponent<MatchModeSelectButton>();
    engine::GameObject& mode = Box(root, "ModeButton", {0, 0}, {227, 373});
    entry.ModeButton = engine::Ref<engine::Button>(&MakeButton(mode, engine::Color::FromBytes(40, 64, 96)));
    engine::GameObject& thumb = Box(mode, "ModeThumbnail", {0, 40}, {213, 280});
    auto& thumbImage = thumb.AddComponent<engine::Image>();
    thumbImage.SetRaycastTarget(false);
    entry.ModeThumbnail = engine::Ref<engine::Image>(&thumbImage);
    engine::GameObject& icon = Box(mode, "ModeIcon", {0, 80}, {93, 93});
    auto& iconImage = icon.AddComponent<engine::Image>();
    iconImage.SetRaycastTarget(false);
    entry.ModeIcon = engine::Ref<engine::Image>(&iconImage);
    engine::Text& name = Label(mode, "ModeName", {0, -140}, 25, {213, 47});
    entry.ModeName = engine::Ref<engine::Text>(&name);
    engine::GameObject& select = Box(root, "SelectObjects", {0, -177}, {200, 9});
    Fill(select, engine::Color::FromBytes(255, 206, 60)).SetRaycastTarget(false);
    entry.SelectObjects = engine::Ref<engine::GameObject>(&select);
    engine::GameObject& dim = Box(root, "DimmedObject", {0, 0}, {227, 373});
    // Lies over the whole mode button but takes no raycasts, so it only darkens. Whether a click
    // counts is decided by the button's interactable flag, not by this cover.
    Fill(dim, engine::Color{0, 0, 0, 0.55f}).SetRaycastTarget(false);
    entry.DimmedObject = engine::Ref<engine::GameObject>(&dim);
    // Parent of both the lock icon and the unlock text, so hiding this group hides them as well.
    engine::GameObject& lock = Box(root, "LockGroup", {0, 27}, {200, 133});
    entry.LockGroup = engine::Ref<engine::GameObject>(&lock);
    engine::GameObject& lockIcon = Box(lock, "LockIcon", {0, 27}, {60, 60});
    auto& lockImage = Fill(lockIcon, engine::Color::FromBytes(200, 200, 210));
    lockImage.SetRaycastTarget(false);
    entry.LockIcon = engine::Ref<engine::Image>(&lockImage);
    engine::Text& unlock = Label(lock, "UnlockCondition", {0, -33}, 17, {200, 53});
    entry.UnlockCondition = engine::Ref<engine::Text>(&unlock);
    engine::GameObject& info = Box(root, "InfoButton", {87, 160}, {43, 43});
    entry.InfoButton = engine::Ref<engine::Button>(&MakeButton(info, engine::Color::FromBytes(90, 140, 220)));
    Label(info, "Label", {0, 0}, 27, {43, 43}).SetText("i");
    engine::GameObject& rank = Box(root, "RankGameButtonGroup", {0, -93}, {213, 53});
    entry.RankGameButtonGroup = engine::Ref<engine::GameObject>(&rank);
    engine::GameObject& rankButton = Box(rank, "RankGameScreenButton", {-73, 0}, {53, 53});
    entry.RankGameScreenButton = engine::Ref<engine::Button>(&MakeButton(rankButton, engine::Color::FromBytes(60, 60, 80)));
    engine::GameObject& tier = Box(rankButton, "RankGameTierImage", {0, 0}, {48, 48});
    auto& tierImage = tier.AddComponent<engine::Image>();
    tierImage.SetRaycastTarget(false);
    entry.RankGameTierImage = engine::Ref<engine::Image>(&tierImage);
    // Shares position and size with the season-off group below; SetRankGameMode shows one of the
    // two. Taken as centred boxes, the tier button spans -99.5 to -46.5 and this line continues
    // from -46.5 to 100.5.
    engine::GameObject& remain = Box(rank, "RankGameRemainTimeGroup", {27, 0}, {147, 40});
    entry.RankGameRemainTimeGroup = engine::Ref<engine::GameObject>(&remain);
    entry.RankGameRemainTimeText = engine::Ref<engine::Text>(&Label(remain, "RankGameRemainTimeText", {0, 0}, 17, {147, 40}));
    engine::GameObject& off = Box(rank, "RankGameSeasonOffGroup", {27, 0}, {147, 40});
    entry.RankGameSeasonOffGroup = engine::Ref<engine::GameObject>(&off);
    entry.RankGameSeasonOffRemainTimeText =
        engine::Ref<engine::Text>(&Label(off, "RankGameSeasonOffRemainTimeText", {0, 0}, 17, {147, 40}));
    // Hidden until SetRankGameMode switches it on, so entries of other modes start without rank
    // widgets.
    rank.SetActive(false);
}

void BuildScreen(engine::GameObject& root) {
    // The page's background, title and the back button to the previous page (the lobby).
    BuildLobbyPageFrame(root, engine::Color::FromBytes(18, 26, 40), Strings::Get("MatchModeSelect_Title"));
    auto& screen = root.AddComponent<MatchModeSelectScreen>();
    engine::GameObject& view = Box(root, "ScrollRect", {0, -27}, {1200, 413});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = Box(view, "ListViewContent", {0, 0}, {1200, 400});
    // Anchors and pivot sit at the left middle, so the content grows to the right as entries are
    // added and scroll position 0 shows the first one.
    content.GetRectTransform()->SetAnchorMin({0, 0.5f});
    content.GetRectTransform()->SetAnchorMax({0, 0.5f});
    content.GetRectTransform()->SetPivot({0, 0.5f});
    auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 16;
    row.childAlignment = engine::TextAnchor::MiddleLeft;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    // The width follows the entries: five take 5 * 227 + 4 * 16 = 1199 and fit the 1200 wide view,
    // while six take 1442 and have to be scrolled.
    fitter.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = engine::Ref<engine::RectTransform>(content.GetRectTransform());
    scroll.horizontal = true;
    scroll.vertical = false;
    screen.ScrollRect = engine::Ref<engine::ScrollRect>(&scroll);
    screen.ListViewContent = engine::Ref<engine::GameObject>(&content);
}

}  // namespace

// Has to run before the screen is opened: ScreenSetup fetches entries by the first path and gives
// up with an error if no prefab is found there.
void RegisterMatchModeSelectScreen() {
    engine::RegisterPrefab(MatchModeSelectButton::ResourcePath, BuildEntry);
    engine::RegisterPrefab(MatchModeSelectScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<MatchModeSelectScreen>();
}
