/*
 * Fills the loading screen of a match with the map's pictures and texts, the match group, a
 * progress gauge, tips and position markers on the minimap. The builder at the end creates the
 * object tree in code and hands its parts to the component as references. On start, the component
 * reads the match manager, the tables and the account once; afterwards it reacts only to gauge
 * values and to clicks for a new tip. Marker placement relies on child names that the builder
 * sets, so the two have to change together.
 */
#include "client/Scene/Lifecycle/SceneBridgeMatchBackground.h"

#include "client/Game/GameContent.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/User/BasicStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIBuild.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/model/SimAssets.h"
#include "tables/MatchTables.h"
#include "tables/NpcTables.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"
#include "tables/UnitTables.h"

void SceneBridgeMatchBackground::OnSetGaugeValue(float targetValue) {
    // The value is kept even when there is no gauge image to show it.
    gauge_ = targetValue;
    // The gauge grows by moving its right anchor, a fraction of the parent's width: 0.25 fills a
    // quarter. This works because the builder puts the left anchor at 0 and leaves no extra size.
    if (LoadingGauge) LoadingGauge->GetGameObject().GetOrAddComponent<engine::RectTransform>().SetAnchorMax({targetValue, 1});
}

void SceneBridgeMatchBackground::OnCreate() {
    OnSetGaugeValue(0);
    otherPlayerPositionPool = ComponentObjectPool::CreateFromSource(OtherPlayerPositionSource.Get(), true, false);
    npcPositionPool = ComponentObjectPool::CreateFromSource(NPCPositionSource.Get(), true, false);
}

std::pair<std::string, std::string> SceneBridgeMatchBackground::MatchGroupKeys(bool rankGame, bool grimoire, std::int32_t trophyIndex) {
    // A ranked match has its own texts only together with grimoire; ranked without it falls
    // through to the trophy groups. Index 1 without grimoire gives "MatchGroup_Rookie", while
    // index 2 with it gives "MatchGroup_Veteran_Grimoire" and "MatchGroup_Veteran_Desc_Grimoire".
    // In the ranked keys, too, the suffix comes after "Desc".
    if (rankGame && grimoire) return {"MatchGroup_Rank_Grimoire", "MatchGroup_Rank_Desc_Grimoire"};
    const std::string suffix = grimoire ? "_Grimoire" : "";
    if (trophyIndex < 2) return {"MatchGroup_Rookie" + suffix, "MatchGroup_Rookie_Desc" + suffix};
    return {"MatchGroup_Veteran" + suffix, "MatchGroup_Veteran_Desc" + suffix};
}

