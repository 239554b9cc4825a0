/*
 * Draws match state on the minimap by turning simulation positions into local positions of icons,
 * circles and arrows. OnUpdate calls StartUp until a verified frame is available, then redraws
 * players, danger zone, train, air drops and grimoire from the verified frame of the hub. Camps,
 * scan blips and pings change on events instead, and take their markers from pools in which an
 * inactive object counts as free. The scale factor that StartUp computes must be set before
 * markers are placed. UpdatePlayers has to run before the danger-zone and air-drop steps, because
 * their arrows start at the local player's icon that it finds.
 */
#include "client/Game/UI/MiniMap.h"

#include <cmath>

#include "client/Game/Effect/FrameReads.h"
#include "client/Game/UI/MatchMessagesHub.h"
#include "client/Game/UI/PingEvent.h"
#include "client/Game/UI/PingIcon.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Sprites.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/Events.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhaseProgress.h"
#include "sim/model/Components.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {
// Returns a reference to the pointer, so that OnCreate and OnDestroy can write the same slot that
// Instance() reads.
MiniMap*& InstanceSlot() {
    static MiniMap* instance = nullptr;
    return instance;
}
// Under this rule set, character deaths and player searches leave the map unchanged.
constexpr std::int32_t kTutorialRule = 9000;
// Degrees per radian (180 / pi): multiplied in for the Euler angles, divided out in PlaceArrow
// before the sine and cosine.
constexpr float kRadToDeg = 57.29577951308232f;


// A frame without a runtime config counts as not being the tutorial.
bool IsTutorial(const Sim::Frame& f) { return f.RuntimeConfig() && f.RuntimeConfig()->RuleSetID == kTutorialRule; }
}  // namespace

MiniMap* MiniMap::Instance() { return InstanceSlot(); }

// Without scale the result stays in simulation units, which the arrow code uses for distances that
// it scales later. With a scale factor of 6, (10, -5) becomes (60, -30).
engine::Vector2 MiniMap::ToVector(lockstep::FPVector2 v, bool withScale) const {
    const engine::Vector2 p{lockstepview::ToDisplayFloat(v.X), lockstepview::ToDisplayFloat(v.Y)};
    return withScale ? p * scaleFactor_ : p;
}

void MiniMap::SetLocal(engine::GameObject& o, engine::Vector2 p) { o.GetTransform().SetLocalPosition({p.x, p.y, 0}); }

void MiniMap::OnCreate() {
    // A map created later takes over both the slot and the HUD service; OnDestroy allows for that.
    InstanceSlot() = this;
    HudRegistry::SetService<IMiniMap>(this, this);
    // After a resync the camps are read again from the verified frame.
    subscriptions_.list.push_back(lockstepview::DefaultRunner::GameResynced.Subscribe(
        *this, [this](lockstepview::DefaultRunner&, lockstep::Frame&) { SnapShotUpdate(); }));
    subscriptions_.list.push_back(lockstepview::Events::Subscribe<Sim::EventCharacterDestroyEvent>(
        *this, [this](const Sim::EventCharacterDestroyEvent& e) { OnCharacterDestroy(e.Target); }));
    subscriptions_.list.push_back(lockstepview::Events::Subscribe<Sim::EventPlayerSearchEvent>(
        *this, [this](const Sim::EventPlayerSearchEvent& e) { OnPlayerSearch(e.Source, static_cast<bool>(e.isFirstScan), static_cast<bool>(e.isLastScan)); }));
}

void MiniMap::OnEnable() {
    // The raw events carry the team pings. Without a hub at this moment nothing is subscribed and
    // the token stays 0. The second function tells the hub whether the reference to this map still
    // resolves.
    if (MatchMessagesHub* hub = MatchMessagesHub::Current())
        rawToken_ = hub->OnRawEventReceived.Subscribe(
            [this](std::uint8_t code, std::int32_t, const room::Value& data) { OnRawEventReceived(code, data); },
            [self = engine::Ref<MiniMap>(this)] { return static_cast<bool>(self); });
}

void MiniMap::OnDisable() {
    if (MatchMessagesHub* hub = MatchMessagesHub::Current(); hub && rawToken_) hub->OnRawEventReceived.Unsubscribe(rawToken_);
    // Token 0 means no subscription. It is reset even when the hub is already gone, so a later
    // disable does not use an old token.
    rawToken_ = 0;
}

