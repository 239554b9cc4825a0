/*
 * Lists a player's pilots in pooled rows, ranked by trophies or by battles played. Setup writes
 * the totals, keeps a copy of the pilots, fetches one row per pilot and wires the two tabs, but
 * leaves the rows unfilled. SetAllRakmoorPopup then selects a tab, whose handler sorts a copy and
 * refills the same rows in the new order. OnClose gives the rows back to the pool, so Setup has to
 * run again before the next showing.
 */
#include "client/Lobby/Popup/AllRakmoor/AllRakmoorPopup.h"

#include <algorithm>
#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"
#include "tables/UnitTables.h"

namespace {

const engine::Color kActiveLabel{1, 1, 1, 1};
const engine::Color kOtherLabel = engine::Color::FromBytes(0x64, 0x85, 0xF6);

// Takes the list by value, so the caller's order is untouched. The sort is descending and stable:
// trophies 300, 500, 300 give the second pilot, then the first, then the third.
std::vector<SimplePilotData> Sorted(std::vector<SimplePilotData> pilots, bool byTrophy) {
    std::stable_sort(pilots.begin(), pilots.end(), [byTrophy](const SimplePilotData& a, const SimplePilotData& b) {
        return byTrophy ? a.Trophy > b.Trophy : a.PlayCount > b.PlayCount;
    });
    return pilots;
}

}  // namespace

// Returns how far the pilot is from the last road row reached towards the next goal, from 0 to 1.
// Take rows at 0 (grade 0) and 100 (grade 1) in one league and 200 (grade 0) in the next: 150
// trophies give (150 - 100) / (200 - 100) = 0.5. A pilot with no road, or below its first row,
// gets 0.
float AllRakmoorTrophyFill(std::int32_t pilotId, std::int32_t trophy) {
    const auto& table = Tables::TrophyLeague();
    const auto* road = table ? table->GetByUnitId(pilotId) : nullptr;
    if (road == nullptr || road->empty()) return 0;
    const TrophyLeagueTableRow* low = nullptr;
    const TrophyLeagueTableRow* high = nullptr;
    for (const TrophyLeagueTableRow* r : *road) {
        // The last match in road order wins, so this is the highest row reached only while the
        // road is sorted by rising trophies.
        if (r->Trophy <= trophy) low = r;
        if (high == nullptr || r->Trophy > high->Trophy) high = r;
    }
    if (low == nullptr) return 0;
    // When the pilot is already in the league of the road's highest row, that row stays the goal.
    // Otherwise the goal becomes the first grade 0 row above the current trophies.
    if (high->League != low->League) {
        high = nullptr;
        for (const TrophyLeagueTableRow* r : *road)
            if (r->Trophy > trophy && r->Grade == 0) {
                high = r;
                break;
            }
        // No grade 0 row lies ahead, so the gauge is shown full.
        if (high == nullptr) return 1;
    }
    // On the top row both ends are the same row; returning here also avoids a division by zero.
    if (high->Trophy <= low->Trophy) return 1;
    const float fill = static_cast<float>(trophy - low->Trophy) / static_cast<float>(high->Trophy - low->Trophy);
    return std::clamp(fill, 0.0f, 1.0f);
}

// ---- RakmoorInfo --------------------------------------------------------------------------------

void RakmoorInfo::OnCloned(const engine::CloneMap& map) {
    // References that Fill writes through are remapped one by one, so a new one has to be added
    // here as well.
    UnitThumnail = map.Remap(UnitThumnail);
    Trophy = map.Remap(Trophy);
    TrophyGauge = map.Remap(TrophyGauge);
    TrophyCountText = map.Remap(TrophyCountText);
    Tier = map.Remap(Tier);
    BattleCount = map.Remap(BattleCount);
    BattleCountText = map.Remap(BattleCountText);
    First = map.Remap(First);
    Second = map.Remap(Second);
    Third = map.Remap(Third);
}