void SceneBridgeMatchBackground::OnStart() {
    MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    // Without a match there is nothing to describe, and the screen stays as it was built. A
    // missing map row below ends the method the same way, so neither tip nor markers appear then.
    if (match == nullptr) return;
    const auto& maps = Tables::Map();
    const MapTableRow* map = maps ? (*maps)[match->MapID()] : nullptr;
    if (map == nullptr) {
        rk::Log::Warning("[SceneBridgeMatchBackground] no Map row for map id {}", match->MapID());
        return;
    }
    // The configuration is tested first; while there is none, the match counts as one without
    // grimoire.
    const bool grimoire = match->RuntimeConfig() && match->IsGrimoireMatch();
    const std::string suffix = grimoire ? "_Grimoire" : "";
    if (BackgroundImage && !map->LoadingImage.empty()) BackgroundImage->SetSprite(InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + map->LoadingImage + ".png"));
    if (MapImage && !map->MiniMap.empty()) MapImage->SetSprite(InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + map->MiniMap + ".png"));
    if (MapNameText) MapNameText->SetText(Strings::Get(map->MapName));
    // The suffix becomes part of the text key, so a grimoire match needs a second description
    // entry for its map.
    if (MapDescriptionText) MapDescriptionText->SetText(Strings::Get(map->LoadingMapDesc + suffix));
    UpdateLoadingTipText();

    const std::int32_t condition = match->ModeMatchCondition();
    // A friendly match hides the area whatever its condition. Otherwise 1 and 2 show it, and 4
    // does so only with grimoire.
    if (MatchGroupDescArea)
        MatchGroupDescArea->SetActive(!match->IsFriendlyMatch && (condition == 1 || condition == 2 || (condition == 4 && grimoire)));

    // The trophy index: the party's best member once the party structure knows its members;
    // the selected pilot's and the account's trophies until then.
    std::int32_t trophyIndex = 0;
    if (SessionData* account = SessionData::Exists() ? SessionData::Instance() : nullptr) {
        // Account parts that have not arrived count as 0 trophies, so the index can still be asked
        // for.
        const std::int32_t total = account->Trophy ? account->Trophy->TotalTrophy() : 0;
        std::int32_t pilotTrophy = 0;
        if (account->Pilot)
            if (auto selected = account->Pilot->Selected()) pilotTrophy = selected->Trophy;
        try {
            trophyIndex = Utilities::GetTrophyIndex(pilotTrophy, total);
        } catch (const std::exception& e) {
            // Without the trophy rows the group is the first one; the rest of the screen still shows.
            rk::Log::Warning("[SceneBridgeMatchBackground] trophy index: {}", e.what());
        }
    }
    const auto keys = MatchGroupKeys(match->IsRankGame(), grimoire, trophyIndex);
    if (MatchGroupText) MatchGroupText->SetText(Strings::Get(keys.first));
    if (MatchGroupDescText) MatchGroupDescText->SetText(Strings::Get(keys.second));
    if (BeginnerModeGuideGroup) BeginnerModeGuideGroup->SetActive(match->IsBeginnerMode);

    // NPC markers from the spawn asset, picked by the match's seed.
    if (npcPositionPool != nullptr) {
        const lockstep::AssetDatabase* assets = GameContent::Assets();
        // Each lookup may come back null, and the markers are drawn only when both the spawn asset
        // and the batch rows are there. The asset is found by the map's scene name, the rows
        // through the match's rule set.
        const auto* spawn = assets != nullptr ? assets->Get<Sim::SpawnPositionSpec>(Sim::Paths::MapSpawnPosition(map->SceneName)) : nullptr;
        const auto& ruleSets = Tables::RuleSet();
        const RuleSetTableRow* ruleSet = ruleSets ? (*ruleSets)[match->RuleSetID] : nullptr;
        const auto& batches = Tables::NPCBatch();
        const auto* rows = batches && ruleSet != nullptr ? batches->GetByID(ruleSet->NPCBatchID) : nullptr;
        if (spawn != nullptr && rows != nullptr && !rows->empty()) {
            // One position is requested per batch row, so three rows ask for three markers. The
            // fixed-point coordinates become floats just for display. No border is passed, which
            // makes PlaceMarker set the position alone.
            for (const lockstep::FPVector2& p :
                 Sim::Utilities::GetRandomPositions(match->RandomSeed, spawn->NPCPositions, static_cast<std::int32_t>(rows->size()))) {
                if (engine::GameObject* marker = npcPositionPool->Get())
                    PlaceMarker(*marker, lockstepview::ToDisplayFloat(p.X), lockstepview::ToDisplayFloat(p.Y), nullptr, 0);
            }
        }
    }

    // Player markers: the local player's own, team mates and enemies from the pool.
    const std::int64_t uid = SessionData::Exists() && SessionData::Instance()->Basic ? SessionData::Instance()->Basic->UID : 0;
    if (match->AllPlayers) {
        for (const auto& [team, list] : *match->AllPlayers) {
            (void)team;
            if (!list) continue;
            const auto& players = *list;
            // A separate pass over the team, because the border colour depends on whether the
            // local player is anywhere in it. In a list of a mate followed by the local player, a
            // single pass would paint the mate as an enemy. The flag starts anew for each team.
            bool localTeam = false;
            for (const auto& p : players)
                if (p && p->playerUID == uid) localTeam = true;
            for (const auto& p : players) {
                if (!p) continue;
                const bool me = p->playerUID == uid;
                // The local player uses the source object itself, everyone else a pooled one. When
                // the source is unset or the pool has nothing to give, that player is skipped and
                // the rest are still drawn.
                engine::GameObject* marker = me ? PlayerPositionSource.Get() : (otherPlayerPositionPool ? otherPlayerPositionPool->Get() : nullptr);
                if (marker == nullptr) continue;
                marker->SetActive(true);
                // Being the local player is tested before team membership, since the local
                // player's own team has the flag set as well.
                const engine::Color* border = me ? &myBorderColor : localTeam ? &myTeamBorderColor : &enemyTeamBorderColor;
                PlaceMarker(*marker, p->startPositionX, p->startPositionY, border, p->pilotMasterID);
            }
        }
    }
}