void MiniMap::OnDestroy() {
    for (auto& s : subscriptions_.list) s.Dispose();
    camps_.clear();  // the markers are children of the map: they go with it
    // The slot and the service are cleared only while they still name this map, so that destroying
    // an old map does not unregister a newer one.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
    if (HudRegistry::Service<IMiniMap>() == this) HudRegistry::SetService<IMiniMap>(nullptr, nullptr);
}

// ---- start-up -------------------------------------------------------------------------------------

void MiniMap::StartUp() {
    // Without both buttons the map ends here with started_ still false: OnUpdate then neither
    // tries again nor draws.
    if (!Small || !Big) {
        ended_ = true;
        return;
    }
    // StartUp can run for many frames while it waits, so the handlers are bound once. The sibling
    // index is read here, before a tap can reach Toggle_MapSize, which changes it.
    if (!bound_) {
        bound_ = true;
        siblingIndex_ = GetGameObject().GetSiblingIndex();
        Small->onClick.Clear();
        Small->onClick.Subscribe([this] { Toggle_MapSize(); });
        Big->onClick.Clear();
        Big->onClick.Subscribe([this] { Toggle_MapSize(); });
    }
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    Sim::Frame* f = hub ? hub->VerifiedFrame() : nullptr;
    if (!f) return;  // waits a frame at a time for a verified frame
    // From here on there is no retry. If the map asset is not found, started_ stays false and the
    // per-frame drawing never begins.
    ended_ = true;
    const Sim::RuntimeConfig* config = f->RuntimeConfig();
    const lockstep::MapAsset* map = config ? f->FindAsset<lockstep::MapAsset>(config->Map) : nullptr;
    if (!map) {
        rk::Log::Error("Unable to find Oskamir.Map asset {}", config ? config->Map.Id : 0);
        return;
    }
    // The corrected world size is what the width of the big map stands for. A world size of 200
    // gives 200 x 0.915 = 183, and a big map 1098 wide then gives a scale factor of 6.
    worldSize_ = lockstepview::ToDisplayFloat(map->WorldSize) * correctionsScale;
    const engine::RectTransform* big = Big->GetGameObject().GetComponent<engine::RectTransform>();
    // The factor falls back to 1 when there is no rectangle to measure or the size is 0, which
    // also avoids a division by zero.
    scaleFactor_ = big && worldSize_ != 0 ? big->Size().x / worldSize_ : 1;
    started_ = true;
    // This must follow the scale factor, because camps are placed when the snapshot is read and
    // not again in each frame.
    SnapShotUpdate();
    // The camps found at the start share one icon until UpdateNPCIcon sets the one for the camp's
    // NPC type.
    for (const Marker& m : camps_)
        if (engine::GameObject* o = m.object.Get())
            if (engine::GameObject* icon = o->Find("Icon"))
                if (auto* image = icon->GetComponent<engine::Image>())
                    if (auto s = Sprites::NPCIcon(900)) image->SetSprite(std::move(s));
    if (config != nullptr) FindNPCIcons(config->RuleSetID);
    // A map id of 0 or less, a missing table row or a missing sprite leaves the map images as they
    // are.
    if (const std::int32_t mapId = hub->MatchMapId(); mapId > 0) {
        const auto& maps = Tables::Map();
        const MapTableRow* row = maps ? (*maps)[mapId] : nullptr;
        if (row)
            if (auto sprite = IngameAtlasSprite(row->IngameMiniMap))
                for (auto& image : MapImages)
                    if (engine::Image* i = image.Get()) i->SetSprite(sprite);
    }
}

// Collapsed, the big map is a child of the small frame and UpdatePlayers shifts it under the
// player. Expanded, it hangs directly under this object and stays centred.
void MiniMap::Toggle_MapSize() {
    isExpanded_ = !isExpanded_;
    engine::GameObject* big = Big ? &Big->GetGameObject() : nullptr;
    engine::GameObject* small = Small ? &Small->GetGameObject() : nullptr;
    if (!big || !small) return;
    if (!isExpanded_) {
        small->SetActive(true);
        big->SetParent(small, false);
        GetGameObject().SetSiblingIndex(siblingIndex_);
    } else {
        // The big map has to leave the small frame, because hiding the frame would hide its
        // children as well.
        big->SetParent(&GetGameObject(), false);
        // Removes the last shift that UpdatePlayers gave the map while it was collapsed; that
        // shift is not applied while isExpanded_ is true.
        big->GetTransform().SetLocalPosition({0, 0, 0});
        small->SetActive(false);
        // Expanded, the map sits one place later among its siblings; collapsing restores the index
        // read at start-up.
        GetGameObject().SetSiblingIndex(siblingIndex_ + 1);
    }
    OnExpandMiniMap(isExpanded_);
}

