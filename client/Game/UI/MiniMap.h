#pragma once
// The minimap: a scaled picture of the map with the players the local player may know about
// (its own icon always, teammates in squad rule sets, anyone holding the grimoire as the grimoire
// marker, never the dead; sight plays no part), the danger-zone circles and an arrow towards the
// safe circle, the train, air drops and an arrow to the nearest one inside the safe circle, the
// grimoire's drop point and transfer zone, monster camps, team pings and player-search blips.
// Map units: a simulation position (x, y) is (x, y) x scaleFactor in the local space of `Big`,
// whose origin is the world origin. A tap on the small frame expands it, a tap on the big map
// collapses it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "client/Game/UI/MapMarkers.h"
#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstepview/Subscription.h"
#include "platform/room/Value.h"

namespace Sim {
class Frame;
}

class MiniMap : public engine::Component, public IMiniMap {
public:
    static constexpr float ArrowMargin = 26.0f;
    static constexpr float AirDropRadiusMargin = 16.0f;
    static constexpr float SafetyZoneMargin = 14.0f;
    static constexpr float correctionsScale = 0.915f;
    static constexpr const char* GrimoireMarkerSprite = "Icon/grimoire_marker_minimap";

    std::vector<engine::Ref<engine::Image>> MapImages;
    engine::Ref<engine::Button> Small, Big;
    engine::Ref<engine::RectTransform> TrainIconTransform;
    engine::Ref<engine::Image> GrimoireDropMarker;  // filled image: the drop's progress
    engine::Ref<engine::RectTransform> GrimoireTransferZoneMarker;
    engine::Ref<engine::RectTransform> DangerZone1Transform, DangerZone1MapTransform, DangerZone2Transform, SafetyZoneTransform;
    engine::Ref<engine::Image> AirDropArrowImage, SafetyArrowImage;
    engine::Ref<engine::GameObject> SpectatingAlert;
    engine::Ref<::PlayerSearchRadar> PlayerSearchRadar;
    // Templates (inactive children of the map content) of the five kinds of marker: the ping
    // template carries a PingMarker, the scan blip's a ScannedPlayerIcon.
    engine::Ref<engine::GameObject> PingMarkerSource, PlayerIconSource, ScannedPlayerIconSource, AirDropBoxSource, MonsterCampSource;

    rk::UncopiedEvent<bool> OnExpandMiniMap;

    static MiniMap* Instance();

    void UpdateNPCIcon(lockstep::EntityRef campEntity, std::int32_t npcType) override;
    // Looks up the icons of every NPC type that the rule set's NPC batches name (at the start).
    void FindNPCIcons(std::int32_t ruleSetId);
    void Toggle_MapSize();
    void SnapShotUpdate();
    void ClearNPCCampMarkers();
    void OnCharacterDestroy(lockstep::EntityRef target);
    void OnPlayerSearch(lockstep::EntityRef source, bool isFirstScan, bool isLastScan);
    void OnRawEventReceived(std::uint8_t code, const room::Value& data);
    engine::Vector2 ToVector(lockstep::FPVector2 v, bool withScale) const;

    // State for tests and the HUD controller.
    bool IsExpanded() const { return isExpanded_; }
    bool IsStarted() const { return started_; }
    float WorldSize() const { return worldSize_; }
    float ScaleFactor() const { return scaleFactor_; }
    int SiblingIndex() const { return siblingIndex_; }
    engine::Transform* LocalPlayerIcon() const { return localPlayerIcon_.Get(); }
    // Player icon i (the i-th player entity in frame order) and what it shows: "portrait",
    // "grimoire" or "" (hidden).
    std::size_t PlayerIconCount() const { return playerIcons_.size(); }
    engine::GameObject* PlayerIcon(std::size_t i) const { return playerIcons_[i].Get(); }
    const std::string& PlayerIconKind(std::size_t i) const { return iconKinds_[i]; }
    std::vector<engine::GameObject*> ActiveMarkers(const engine::Ref<engine::GameObject>& source) const;
    engine::GameObject* CampMarker(lockstep::EntityRef camp) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    struct Marker {
        engine::Ref<engine::GameObject> object;
    };
    void StartUp();
    void UpdatePlayers(Sim::Frame& f);
    void UpdateDangerZone(Sim::Frame& f);
    void UpdateTrain(Sim::Frame& f);
    void UpdateAirDrops(Sim::Frame& f);
    void UpdateGrimoire(Sim::Frame& f);
    void PlaceArrow(engine::Image& arrow, float angleDeg);
    engine::GameObject* Take(const engine::Ref<engine::GameObject>& source, std::vector<Marker>& pool, std::size_t index);
    engine::GameObject* TakeFree(const engine::Ref<engine::GameObject>& source, std::vector<Marker>& pool);
    std::shared_ptr<engine::Sprite> GetPlayerIcon(const std::string& name);
    void SetLocal(engine::GameObject& o, engine::Vector2 p);

    std::vector<engine::Ref<engine::GameObject>> playerIcons_;
    std::vector<std::string> iconKinds_;
    std::vector<engine::Ref<engine::Image>> iconImages_;  // each icon's image, found when the icon is made
    std::vector<Marker> airDrops_, camps_, pings_, scans_;
    std::map<std::string, std::shared_ptr<engine::Sprite>> cachedSprites_;
    engine::Ref<engine::Transform> localPlayerIcon_;
    bool isExpanded_ = false, started_ = false, ended_ = false, bound_ = false;
    int siblingIndex_ = 0;
    float worldSize_ = 1, scaleFactor_ = 1;
    rk::EventToken rawToken_ = 0;
    // Made at creation; a copy of the map makes its own.
    struct Subscriptions {
        std::vector<lockstepview::Subscription> list;
        Subscriptions() = default;
        Subscriptions(const Subscriptions&) {}
        Subscriptions& operator=(const Subscriptions&) { return *this; }
    } subscriptions_;
};