void SceneBridgeMatchBackground::PlaceMarker(engine::GameObject& marker, float x, float y, const engine::Color* border, std::int32_t pilot) {
    // Map coordinates are scaled to an offset from the marker's anchor. If MapScale were 2, the
    // point (10, -5) would land at (20, -10).
    marker.GetOrAddComponent<engine::RectTransform>().SetAnchoredPosition({x * MapScale, y * MapScale});
    // NPC markers end here: they have no border or icon to fill.
    if (border == nullptr) return;
    // Parts are found by child name, and children without an image are passed over. Renaming
    // "Border" or "Icon" in the builder would leave the markers without colour or portrait, with
    // no error.
    for (engine::GameObject* child : marker.Children()) {
        auto* image = child->GetComponent<engine::Image>();
        if (image == nullptr) continue;
        if (child->Name() == "Border") image->SetColor(*border);
        if (child->Name() == "Icon") {
            const auto& pilots = Tables::Pilot();
            const auto* row = pilots ? (*pilots)[pilot] : nullptr;
            AtlasManager* atlases = AtlasManager::Instance();
            // An unknown pilot keeps the icon's present sprite; position and border are still set.
            if (row != nullptr && atlases != nullptr)
                image->SetSprite(atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, row->Icon, true));
        }
    }
}

void SceneBridgeMatchBackground::UpdateLoadingTipText() {
    const auto& tips = Tables::LoadingTip();
    // The table is tested for rows before a random one is drawn from it.
    if (tips && !tips->Rows().empty() && LoadingTipText) LoadingTipText->SetText(Strings::Get(tips->Random().LoadingTip));
    // The wait restarts even when no tip could be shown. OnStart comes through here too, so clicks
    // are ignored for the first TipCooltime seconds of the screen.
    loadingTipCooltime = TipCooltime;
}

void SceneBridgeMatchBackground::OnUpdate() {
    engine::Engine& eng = engine::Engine::Current();
    // Counted in unscaled time, so a slowed or paused game does not hold the tips back. The last
    // step can take the value below zero, which is why the test below is not for equality.
    if (loadingTipCooltime > 0) loadingTipCooltime -= static_cast<float>(engine::Time::UnscaledDeltaTime());
    if (eng.GetInput().GetMouseButtonDown(0) && loadingTipCooltime <= 0) UpdateLoadingTipText();
}