// ---- pools ----------------------------------------------------------------------------------------

engine::GameObject* MiniMap::Take(const engine::Ref<engine::GameObject>& source, std::vector<Marker>& pool, std::size_t index) {
    // Grows the pool until the index exists: with 2 markers and index 4, three copies are made.
    // Copies start inactive and the caller switches them on. The result is null when the template
    // is gone or the marker's object no longer exists.
    while (pool.size() <= index) {
        engine::GameObject* s = source.Get();
        if (!s) return nullptr;
        engine::GameObject& copy = engine::Instantiate(*s, s->Parent());
        copy.SetActive(false);
        pool.push_back({&copy});
    }
    return pool[index].object.Get();
}

engine::GameObject* MiniMap::TakeFree(const engine::Ref<engine::GameObject>& source, std::vector<Marker>& pool) {
    // Being inactive is the sole sign that a marker is free, so the caller must activate the
    // result before asking again, or it would get the same marker twice.
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (engine::GameObject* o = pool[i].object.Get(); o && !o->ActiveSelf()) return o;
    return Take(source, pool, pool.size());
}

std::vector<engine::GameObject*> MiniMap::ActiveMarkers(const engine::Ref<engine::GameObject>& source) const {
    // The template identifies its pool. Player icons are kept outside these pools, so their
    // template gives an empty list.
    const std::vector<Marker>* pool = source.Get() == PingMarkerSource.Get()          ? &pings_
                                      : source.Get() == ScannedPlayerIconSource.Get() ? &scans_
                                      : source.Get() == AirDropBoxSource.Get()        ? &airDrops_
                                      : source.Get() == MonsterCampSource.Get()       ? &camps_
                                                                                      : nullptr;
    std::vector<engine::GameObject*> out;
    if (!pool) return out;
    for (const Marker& m : *pool)
        if (engine::GameObject* o = m.object.Get(); o && o->ActiveSelf()) out.push_back(o);
    return out;
}

std::shared_ptr<engine::Sprite> MiniMap::GetPlayerIcon(const std::string& name) {
    if (auto it = cachedSprites_.find(name); it != cachedSprites_.end()) return it->second;
    AtlasManager* atlases = AtlasManager::Instance();
    auto sprite = atlases ? atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, name, false) : nullptr;
    // Only sprites that were found are kept, so a name that failed is looked up again on the next
    // call. The cache matters because UpdatePlayers asks for portraits in every frame.
    if (sprite) cachedSprites_[name] = sprite;
    return sprite;
}

// ---- each frame -----------------------------------------------------------------------------------

void MiniMap::OnUpdate() {
    // StartUp may finish within this call, in which case the map is drawn in the same frame.
    if (!ended_) StartUp();
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    if (!started_ || !hub || !hub->HasMatchController()) return;
    Sim::Frame* f = hub->VerifiedFrame();
    if (!f) return;
    // Players come first: this call sets localPlayerIcon_, which the two arrows below need.
    UpdatePlayers(*f);
    UpdateDangerZone(*f);
    UpdateTrain(*f);
    UpdateAirDrops(*f);
    UpdateGrimoire(*f);
}