// Rewrites a reused row for another pilot. The tier and gauge are updated only for the trophy
// view; in the battle view they may be out of date, but they sit under Trophy, which is hidden
// then.
void RakmoorInfo::Fill(const SimplePilotData& pilot, std::size_t position, bool byTrophy) {
    pilotId_ = pilot.Id;
    if (byTrophy) {
        const auto& table = Tables::TrophyLeague();
        const TrophyLeagueTableRow* league =
            table ? TrophyLeagueTableExtension::FindCompletedLeague(*table, pilot.Trophy, pilot.Id) : nullptr;
        if (engine::Image* tier = Tier.Get()) {
            // A league icon lookup that throws out_of_range costs only the icon: the sprite is
            // cleared, so the row does not keep the previous pilot's tier, and the rest is still
            // filled.
            try {
                tier->SetSprite(league != nullptr ? Utilities::Unit::GetLeagueIcon(league->League, pilot.Id, false) : nullptr);
            } catch (const std::out_of_range& e) {
                rk::Log::Warning("[RakmoorInfo.Fill] pilot {}: {}", pilot.Id, e.what());
                tier->SetSprite(nullptr);
            }
        }
        if (engine::Image* gauge = TrophyGauge.Get()) gauge->SetFillAmount(AllRakmoorTrophyFill(pilot.Id, pilot.Trophy));
    }
    if (engine::Image* thumb = UnitThumnail.Get()) {
        const auto& skins = Tables::Skin();
        const SkinTableRow* skin = skins ? (*skins)[pilot.SkinId] : nullptr;
        // A missing skin table, skin row or atlas manager clears the thumbnail for the same
        // reason.
        thumb->SetSprite(skin != nullptr && AtlasManager::Exists()
                             ? AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin,
                                                                                std::string(skin->Thumbnail.view()), true)
                             : nullptr);
    }
    if (engine::Text* t = TrophyCountText.Get()) t->SetText(std::to_string(pilot.Trophy));
    if (engine::Text* t = BattleCountText.Get()) t->SetText(std::to_string(pilot.PlayCount));
    if (engine::GameObject* go = Trophy.Get()) go->SetActive(byTrophy);
    if (engine::GameObject* go = BattleCount.Get()) go->SetActive(!byTrophy);
    // Positions count from zero, so 0, 1 and 2 get a mark. From position 3 on all three are
    // switched off, which also removes marks left from an earlier order.
    if (engine::GameObject* go = First.Get()) go->SetActive(position == 0);
    if (engine::GameObject* go = Second.Get()) go->SetActive(position == 1);
    if (engine::GameObject* go = Third.Get()) go->SetActive(position == 2);
}

// ---- AllRakmoorPopup ----------------------------------------------------------------------------

void AllRakmoorPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    UnitListGroup = map.Remap(UnitListGroup);
    TrophyToggle = map.Remap(TrophyToggle);
    BattleCountToggle = map.Remap(BattleCountToggle);
    TrophyToggleLabel = map.Remap(TrophyToggleLabel);
    BattleCountToggleLabel = map.Remap(BattleCountToggleLabel);
    Trophy = map.Remap(Trophy);
    BattleCount = map.Remap(BattleCount);
    TrophyCount = map.Remap(TrophyCount);
    TotalBattleCount = map.Remap(TotalBattleCount);
    ScrollRect = map.Remap(ScrollRect);
}

