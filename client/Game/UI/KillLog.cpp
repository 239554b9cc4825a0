/*
 * Shows kill events from the simulation as a stack of short-lived HUD lines. The event overload of
 * Add resolves both entities to an icon and a name, sets their team colours relative to the local
 * player, plays a sound and passes the result to the second Add, which retires the oldest lines
 * and then reuses or clones one. From there the line runs on its own clock in OnUpdate and hands
 * itself back once faded out. There is no separate free list: a line's active flag says whether it
 * is in use, and its sibling index gives its age.
 */
#include "client/Game/UI/KillLog.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/Game/UI/PingIcon.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/GameSettings.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Sprites.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/combat/PlayerOps.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {
constexpr float kFadeIn = 0.1f, kHold = 2.9f, kFadeOut = 0.5f;
constexpr std::int32_t kBossNpcType = 903;
}  // namespace

// ---- KillLogItem ----------------------------------------------------------------------------------

void KillLogItem::SetColor(engine::Text& text, std::int32_t teamType) {
    text.SetColor(teamType == 2 ? AllyColor : teamType == 1 ? OwnColor : engine::Color::White());
}

void KillLogItem::Set(const Item& killer, const Item& victim, std::int32_t type) {
    // Start invisible, so that new content never shows at a leftover alpha before the first
    // OnUpdate.
    if (engine::CanvasGroup* g = CanvasGroup.Get()) g->SetAlpha(0);
    auto side = [](engine::Image* icon, engine::Text* text, const Item& item) {
        if (icon) icon->SetSprite(item.Icon);
        if (!text) return;
        // Names can come from players, so markup in them must appear as plain characters.
        text->SetRichTextEnabled(false);
        text->SetText(item.Name);
        SetColor(*text, item.TeamType);
    };
    side(LeftIcon.Get(), LeftText.Get(), killer);
    side(RightIcon.Get(), RightText.Get(), victim);
    // Types other than 0 and 1 keep the current mark and mark name.
    if (type != 0 && type != 1) return;
    markName_ = type == 1 ? "ingame_knockdown_icon" : "ingame_kill_icon";
    if (engine::Image* mark = MarkImage.Get())
        if (auto sprite = IngameAtlasSprite(markName_)) mark->SetSprite(std::move(sprite));
}

// KillLog reuses lines by switching them off and on again, so this reset is what restarts the fade
// for each use.
void KillLogItem::OnEnable() { elapsed_ = 0; }

void KillLogItem::OnUpdate() {
    elapsed_ += static_cast<float>(engine::Time::DeltaTime());
    engine::CanvasGroup* g = CanvasGroup.Get();
    if (elapsed_ < kFadeIn) {
        if (g) g->SetAlpha(elapsed_ / kFadeIn);
    } else if (elapsed_ < kFadeIn + kHold) {
        if (g) g->SetAlpha(1);
    } else if (elapsed_ < kFadeIn + kHold + kFadeOut) {
        // At 3.25 s this gives 1 - (3.25 - 0.1 - 2.9) / 0.5 = 0.5, half faded.
        if (g) g->SetAlpha(1 - (elapsed_ - kFadeIn - kHold) / kFadeOut);
    } else {
        if (g) g->SetAlpha(0);
        if (KillLog* pool = Pool.Get()) pool->Return(*this);
        else GetGameObject().SetActive(false);
    }
}

void KillLogItem::OnCloned(const engine::CloneMap& map) {
    CanvasGroup = map.Remap(CanvasGroup);
    LeftIcon = map.Remap(LeftIcon);
    RightIcon = map.Remap(RightIcon);
    MarkImage = map.Remap(MarkImage);
    LeftText = map.Remap(LeftText);
    RightText = map.Remap(RightText);
    Pool = map.Remap(Pool);
}

// ---- KillLog --------------------------------------------------------------------------------------

void KillLog::OnCreate() { HudRegistry::SetService<IKillLog>(this, this); }

void KillLog::OnDestroy() {
    // Clear the service only while it is still this log; another one may have registered since.
    if (HudRegistry::Service<IKillLog>() == this) HudRegistry::SetService<IKillLog>(nullptr, nullptr);
}

bool KillLog::TryGetResourcesFromEntityRef(Sim::Frame& f, lockstep::EntityRef entity, KillLogItem::Item& out) {
    // Reset first and filled only on the paths that succeed, so every false return leaves an empty
    // item.
    out = {};
    const Sim::DangerZone* zone = f.TryGetSingleton<Sim::DangerZone>();
    // The IsValid test keeps an empty reference from matching a zone whose own reference is unset.
    if (zone && entity.IsValid() && zone->EntityRef == entity) {
        out.IconName = "DangerZone";
        out.Icon = IngameAtlasSprite(out.IconName);
        out.Name = Strings::Get("DangerZone");
        return true;
    }
    if (const Sim::Player* player = f.TryGet<Sim::Player>(entity)) {
        const Sim::RuntimeConfig* config = f.RuntimeConfig();
        // With four configured players only indices 0 to 3 pass; the negative test precedes the
        // unsigned cast.
        if (!config || player->ConfigIndex < 0 || static_cast<std::size_t>(player->ConfigIndex) >= config->Players.size()) return false;
        const auto& record = config->Players[static_cast<std::size_t>(player->ConfigIndex)];
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* row = pilots ? (*pilots)[static_cast<std::int32_t>(record.PilotType)] : nullptr;
        if (!row) return false;
        out.IconName = row->Icon;
        if (AtlasManager* atlases = AtlasManager::Instance())
            out.Icon = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, row->Icon, false);
        out.Name = record.Name.value_or(std::string());
        return true;
    }
    if (const Sim::NPC* npc = f.TryGet<Sim::NPC>(entity)) {
        out.IconName = fmt::format("NPC_{}", npc->Type);
        out.Icon = Sprites::NPCIcon(npc->Type);
        out.Name = Strings::Get(npc->Type == kBossNpcType ? "NPCBoss" : "NPC");
        return true;
    }
    if (f.TryGet<Sim::Train>(entity)) {
        out.IconName = "Train";
        out.Icon = IngameAtlasSprite(out.IconName);
        out.Name = Strings::Get("Train");
        return true;
    }
    return false;
}