void MiniMap::UpdatePlayers(Sim::Frame& f) {
    // Found anew in each frame. It stays null when the followed player is dead or has no icon, and
    // the arrows then have no starting point.
    localPlayerIcon_ = nullptr;
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    const lockstep::EntityRef reference = hub->CurrentReference();
    const Sim::Character* followed = f.TryGet<Sim::Character>(reference);
    // Without a followed character nothing is redrawn, and the icons keep their last state.
    if (!followed) return;
    const bool squads = f.RuntimeConfig() && f.RuntimeConfig()->IsSquadSystemRequired();
    std::size_t i = 0;
    f.Filter<Sim::Player, Sim::Character, lockstep::Transform2D>().Each(
        [&](lockstep::EntityRef e, Sim::Player* player, Sim::Character* c, lockstep::Transform2D* t) {
            // The three lists grow together, so one index gives the icon, its kind and its image.
            while (playerIcons_.size() <= i) {
                engine::GameObject* s = PlayerIconSource.Get();
                if (!s) return;
                engine::GameObject& copy = engine::Instantiate(*s, s->Parent());
                copy.SetActive(false);
                playerIcons_.emplace_back(&copy);
                iconKinds_.emplace_back();
                iconImages_.emplace_back(copy.GetComponent<engine::Image>());
            }
            engine::GameObject* icon = playerIcons_[i].Get();
            std::string& kind = iconKinds_[i];
            engine::Image* image = iconImages_[i].Get();
            // The index advances for hidden players too, so icon i stays with the i-th player in
            // filter order.
            ++i;
            if (!icon) return;
            auto hide = [&] {
                icon->SetActive(false);
                icon->GetTransform().SetLocalPosition({0, 0, 0});
                kind.clear();
            };
            // Death is tested before everything else, so it hides the followed player and grimoire
            // holders as well.
            if (c->IsDead) return hide();
            auto portrait = [&] {
                kind = "portrait";
                const auto& pilots = Tables::Pilot();
                const PilotTableRow* row = pilots ? (*pilots)[static_cast<std::int32_t>(player->PilotType)] : nullptr;
                if (row && image)
                    if (auto s = GetPlayerIcon(row->Icon)) image->SetSprite(std::move(s));
            };
            // The order decides what is shown. In a squad rule set a teammate who holds the
            // grimoire keeps the portrait; without squads the same character gets the grimoire
            // marker. Everyone else is hidden.
            if (e == reference) {
                localPlayerIcon_ = &icon->GetTransform();
                portrait();
            } else if (squads && c->Team == followed->Team) {
                portrait();
            } else if (FrameReads::FindBuff(f, *c, Sim::CharacterBuffType::OwnGrimoire)) {
                kind = "grimoire";
                if (image)
                    if (auto s = IngameAtlasSprite(GrimoireMarkerSprite)) image->SetSprite(std::move(s));
            } else {
                return hide();
            }
            icon->SetActive(true);
            const engine::Vector2 p = ToVector(t->Position, true);
            SetLocal(*icon, p);
            // While collapsed, the map moves opposite to the player, which keeps the player's icon
            // in the middle of the frame: a player at (40, -10) puts the map at (-40, 10).
            if (e == reference && !isExpanded_ && Big) Big->GetTransform().SetLocalPosition({-p.x, -p.y, 0});
        });
    // Hides icons left over from a frame that had more players.
    for (std::size_t k = i; k < playerIcons_.size(); ++k)
        if (engine::GameObject* o = playerIcons_[k].Get()) o->SetActive(false);
}

// The angle is in degrees and serves both offset and rotation. At 0 the arrow lies 26 units below
// the player's icon, and at 90 it lies 26 units to its right. Without a player icon the arrow is
// left untouched.
void MiniMap::PlaceArrow(engine::Image& arrow, float a) {
    engine::Transform* player = localPlayerIcon_.Get();
    if (!player) return;
    const float r = a / kRadToDeg;
    // (0, -26) turned by a about the view axis.
    const engine::Vector3 turned{ArrowMargin * std::sin(r), -ArrowMargin * std::cos(r), 0};
    arrow.GetGameObject().SetActive(true);
    arrow.GetTransform().SetLocalPosition(player->LocalPosition() + turned);
    arrow.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, a));
}