// Expects the rows of an earlier showing to have been released by OnClose, because clearing rows_
// only drops the references.
void AllRakmoorPopup::Setup(std::int32_t trophy, const std::vector<SimplePilotData>& pilots) {
    // A vertical position of 1 is the top of the list.
    if (engine::ScrollRect* scroll = ScrollRect.Get()) scroll->SetNormalizedPosition({0, 1});
    if (engine::Text* t = TrophyCount.Get()) t->SetText(std::to_string(trophy));
    // The total is added up in 64 bits, so it may exceed the 32-bit range.
    std::int64_t battles = 0;
    for (const SimplePilotData& p : pilots) battles += p.PlayCount;
    if (engine::Text* t = TotalBattleCount.Get()) t->SetText(std::to_string(battles));
    pilots_ = pilots;
    rows_.clear();
    for (std::size_t i = 0; i < pilots.size(); ++i) {
        auto* row = InstancePool::Fetch<RakmoorInfo>(RakmoorInfo::ResourcePath, InstancePool::Category::Outgame, UnitListGroup.Get());
        if (row == nullptr) {
            rk::Log::Error("[AllRakmoorPopup.Setup] no row prefab at {}", RakmoorInfo::ResourcePath);
            // After a failed fetch the popup goes on with the rows it has. The tab handlers stop
            // at the shorter list, so the best-ranked pilots are the ones shown.
            break;
        }
        rows_.emplace_back(row);
    }
    // The toggle listeners hold this Ref and test it, so a change reported after the popup is gone
    // is ignored.
    const engine::Ref<AllRakmoorPopup> self(this);
    if (engine::Toggle* t = TrophyToggle.Get())
        DravoUIExtensions::SetListener(t->onValueChanged, [self](bool on) {
            if (self) self->OnTrophyTab(on);
        });
    if (engine::Toggle* t = BattleCountToggle.Get())
        DravoUIExtensions::SetListener(t->onValueChanged, [self](bool on) {
            if (self) self->OnBattleTab(on);
        });
}

void AllRakmoorPopup::SetAllRakmoorPopup(bool isBattleCount) {
    engine::Toggle* toggle = isBattleCount ? BattleCountToggle.Get() : TrophyToggle.Get();
    if (toggle == nullptr) return;
    // Invoking the event directly fills the rows even if the toggle is already on. Running the
    // handler a second time would only repeat the same result.
    toggle->onValueChanged.Invoke(true);
    toggle->SetIsOn(true);
}

void AllRakmoorPopup::Colour(bool battleActive) {
    if (engine::Text* t = TrophyToggleLabel.Get()) t->SetColor(battleActive ? kOtherLabel : kActiveLabel);
    if (engine::Text* t = BattleCountToggleLabel.Get()) t->SetColor(battleActive ? kActiveLabel : kOtherLabel);
}

void AllRakmoorPopup::OnTrophyTab(bool on) {
    // Switching tabs also reports the tab that goes off; only the one going on may change the
    // view.
    if (!on) return;
    if (engine::GameObject* go = Trophy.Get()) go->SetActive(true);
    if (engine::GameObject* go = BattleCount.Get()) go->SetActive(false);
    Colour(false);
    // Without pilots the header and tab colours have still been switched by now; only the filling
    // is skipped.
    if (pilots_.empty()) return;
    const std::vector<SimplePilotData> sorted = Sorted(pilots_, true);
    for (std::size_t k = 0; k < sorted.size() && k < rows_.size(); ++k)
        if (RakmoorInfo* row = rows_[k].Get()) row->Fill(sorted[k], k, true);
}

void AllRakmoorPopup::OnBattleTab(bool on) {
    if (!on) return;
    if (engine::GameObject* go = Trophy.Get()) go->SetActive(false);
    if (engine::GameObject* go = BattleCount.Get()) go->SetActive(true);
    Colour(true);
    // Always sorts from pilots_, not from the order last shown, so ties come out the same however
    // often the tabs are switched.
    const std::vector<SimplePilotData> sorted = Sorted(pilots_, false);
    for (std::size_t k = 0; k < sorted.size() && k < rows_.size(); ++k)
        if (RakmoorInfo* row = rows_[k].Get()) row->Fill(sorted[k], k, false);
}