void KillLog::Add(const lockstep::Frame& frame, lockstep::EntityRef source, lockstep::EntityRef target, std::int32_t type) {
    // The lookups below take a non-const frame; a frame of another type casts to null and the
    // event is dropped.
    auto* f = const_cast<Sim::Frame*>(dynamic_cast<const Sim::Frame*>(&frame));
    if (!f) return;
    KillLogItem::Item killer, victim;
    // Both sides are looked up before either is judged; a side without an icon gives no line.
    const bool hasKiller = TryGetResourcesFromEntityRef(*f, source, killer);
    const bool hasVictim = TryGetResourcesFromEntityRef(*f, target, victim);
    // The test is on the icon's name, not the loaded sprite, so a sprite that fails to load still
    // leaves a line with its text.
    if (!hasKiller || !hasVictim || killer.IconName.empty() || victim.IconName.empty()) return;

    const Sim::Player me = Utilities::GetLocalPlayer(*f);
    const Sim::Character* reference = me.EntityRef.IsValid() ? f->TryGet<Sim::Character>(me.EntityRef) : nullptr;
    // Gives 0, drawn white, when either the local player or the entity has no Character.
    auto team = [&](lockstep::EntityRef e) -> std::int32_t {
        const Sim::Character* c = f->TryGet<Sim::Character>(e);
        return reference && c ? static_cast<std::int32_t>(Sim::Utilities::GetTeamType(*f, *reference, *c)) : 0;
    };
    killer.TeamType = team(source);
    victim.TeamType = team(target);

    if (!GameSettings::IngameNameVisible().Value()) {
        auto pilotName = [&](lockstep::EntityRef e, std::string& name) {
            const Sim::Player* p = f->TryGet<Sim::Player>(e);
            if (!p) return;
            try {
                name = Utilities::GetRakmoorNameByPlayer(*p);
            } catch (const std::exception& ex) {
                rk::Log::Warning("{}{}", rk::Log::Prefix("KillLog", "Add"), ex.what());
            }
        };
        pilotName(source, killer.Name);
        pilotName(target, victim.Name);
    }

    // Recorded before the transform and clip lookups, so the path is set even if nothing can be
    // played.
    lastSound_ = type == 1 ? "Audios/Game/sfx_knockdown_1.ogg" : "Audios/Game/sfx_kill_1.ogg";
    if (const auto* t = f->TryGet<lockstep::Transform2D>(target)) {
        // The simulation's plane is the ground: its Y becomes world z, so (3, 5) plays at (3, 0,
        // 5).
        const engine::Vector3 at{lockstepview::ToDisplayFloat(t->Position.X), 0, lockstepview::ToDisplayFloat(t->Position.Y)};
        if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(lastSound_)) SoundObject::PlaySoundAtPosition(clip, at);
    }
    Add(killer, victim, type);
}

std::vector<KillLogItem*> KillLog::ActiveLines() const {
    std::vector<KillLogItem*> out;
    for (const auto& l : lines_)
        if (KillLogItem* item = l.Get(); item && item->GetGameObject().ActiveSelf()) out.push_back(item);
    // Storage order is creation order, which reuse breaks: if A, B, C exist and A is reused, the
    // age order is B, C, A.
    std::sort(out.begin(), out.end(), [](KillLogItem* a, KillLogItem* b) {
        return a->GetGameObject().GetSiblingIndex() < b->GetGameObject().GetSiblingIndex();
    });
    return out;
}

void KillLog::Return(KillLogItem& line) { line.GetGameObject().SetActive(false); }

void KillLog::Add(const KillLogItem::Item& killer, const KillLogItem::Item& victim, std::int32_t type) {
    engine::GameObject* source = ItemSource.Get();
    if (!source) return;
    // Makes room before adding: with ten active lines the oldest is returned and nine remain. The
    // list is rebuilt each pass because Return changes what counts as active.
    for (auto active = ActiveLines(); active.size() >= MaxLines; active = ActiveLines()) Return(*active.front());
    KillLogItem* line = nullptr;
    for (const auto& l : lines_)
        if (KillLogItem* item = l.Get(); item && !item->GetGameObject().ActiveSelf()) {
            line = item;
            break;
        }
    if (!line) {
        engine::GameObject& copy = engine::Instantiate(*source, source->Parent());
        copy.SetName("KillLogItem");
        line = copy.GetComponent<KillLogItem>();
        // A template without a KillLogItem gives no line; the copy is switched off and not stored.
        if (!line) {
            copy.SetActive(false);
            return;
        }
        lines_.emplace_back(line);
    }
    line->Pool = this;
    // The last sibling is the newest line; ActiveLines relies on this to find the oldest.
    line->GetGameObject().SetAsLastSibling();
    // Activation comes through OnEnable, which restarts the line's clock.
    line->GetGameObject().SetActive(true);
    line->Set(killer, victim, type);
}