void MiniMap::UpdateDangerZone(Sim::Frame& f) {
    const Sim::DangerZone* zone = f.TryGetSingleton<Sim::DangerZone>();
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    const lockstep::EntityRef reference = hub->CurrentReference();
    const lockstep::Transform2D* me = f.TryGet<lockstep::Transform2D>(reference);
    if (!zone || !f.TryGet<Sim::Character>(reference)) return;
    const engine::Vector2 centre = ToVector(zone->Position, true);
    const float radius = lockstepview::ToDisplayFloat(zone->Radius), radiusEnd = lockstepview::ToDisplayFloat(zone->RadiusEnd);
    // The size is a diameter in map units with a small enlargement. At scale 6, a radius of 10
    // gives 6 x 10 x 2 x 1.05 = 126 for the first circle and 132 for the second.
    auto circle = [&](const engine::Ref<engine::RectTransform>& ref, float size) {
        if (engine::RectTransform* rt = ref.Get()) {
            rt->SetLocalPosition({centre.x, centre.y, 0});
            rt->SetSizeDelta({size, size});
        }
    };
    circle(DangerZone1Transform, scaleFactor_ * radius * 2 * 1.05f);
    circle(DangerZone2Transform, scaleFactor_ * radius * 2 * 1.1f);
    // Uses the end radius around the same centre as the two danger circles.
    circle(SafetyZoneTransform, scaleFactor_ * radiusEnd * 2 * 1.1f);
    // The exact opposite of the offset given to the circles, so the two cancel out when added
    // together.
    if (engine::RectTransform* m = DangerZone1MapTransform.Get()) m->SetLocalPosition({-centre.x, -centre.y, 0});

    engine::Image* arrow = SafetyArrowImage.Get();
    if (!arrow) return;
    const float arrowHeight = arrow->GetRectTransform() ? arrow->GetRectTransform()->Size().y : 0;
    // Left unscaled here; the comparison below applies the scale factor.
    const engine::Vector2 toPlayer = me ? ToVector(me->Position - zone->Position, false) : engine::Vector2{0, 0};
    const float distance = std::sqrt(toPlayer.x * toPlayer.x + toPlayer.y * toPlayer.y);
    // The arrow needs room between the player and the end circle. With scale 6, end radius 10 and
    // an arrow 20 high, the left side is 60 + 20 = 80 and the right side is 6 x distance - 40, so
    // the arrow appears only beyond a distance of 20.
    if (!localPlayerIcon_ || !me ||
        scaleFactor_ * radiusEnd + arrowHeight >= scaleFactor_ * distance - ArrowMargin - SafetyZoneMargin) {
        arrow->GetGameObject().SetActive(false);
        return;
    }
    // The vector runs from the target to the player. UpdateAirDrops passes its angle in the same
    // sense, so both arrows share the convention of PlaceArrow.
    PlaceArrow(*arrow, lockstepview::ToDisplayFloat(Sim::Utilities::GetAngle(me->Position - zone->Position)) * kRadToDeg);
}

void MiniMap::UpdateTrain(Sim::Frame& f) {
    const lockstep::EntityRef head = f.Global()->TrainHead;
    const lockstep::Transform2D* t = f.TryGet<lockstep::Transform2D>(head);
    engine::RectTransform* icon = TrainIconTransform.Get();
    // The icon keeps its last place when the head entity is not a train or has no transform.
    if (!icon || !t || !f.TryGet<Sim::Train>(head)) return;
    const engine::Vector2 p = ToVector(t->Position, true);
    icon->SetLocalPosition({p.x, p.y, 0});
    icon->SetLocalRotation(engine::Quaternion::Euler(0, 0, lockstepview::ToDisplayFloat(t->Rotation) * kRadToDeg));
}

