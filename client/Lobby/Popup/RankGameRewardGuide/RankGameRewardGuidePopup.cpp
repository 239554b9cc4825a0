/*
 * Fills the ranked reward guide and builds its prefab. Opening the popup or clicking a tab leads
 * to Setup, which hands the old lines back to the pool, refreshes the best-tier icon and then adds
 * lines through NewLine. The tier tab follows table rows from league to item to reward group; the
 * rank tab filters the top reward rows by the current season. guideElements holds the lines on
 * display, so it has to be emptied together with their release. Both prefabs must be registered
 * before the popup is opened.
 */
#include "client/Lobby/Popup/RankGameRewardGuide/RankGameRewardGuidePopup.h"

#include <exception>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/ItemTables.h"
#include "tables/RewardTables.h"
#include "tables/RankTables.h"
#include "tables/Tables.h"

namespace {
// Checks Exists() before Instance() and returns null when there is no session or it has no rank
// data. Callers must handle null; the pointer is borrowed from the session.
SessionData::RankGameStructure* Rank() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->RankGame.get() : nullptr;
}
}  // namespace

void RankGameRewardGuidePopup::OnCreate() {
    PopupBase::OnCreate();
    // The click handlers capture this reference instead of a bare this and test it first, so a
    // click that outlives the popup does nothing.
    const engine::Ref<RankGameRewardGuidePopup> self(this);
    if (engine::Button* b = TierRewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Setup(true);
        });
    if (engine::Button* b = RankRewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Setup(false);
        });
}

void RankGameRewardGuidePopup::OnOpen() {
    PopupBase::OnOpen();
    Setup(true);
}

RankGameRewardGuideElement* RankGameRewardGuidePopup::NewLine() {
    auto* line = InstancePool::Fetch<RankGameRewardGuideElement>(RankGameRewardGuideElement::ResourcePath,
                                                                 InstancePool::Category::Outgame, Content.Get());
    if (line == nullptr) {
        rk::Log::Error("[RankGameRewardGuidePopup.Setup] no line prefab at {}", RankGameRewardGuideElement::ResourcePath);
        return nullptr;
    }
    // A line from the pool may still hold an earlier place among Content's children. The layout
    // goes by that order, so moving it to the end keeps the lines in the order they were added.
    line->GetGameObject().SetAsLastSibling();
    guideElements.emplace_back(line);
    return line;
}

void RankGameRewardGuidePopup::Setup(bool isTierReward) {
    // Each Off object is the dim cover of its tab and is shown while the other tab is selected.
    if (engine::GameObject* off = TierRewardOff.Get()) off->SetActive(!isTierReward);
    if (engine::GameObject* off = RankRewardOff.Get()) off->SetActive(isTierReward);
    // Release comes before the clear, since the list holds the references needed to return the
    // lines. A line already destroyed gives null and is skipped.
    for (const auto& line : guideElements)
        if (RankGameRewardGuideElement* l = line.Get()) InstancePool::Release(&l->GetGameObject());
    guideElements.clear();
    SessionData::RankGameStructure* rank = Rank();
    if (engine::Image* icon = TopTierIcon.Get(); icon != nullptr && rank != nullptr) {
        // A failed tier lookup throws. It is caught here so that the icon merely keeps its picture
        // and the list below is still built.
        try {
            icon->SetSprite(Utilities::GetRankGameTierSprite(rank->RankGameSeasonInfo.maxPoint));
        } catch (const std::exception& e) {
            rk::Log::Warning("[RankGameRewardGuidePopup.Setup] no tier for {} points: {}", rank->RankGameSeasonInfo.maxPoint, e.what());
        }
    }
    if (isTierReward) {
        const auto& leagues = Tables::RankLeague();
        const auto& items = Tables::Item();
        for (std::int32_t i = 0; i < TierCount; ++i) {
            // The six tiers use every fourth league row, starting at 2: i = 0 gives 2, i = 3 gives
            // 14 and i = 5 gives 22.
            const std::int32_t id = i * 4 + 2;
            const RankLeagueTableRow* league = leagues ? (*leagues)[id] : nullptr;
            const ItemTableRow* item = league != nullptr && items ? (*items)[league->RankTierReward] : nullptr;
            const auto& groups = Tables::RewardGroup();
            if (item == nullptr || !groups || groups->GetByID(item->RewardGroupID) == nullptr) {
                rk::Log::Warning("[RankGameRewardGuidePopup.Setup] tier {} (league {}) has no league, item or reward group row", i, id);
                continue;
            }
            // The line gets the tier number i, not its position in the list. With tiers 3 and 4
            // skipped, the fourth line still shows tier 5.
            if (RankGameRewardGuideElement* line = NewLine()) line->Setup(i, item->RewardGroupID);
        }
        return;
    }
    // Without rank data the season is -1, a number meant to match no row, so the rank tab stays
    // empty.
    const std::int32_t season = rank != nullptr ? rank->GetCurrentSeasonIndex() : -1;
    if (const auto& table = Tables::RankTopReward())
        for (const RankTopRewardTableRow& row : *table) {
            if (row.RankSeason != season) continue;
            if (RankGameRewardGuideElement* line = NewLine()) line->Setup(row);
        }
}