void AllRakmoorPopup::OnClose() {
    PopupBase::OnClose();
    // Returns to the trophy tab while the rows are still held, so a handler started by this change
    // still writes to rows of this popup.
    if (engine::Toggle* t = TrophyToggle.Get()) t->SetIsOn(true);
    // Goes through the children of the list rather than rows_, inactive ones included, so each row
    // still under the list goes back to the pool.
    if (engine::GameObject* group = UnitListGroup.Get())
        for (RakmoorInfo* row : group->GetComponentsInChildren<RakmoorInfo>(true)) InstancePool::Release(&row->GetGameObject());
    rows_.clear();
}

// ---- prefabs ------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// Marks start hidden, and Fill turns on the one that suits the row's position.
GameObject& Mark(GameObject& parent, const std::string& name, engine::Vector2 at, Color color, const std::string& text) {
    GameObject& go = Box(parent, name, at, {40, 40});
    Fill(go, color).SetRaycastTarget(false);
    Label(go, "Text", {0, 0}, 20, {40, 40}).SetText(text);
    go.SetActive(false);
    return go;
}

void BuildRow(GameObject& root) {
    root.MakeRect().SetSizeDelta({760, 84});
    Fill(root, Color::FromBytes(40, 54, 80)).SetRaycastTarget(false);
    // Height 84 matches the root's own size, giving the list layout the same value as the drawn
    // row.
    root.AddComponent<engine::LayoutElement>().preferredHeight = 84;
    auto& row = root.AddComponent<RakmoorInfo>();
    // The three marks share one spot, which works because Fill shows at most one of them.
    row.First = RefOf(Mark(root, "First", {-350, 0}, Color::FromBytes(232, 188, 48), "1"));
    row.Second = RefOf(Mark(root, "Second", {-350, 0}, Color::FromBytes(192, 196, 204), "2"));
    row.Third = RefOf(Mark(root, "Third", {-350, 0}, Color::FromBytes(176, 122, 68), "3"));
    auto& thumb = Picture(root, "UnitThumnail", {-280, 0}, {72, 72});
    thumb.SetPreserveAspect(true);
    row.UnitThumnail = RefOf(thumb);
    GameObject& trophy = Box(root, "Trophy", {60, 0}, {520, 80});
    row.Tier = RefOf(Picture(trophy, "Tier", {-200, 0}, {56, 56}));
    GameObject& gaugeBack = Box(trophy, "TrophyGaugeBack", {0, -14}, {260, 16});
    Fill(gaugeBack, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    auto& gauge = Fill(Box(gaugeBack, "TrophyGauge", {0, 0}, {260, 16}), Color::FromBytes(240, 190, 40));
    gauge.SetRaycastTarget(false);
    // As a filled image the gauge is cut by its fill amount instead of being resized: 0.5 shows
    // the left or right half of its 260 units.
    gauge.SetType(engine::Image::Type::Filled);
    gauge.SetFillMethod(engine::Image::FillMethod::Horizontal);
    row.TrophyGauge = RefOf(gauge);
    row.TrophyCountText = RefOf(Label(trophy, "TrophyCountText", {0, 16}, 24, {260, 30}));
    row.Trophy = RefOf(trophy);
    GameObject& battle = Box(root, "BattleCount", {60, 0}, {520, 80});
    row.BattleCountText = RefOf(Label(battle, "BattleCountText", {0, 0}, 26, {260, 40}));
    // Occupies the same area as the trophy box, so exactly one of the two may be visible; Fill
    // toggles them together.
    battle.SetActive(false);
    row.BattleCount = RefOf(battle);
}

// Returns the toggle and hands its label back through the reference parameter, because Colour
// needs the text separately.
engine::Toggle& Tab(GameObject& parent, const std::string& name, engine::Vector2 at, const std::string& key, engine::ToggleGroup& group,
                    engine::Text*& label) {
    GameObject& go = Box(parent, name, at, {220, 50});
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, Color::FromBytes(44, 62, 100)));
    // The bar is 8 high and centred at -21, so it spans -25 to -17 and lines the bottom edge of
    // the 50-high tab. As the toggle's graphic it marks the selected state.
    auto& on = Fill(Box(go, "On", {0, -21}, {220, 8}), Color::FromBytes(242, 178, 40));
    on.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    // Sharing one group makes the tabs exclusive, so choosing one turns the other off.
    toggle.SetGroup(&group);
    label = &Label(go, "Label", {0, 2}, 22, {210, 44});
    label->SetText(Strings::Get(key));
    return toggle;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {840, 620});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<AllRakmoorPopup>();
    Label(panel, "Title", {0, 280}, 30, {600, 44}).SetText(Strings::Get("AllRakmoor_Title"));
    auto& tabs = panel.AddComponent<engine::ToggleGroup>();
    engine::Text* trophyLabel = nullptr;
    engine::Text* battleLabel = nullptr;
    popup.TrophyToggle = RefOf(Tab(panel, "TrophyToggle", {-120, 220}, "AllRakmoor_Tab_Trophy", tabs, trophyLabel));
    popup.BattleCountToggle = RefOf(Tab(panel, "BattleCountToggle", {120, 220}, "AllRakmoor_Tab_Battle", tabs, battleLabel));
    // Both label pointers are null until the Tab calls above have set them, so they can be
    // dereferenced only from here on.
    popup.TrophyToggleLabel = RefOf(*trophyLabel);
    popup.BattleCountToggleLabel = RefOf(*battleLabel);
    GameObject& trophyHeader = Box(panel, "Trophy", {0, 170}, {760, 40});
    Label(trophyHeader, "Caption", {-200, 0}, 20, {300, 36}).SetText(Strings::Get("AllRakmoor_TotalTrophy"));
    popup.TrophyCount = RefOf(Label(trophyHeader, "TrophyCount", {120, 0}, 24, {200, 36}));
    popup.Trophy = RefOf(trophyHeader);
    GameObject& battleHeader = Box(panel, "BattleCount", {0, 170}, {760, 40});
    Label(battleHeader, "Caption", {-200, 0}, 20, {300, 36}).SetText(Strings::Get("AllRakmoor_TotalBattle"));
    popup.TotalBattleCount = RefOf(Label(battleHeader, "TotalBattleCount", {120, 0}, 24, {200, 36}));
    // Both headers lie at the same place; the trophy header is the one visible at first, in line
    // with the tab OnClose returns to.
    battleHeader.SetActive(false);
    popup.BattleCount = RefOf(battleHeader);
    GameObject& view = Box(panel, "Scroll", {0, -90}, {780, 440});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    GameObject& list = Box(view, "UnitListGroup", {0, 0}, {760, 440});
    auto& rect = *list.GetComponent<engine::RectTransform>();
    // Anchors and pivot at the top centre with a zero offset put the list's top edge on that of
    // the view.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, 0});
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    // Rows keep their own height of 84 and are not stretched, so with this spacing each starts 92
    // below the one before; the third begins 184 below the first.
    layout.spacing = 8;
    layout.childControlHeight = false;
    layout.childForceExpandHeight = false;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    scroll.content = RefOf(rect);
    popup.ScrollRect = RefOf(scroll);
    popup.UnitListGroup = RefOf(list);
    GameObject& close = Box(panel, "CloseButton", {380, 280}, {60, 60});
    auto& closeFill = Fill(close, Color::FromBytes(200, 70, 70));
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&closeFill);
    Label(close, "X", {0, 0}, 28, {60, 60}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
}

}  // namespace

void RegisterAllRakmoorPopup() {
    // Setup fetches rows by this path, so the row prefab is registered together with the popup;
    // without it Setup logs an error and the list stays empty.
    engine::RegisterPrefab(RakmoorInfo::ResourcePath, BuildRow);
    engine::RegisterPrefab(AllRakmoorPopup::ResourcePath, BuildPopup);
}