void MiniMap::UpdateAirDrops(Sim::Frame& f) {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    const lockstep::Transform2D* me = f.TryGet<lockstep::Transform2D>(hub->CurrentReference());
    if (!me) return;
    std::size_t i = 0;
    bool found = false;
    float nearest = 0;
    lockstep::FPVector2 nearestPosition;
    f.Filter<Sim::AirDropBox, lockstep::Transform2D>().Each([&](lockstep::EntityRef, Sim::AirDropBox* box, lockstep::Transform2D* t) {
        // A box still in stock uses no marker. The index counts shown boxes, so if the second of
        // three is in stock, markers 0 and 1 go to the first and third.
        if (box->DropBoxState == Sim::AirDropBoxState::KeepInStock) return;
        engine::GameObject* marker = Take(AirDropBoxSource, airDrops_, i++);
        if (!marker) return;
        marker->SetActive(true);
        SetLocal(*marker, ToVector(t->Position, true));
        if (auto* fill = marker->GetComponent<engine::Image>()) {
            // Ready boxes fill up with the drop's progress and dropped ones are full; other states
            // leave the fill as it was.
            if (box->DropBoxState == Sim::AirDropBoxState::Dropped) fill->SetFillAmount(1);
            else if (box->DropBoxState == Sim::AirDropBoxState::Ready) fill->SetFillAmount(Sim::Utilities::GetAirDropBoxProgressValue(f));
        }
        if (Sim::DangerZoneSystem::IsInDangerZone(f, t->Position)) return;  // outside the safe circle: no arrow
        const engine::Vector2 d = ToVector(t->Position - me->Position, false);
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // The flag is needed because nearest starts at 0, which no distance could beat. Of two
        // equally near boxes the first one wins.
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            nearestPosition = t->Position;
        }
    });
    // Hides markers beyond the boxes shown in this frame.
    for (std::size_t k = i; k < airDrops_.size(); ++k)
        if (engine::GameObject* o = airDrops_[k].object.Get()) o->SetActive(false);
    engine::Image* arrow = AirDropArrowImage.Get();
    if (!arrow) return;
    // What remains of the way to the box after a margin at each end. At scale 6, a box 12 units
    // away gives 72 - 26 - 16 = 30; at 7 units the length is 0 and the arrow is hidden.
    const float length = nearest * scaleFactor_ - ArrowMargin - AirDropRadiusMargin;
    if (!found || length <= 0 || !localPlayerIcon_) {
        arrow->GetGameObject().SetActive(false);
        return;
    }
    PlaceArrow(*arrow, lockstepview::ToDisplayFloat(Sim::Utilities::GetAngle(me->Position - nearestPosition)) * kRadToDeg);
    if (engine::RectTransform* rt = arrow->GetRectTransform()) rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, length);
}

void MiniMap::UpdateGrimoire(Sim::Frame& f) {
    const Sim::GrimoirePhase& phase = f.Global()->GrimoirePhase;
    if (engine::RectTransform* zone = GrimoireTransferZoneMarker.Get())
        if (const auto* t = f.TryGet<lockstep::Transform2D>(phase.TransferZone.EntityRef)) {
            const auto s = static_cast<std::int32_t>(phase.TransferZone.State);
            zone->GetGameObject().SetActive(s >= 2 && s <= 4);
            const engine::Vector2 p = ToVector(t->Position, true);
            zone->SetLocalPosition({p.x, p.y, 0});
        }
    if (engine::Image* drop = GrimoireDropMarker.Get()) {
        // Shown from the notice time on, and from the drop time on only if the grimoire was
        // dropped. With a notice at 100 and a drop at 300, tick 50 hides it, tick 200 shows it,
        // and tick 300 depends on the flag.
        const bool shown = phase.PhaseRateTick >= phase.NoticeTime &&
                           (phase.PhaseRateTick < phase.DropTime || static_cast<bool>(phase.IsGrimoireDropped));
        drop->GetGameObject().SetActive(shown);
        // Position and fill are set even while hidden, so they are current when the marker
        // appears.
        SetLocal(drop->GetGameObject(), ToVector(phase.GrimoirePosition, true));
        drop->SetFillAmount(Sim::Utilities::GetGrimoireDropProgressValue(f));
    }
}

// ---- camps, scans, pings --------------------------------------------------------------------------

engine::GameObject* MiniMap::CampMarker(lockstep::EntityRef camp) const {
    // A camp is matched by the name that SnapShotUpdate gives its marker. Inactive markers are
    // skipped, because they keep the name of their former camp until they are reused.
    const std::string name = camp.ToString();
    for (const Marker& m : camps_)
        if (engine::GameObject* o = m.object.Get(); o && o->ActiveSelf() && o->Name() == name) return o;
    return nullptr;
}

// Can be repeated at any time after start-up: a camp that has an active marker keeps it, and
// others take a free one. It adds and moves markers; taking them away is left to
// OnCharacterDestroy and ClearNPCCampMarkers.
void MiniMap::SnapShotUpdate() {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    Sim::Frame* f = hub ? hub->VerifiedFrame() : nullptr;
    const Sim::NPCCampManager* manager = f ? f->TryGetSingleton<Sim::NPCCampManager>() : nullptr;
    if (!manager) return;
    lockstep::HeapList<lockstep::EntityRef> list;
    if (!f->TryResolveList(manager->activeNPCCamps(), list)) return;
    for (std::int32_t k = 0; k < list.Count(); ++k) {
        const lockstep::EntityRef camp = list[k];
        const Sim::NPCCamp* c = f->TryGet<Sim::NPCCamp>(camp);
        if (!c) continue;
        engine::GameObject* marker = CampMarker(camp);
        if (!marker) marker = TakeFree(MonsterCampSource, camps_);
        // No marker here means that the template is gone, so the remaining camps could not get one
        // either.
        if (!marker) return;
        // The name and the active state together make the marker findable by CampMarker and keep
        // TakeFree from handing it to the next camp.
        marker->SetName(camp.ToString());
        marker->SetActive(true);
        SetLocal(*marker, ToVector(c->Position, true));
    }
}