// A fresh copy's references still point at the source's parts, and Remap turns them to the copy's
// own. The lines are dropped, not remapped: they belong to the source, and releasing them from the
// copy would take them off its list.
void RankGameRewardGuidePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    TopTierIcon = map.Remap(TopTierIcon);
    TierRewardButton = map.Remap(TierRewardButton);
    RankRewardButton = map.Remap(RankRewardButton);
    TierRewardOff = map.Remap(TierRewardOff);
    RankRewardOff = map.Remap(RankRewardOff);
    Content = map.Remap(Content);
    guideElements.clear();
}

// ---- prefab: a 820 x 600 panel; title and best tier, the two tabs, the list of lines ----------

namespace {
using namespace engine::uibuild;

engine::Button& Tab(engine::GameObject& parent, const std::string& name, engine::Vector2 at, const std::string& text,
                    engine::Ref<engine::GameObject>& off) {
    engine::GameObject& go = Box(parent, name, at, {240, 56});
    auto& fill = Fill(go, engine::Color::FromBytes(60, 110, 190));
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    engine::GameObject& dim = Box(go, "Off", {0, 0}, {240, 56});
    // The cover lies over the tab, so it must not catch the pointer; otherwise it would stand
    // between the click and the dimmed tab's button.
    Fill(dim, engine::Color::FromBytes(40, 48, 66)).SetRaycastTarget(false);
    off = RefOf(dim);
    Label(go, "Text", {0, 0}, 22, {240, 56}).SetText(text);
    return button;
}

void BuildPopup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Inactive while being built, because OnCreate attaches the tab handlers only to buttons that
    // are already bound. Run too early, it would skip both and the tabs would not react.
    root.SetActive(false);
    engine::GameObject& panel = Box(root, "Panel", {0, 0}, {840, 620});
    Fill(panel, engine::Color{0.1f, 0.13f, 0.2f, 0.98f});
    Label(panel, "Title", {0, 270}, 32, {600, 50}).SetText(Strings::Get("RankGame_RewardGuide_Title"));
    auto& top = Picture(panel, "TopTierIcon", {-340, 260}, {80, 80});
    top.SetPreserveAspect(true);
    auto& popup = root.AddComponent<RankGameRewardGuidePopup>();
    popup.TopTierIcon = RefOf(top);
    // Tab also writes the cover's reference into the popup through its last parameter, so the
    // component has to be added before the tabs are made.
    popup.TierRewardButton = RefOf(Tab(panel, "TierRewardButton", {-130, 195}, Strings::Get("RankGame_RewardGuide_TierTab"), popup.TierRewardOff));
    popup.RankRewardButton = RefOf(Tab(panel, "RankRewardButton", {130, 195}, Strings::Get("RankGame_RewardGuide_RankTab"), popup.RankRewardOff));
    engine::GameObject& content = Box(panel, "Content", {0, -70}, {780, 440});
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    // Six lines take 6 * 66 = 396 and the five gaps 30, together 426 of the 440 units available.
    layout.spacing = 6;  // six lines of 66 fill the list
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    layout.childControlHeight = false;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    popup.Content = RefOf(content);
    engine::GameObject& close = Box(panel, "CloseButton", {390, 280}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, engine::Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}
}  // namespace

void RegisterRankGameRewardGuidePopup() {
    // NewLine fetches its lines by the element's path; without this registration it would log an
    // error and leave the tabs empty.
    RegisterRankGameRewardGuideElement();
    engine::RegisterPrefab(RankGameRewardGuidePopup::ResourcePath, BuildPopup);
}