// Creates the tree under the canvas and returns the component that drives it. The objects belong
// to the tree, and the component holds references to them.
SceneBridgeBackground& BuildSceneBridgeMatchBackground(engine::GameObject& canvas) {
    engine::GameObject& root = canvas.CreateChild("Match");
    root.MakeRect().StretchToParent();
    auto& picture = engine::uibuild::AddFill(root);
    // The labels share one size and alignment and differ in name, position and font size. They
    // start as children of the root, including those moved to a group later.
    auto label = [&root](const char* name, engine::Vector2 at, float size) -> engine::Text& {
        engine::GameObject& go = root.CreateChild(name);
        go.MakeRect().SetAnchoredPosition(at);
        go.GetComponent<engine::RectTransform>()->SetSizeDelta({900, 50});
        auto& text = go.AddComponent<engine::Text>();
        text.SetFontSize(size);
        text.SetAlignment(engine::Text::Anchor::MiddleCenter);
        return text;
    };
    engine::Text& mapName = label("MapNameText", {0, 230}, 40);
    engine::Text& mapDesc = label("MapDescriptionText", {0, 185}, 22);
    engine::GameObject& minimap = root.CreateChild("MapImage");
    minimap.MakeRect().SetSizeDelta({300, 300});
    auto& minimapImage = engine::uibuild::AddFill(minimap);
    // Builds one player marker. The 14-unit icon sits on an 18-unit border, which leaves a rim of
    // 2 units on each side for the team colour.
    auto marker = [&minimap](const char* name) -> engine::GameObject& {
        engine::GameObject& go = minimap.CreateChild(name);
        go.MakeRect().SetSizeDelta({18, 18});
        engine::GameObject& border = go.CreateChild("Border");
        border.MakeRect().StretchToParent();
        engine::uibuild::AddFill(border);
        engine::GameObject& icon = go.CreateChild("Icon");
        icon.MakeRect().SetSizeDelta({14, 14});
        engine::uibuild::AddFill(icon);
        return go;
    };
    engine::GameObject& me = marker("PlayerPositionSource");
    engine::GameObject& others = marker("OtherPlayerPositionSource");
    // A single coloured square without child objects, unlike the player markers, so it gets its
    // colour here and not in PlaceMarker.
    engine::GameObject& npc = minimap.CreateChild("NPCPositionSource");
    npc.MakeRect().SetSizeDelta({10, 10});
    engine::uibuild::AddFill(npc).SetColor(engine::Color::FromBytes(250, 200, 60));
    engine::GameObject& group = root.CreateChild("MatchGroupDescArea");
    group.MakeRect().SetAnchoredPosition({0, -190});
    engine::Text& groupName = label("MatchGroupText", {0, -180}, 26);
    engine::Text& groupDesc = label("MatchGroupDescText", {0, -210}, 20);
    // Moved under the area so that switching the area off hides both texts with it.
    groupName.GetGameObject().SetParent(&group, true);
    groupDesc.GetGameObject().SetParent(&group, true);
    engine::GameObject& guide = root.CreateChild("BeginnerModeGuideGroup");
    guide.MakeRect();
    engine::Text& tip = label("LoadingTipText", {0, -250}, 20);
    engine::GameObject& gauge = root.CreateChild("LoadingGauge");
    auto& gaugeRect = gauge.MakeRect();
    // Both horizontal anchors start at 0 and the extra size is 0, so the gauge has no width until
    // a value arrives.
    gaugeRect.SetAnchorMin({0, 0});
    gaugeRect.SetAnchorMax({0, 0.02f});
    gaugeRect.SetSizeDelta({0, 0});
    auto& gaugeImage = engine::uibuild::AddFill(gauge);
    gaugeImage.SetColor(engine::Color::FromBytes(13, 191, 0));

    auto& background = root.AddComponent<SceneBridgeMatchBackground>();
    background.BackgroundImage = engine::Ref<engine::Image>(&picture);
    background.MapImage = engine::Ref<engine::Image>(&minimapImage);
    background.LoadingGauge = engine::Ref<engine::Image>(&gaugeImage);
    background.MapNameText = engine::Ref<engine::Text>(&mapName);
    background.MapDescriptionText = engine::Ref<engine::Text>(&mapDesc);
    background.MatchGroupText = engine::Ref<engine::Text>(&groupName);
    background.MatchGroupDescText = engine::Ref<engine::Text>(&groupDesc);
    background.LoadingTipText = engine::Ref<engine::Text>(&tip);
    background.MatchGroupDescArea = engine::Ref<engine::GameObject>(&group);
    background.BeginnerModeGuideGroup = engine::Ref<engine::GameObject>(&guide);
    background.PlayerPositionSource = engine::Ref<engine::GameObject>(&me);
    background.OtherPlayerPositionSource = engine::Ref<engine::GameObject>(&others);
    background.NPCPositionSource = engine::Ref<engine::GameObject>(&npc);
    return background;
}