void MiniMap::FindNPCIcons(std::int32_t ruleSetId) {
    // The icons of the NPC types that the rule set's batches spawn, found now (the atlas keeps
    // what it found), not in the frame where a camp first shows its NPC.
    const auto& ruleSets = Tables::RuleSet();
    const RuleSetTableRow* ruleSet = ruleSets ? (*ruleSets)[ruleSetId] : nullptr;
    const auto& batches = Tables::NPCBatch();
    const auto& npcs = Tables::NPC();
    const rk::tables::RowGroup<NPCBatchTableRow>* rows = ruleSet && batches ? batches->GetByID(ruleSet->NPCBatchID) : nullptr;
    // With a missing table, rule set or batch there is nothing to look up, and icons are then
    // found when first asked for.
    if (rows == nullptr || !npcs) return;
    for (const NPCBatchTableRow* row : *rows)
        if (const NPCTableRow* npc = (*npcs)[row->NPCId]) (void)Sprites::NPCIcon(static_cast<std::int32_t>(npc->NPCType));
}

void MiniMap::UpdateNPCIcon(lockstep::EntityRef campEntity, std::int32_t npcType) {
    // A camp without an active marker, or an NPC type without an icon, changes nothing.
    engine::GameObject* marker = CampMarker(campEntity);
    engine::GameObject* icon = marker ? marker->Find("Icon") : nullptr;
    if (auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr)
        if (auto s = Sprites::NPCIcon(npcType)) image->SetSprite(std::move(s));
}

void MiniMap::ClearNPCCampMarkers() {
    for (Marker& m : camps_)
        if (engine::GameObject* o = m.object.Get()) engine::Engine::Current().Destroy(o);
    // Empties the pool along with the objects, so the next snapshot makes new copies from the
    // template.
    camps_.clear();
}

void MiniMap::OnCharacterDestroy(lockstep::EntityRef target) {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    Sim::Frame* f = hub ? hub->PredictedFrame() : nullptr;
    if (!f || IsTutorial(*f)) return;
    // Other characters have no NPC component and are ignored here; UpdatePlayers hides dead
    // players itself.
    const Sim::NPC* npc = f->TryGet<Sim::NPC>(target);
    if (!npc) return;
    // Hiding the marker also frees it for another camp.
    if (engine::GameObject* marker = CampMarker(npc->Camp)) marker->SetActive(false);
}

void MiniMap::OnPlayerSearch(lockstep::EntityRef source, bool isFirstScan, bool isLastScan) {
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    Sim::Frame* f = hub ? hub->PredictedFrame() : nullptr;
    if (!f || IsTutorial(*f) || !started_) return;
    const lockstep::EntityRef reference = hub->CurrentReference();
    const Sim::Character* followed = f->TryGet<Sim::Character>(reference);
    // Only searches made by the followed player are shown.
    if (source != reference || !followed) return;
    if (::PlayerSearchRadar* radar = PlayerSearchRadar.Get()) {
        // The radar starts with the first scan. After the last one it fades only if the search
        // buff is no longer present, so a search still in effect keeps it running. A scan that is
        // both first and last just starts it.
        if (isFirstScan) radar->Init();
        else if (isLastScan && !FrameReads::FindBuff(*f, *followed, Sim::CharacterBuffType::PlayerSearch)) radar->StartFadeOut();
    }
    // Each scan counts from 0 again, so it moves the blips of the previous scan instead of adding
    // to them.
    std::size_t i = 0;
    // Far players are culled from prediction; a scan shows them all.
    f->FilterWithoutCulling<Sim::Player, Sim::Character, lockstep::Transform2D>().Each(
        [&](lockstep::EntityRef e, Sim::Player*, Sim::Character* c, lockstep::Transform2D* t) {
            if (c->IsDead || e == reference || c->Team == followed->Team) return;
            engine::GameObject* blip = Take(ScannedPlayerIconSource, scans_, i++);
            if (!blip) return;
            blip->SetActive(true);
            SetLocal(*blip, ToVector(t->Position, true));
            if (ScannedPlayerIcon* icon = blip->GetComponent<ScannedPlayerIcon>()) {
                icon->Init(source, isLastScan);
                // Holds a reference and not a plain pointer, because the blip may be destroyed
                // before its fade-out ends.
                icon->SetOnFadeOutCompleteCallback([ref = engine::Ref<engine::GameObject>(blip)] {
                    if (engine::GameObject* o = ref.Get()) o->SetActive(false);
                });
            }
        });
    // Hides blips of an earlier scan that found more players.
    for (std::size_t k = i; k < scans_.size(); ++k)
        if (engine::GameObject* o = scans_[k].object.Get()) o->SetActive(false);
}

void MiniMap::OnRawEventReceived(std::uint8_t code, const room::Value& data) {
    // Other event codes arrive through the same subscription and are ignored.
    if (code != PingEvent::EventCode || !PingMarkerSource) return;
    MatchMessagesHub* hub = MatchMessagesHub::Current();
    Sim::Frame* f = hub ? hub->PredictedFrame() : nullptr;
    const Sim::Character* followed = f ? f->TryGet<Sim::Character>(hub->CurrentReference()) : nullptr;
    // A payload that is not a well-formed ping places nothing (the reader logs it).
    const std::optional<PingEvent> ping = PingEvent::TryRead(data);
    // Pings are shown only to the sender's team, and only while there is a followed character to
    // compare with.
    if (!ping || !followed || ping->Team != followed->Team) return;
    engine::GameObject* marker = TakeFree(PingMarkerSource, pings_);
    if (!marker) return;
    marker->SetActive(true);
    // The marker may have been used for an earlier ping, so its scale is reset before the effect
    // plays.
    marker->GetTransform().SetLocalScale({1, 1, 1});
    // The ping carries simulation units, scaled here in the same way as in ToVector.
    marker->GetTransform().SetLocalPosition({ping->PositionX * scaleFactor_, ping->PositionY * scaleFactor_, 0});
    if (PingMarker* effect = marker->GetComponent<PingMarker>()) {
        // Switching the marker off returns it to the pool. The handler is set before the effect
        // starts, so it is in place whenever the effect ends.
        effect->OnFinished = [](PingMarker& done) { done.GetGameObject().SetActive(false); };
        effect->PlayEffect(static_cast<std::int32_t>(ping->PingType));
    }
}

// Redirects the references copied from the source to the matching objects of the clone. A new
// reference field that points into the map's own hierarchy has to be added here, or the clone
// would go on driving the original's object.
void MiniMap::OnCloned(const engine::CloneMap& map) {
    for (auto& i : MapImages) i = map.Remap(i);
    Small = map.Remap(Small);
    Big = map.Remap(Big);
    TrainIconTransform = map.Remap(TrainIconTransform);
    GrimoireDropMarker = map.Remap(GrimoireDropMarker);
    GrimoireTransferZoneMarker = map.Remap(GrimoireTransferZoneMarker);
    DangerZone1Transform = map.Remap(DangerZone1Transform);
    DangerZone1MapTransform = map.Remap(DangerZone1MapTransform);
    DangerZone2Transform = map.Remap(DangerZone2Transform);
    SafetyZoneTransform = map.Remap(SafetyZoneTransform);
    AirDropArrowImage = map.Remap(AirDropArrowImage);
    SafetyArrowImage = map.Remap(SafetyArrowImage);
    SpectatingAlert = map.Remap(SpectatingAlert);
    PingMarkerSource = map.Remap(PingMarkerSource);
    PlayerIconSource = map.Remap(PlayerIconSource);
    ScannedPlayerIconSource = map.Remap(ScannedPlayerIconSource);
    AirDropBoxSource = map.Remap(AirDropBoxSource);
    MonsterCampSource = map.Remap(MonsterCampSource);
    PlayerSearchRadar = map.Remap(PlayerSearchRadar);
}
