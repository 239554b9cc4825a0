/*
 * Drives the fills, colours and texts of the life gauges from plain numbers. A value change sets
 * the fill at once, while a drop can leave the delta image behind for the per-frame update to
 * bring down. The gauges remember what they last showed and return early when asked for the same
 * again, so callers may repeat their calls each frame. Cloning points the references at the copy's
 * own parts and clears the parts of that memory that would stop the copy from being set up.
 */
#include "client/Game/UI/Gauges.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sim/model/Components.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

// ---- LifeGaugeBase --------------------------------------------------------------------------------

void LifeGaugeBase::SetGaugeValue(std::int32_t current, std::int32_t max, std::int32_t extra, bool isShieldAvailable,
                                  bool isBackFillAnimationDisplayed, bool isValueDisplayed) {
    (void)isShieldAvailable;
    engine::Image* fill = GaugeFill.Get();
    engine::Image* delta = GaugeDelta.Get();
    // A trail needs per-frame updates, so one is started only while the object is active in the
    // hierarchy.
    const bool active = GetGameObject().ActiveInHierarchy();
    if (current == currentValue_ && max == maxValue_ && extra == extraValue_) {
        // A drop taken while inactive leaves the delta where it was. A repeated call with the same
        // numbers, still inactive, brings it level with the fill, so no old damage shows when the
        // gauge appears.
        if (!active && fill && delta) delta->SetFillAmount(fill->FillAmount());
        return;
    }
    const float ratio = static_cast<float>(current) / static_cast<float>(max);
    // A max of 0 empties the gauge; the ratio is not used then.
    if (fill) fill->SetFillAmount(max == 0 ? 0.0f : ratio);
    if (engine::Text* text = GaugeValueText.Get()) {
        text->SetEnabled(isValueDisplayed);
        // Widened to 64 bits before adding, so current plus extra cannot overflow. The extra
        // counts in the text only, not in the fill.
        if (isValueDisplayed) text->SetText(std::to_string(static_cast<std::int64_t>(current) + extra));
    }
    // The old ratio comes from the stored values, so those are updated only at the end. Before the
    // first call the stored max is 0, which gives a ratio of 0, so filling a new gauge does not
    // start a trail.
    const float oldRatio = GetRatio(static_cast<float>(currentValue_), static_cast<float>(maxValue_));
    const float newFill = fill ? fill->FillAmount() : 0.0f;
    if (isBackFillAnimationDisplayed && oldRatio > newFill) {
        trail_.reset();
        // Starts from where the delta is now, not from the old ratio, so a second hit during a
        // trail carries on without a jump. Going from 80 to 50 of 100 with the delta at rest gives
        // a trail from 0.8 to 0.5.
        if (active && delta) trail_ = Trail{delta->FillAmount(), newFill, 0};
    } else {
        trail_.reset();
        if (delta) delta->SetFillAmount(newFill);
    }
    currentValue_ = current;
    maxValue_ = max;
    extraValue_ = extra;
}

void LifeGaugeBase::OnUpdate() {
    if (!trail_) return;
    engine::Image* delta = GaugeDelta.Get();
    if (delta == nullptr) {
        trail_.reset();
        return;
    }
    trail_->elapsed += static_cast<float>(engine::Time::DeltaTime());
    if (trail_->elapsed >= TrailDuration) {
        // Ends on the fill's present amount rather than the stored target, so the two images
        // finish exactly level.
        if (engine::Image* fill = GaugeFill.Get()) delta->SetFillAmount(fill->FillAmount());
        trail_.reset();
        return;
    }
    // The factor 2 is 1 / TrailDuration written out: k reaches 1 at 0.5 s. A change to the
    // duration has to change this factor too.
    const float k = std::clamp(2 * trail_->elapsed, 0.0f, 1.0f);
    delta->SetFillAmount(trail_->from + k * (trail_->target - trail_->from));
}

// The copied references still name the original's parts until they are remapped. A trail running
// on the original is not continued on the copy.
void LifeGaugeBase::OnCloned(const engine::CloneMap& map) {
    GaugeFill = map.Remap(GaugeFill);
    GaugeBackground = map.Remap(GaugeBackground);
    GaugeDelta = map.Remap(GaugeDelta);
    GaugeValueText = map.Remap(GaugeValueText);
    trail_.reset();
}

// ---- HPGauge ------------------------------------------------------------------------------------

void HPGauge::OnCreate() {
    spriteType_ = -1;  // the fill sprite may change with the new sprites
    sprites_.clear();
    for (const GaugeFillSprite& s : SpritesSource) sprites_[s.Type] = s.Sprite;
}

void HPGauge::SetSpritesSource(std::vector<GaugeFillSprite> sprites) {
    SpritesSource = std::move(sprites);
    // Runs the same rebuild as creation, which also makes the next SetGaugeSprite apply its sprite
    // even for an unchanged type.
    OnCreate();
}

void HPGauge::OnCloned(const engine::CloneMap& map) {
    LifeGaugeBase::OnCloned(map);
    CanvasGroup = map.Remap(CanvasGroup);
    PassiveConditionIndicator = map.Remap(PassiveConditionIndicator);
    KOText = map.Remap(KOText);
    HitFeedback = map.Remap(HitFeedback);
    // Back to the "not yet" values, so the copy's first Setup and SetGaugeSprite write to its own
    // parts instead of returning early.
    setupKey_ = {};
    spriteType_ = -1;
}

// The rate is a percentage laid over a track 88 wide and centred on 0: 50 gives 0, 25 gives -22,
// and rates of 100 or more stay at 44.
float HPGauge::PassiveTickX(std::int32_t rate) { return std::clamp(static_cast<float>(rate) * 0.01f, 0.0f, 1.0f) * 88 - 44; }

void HPGauge::Setup(const Sim::Frame& frame, lockstep::EntityRef entity) {
    // Called every frame: each piece is set once to its final state (a tick switched off and on
    // again would run its activation each frame).
    const Sim::Player* player = frame.TryGet<Sim::Player>(entity);
    // Everything below follows from whether there is a player, and the pilot of one in the
    // normal state.
    const auto& pilots = Tables::Pilot();
    SetupKey key;
    // All states other than normal share kind 1, and the pilot counts only in the normal state, so
    // the kinds cannot collide as long as pilot values are not negative.
    key.kind = player == nullptr ? 0 : player->BattleData.State != Sim::PlayerBattleState::Normal ? 1 : 2 + static_cast<std::int32_t>(player->PilotType);
    // The table's address is part of the key, so a different table object makes the gauge look the
    // pilot up again.
    key.pilots = pilots.get();
    if (key == setupKey_) return;
    setupKey_ = key;
    if (engine::Text* text = GaugeValueText.Get()) {
        engine::Vector3 p = text->GetTransform().LocalPosition();
        const float y = player != nullptr ? 28.0f : 16.0f;
        if (p.y != y) {
            p.y = y;
            text->GetTransform().SetLocalPosition(p);
        }
    }
    engine::GameObject* tick = PassiveConditionIndicator.Get();
    if (tick == nullptr) return;
    const PilotTableRow* row = nullptr;
    if (player != nullptr && player->BattleData.State == Sim::PlayerBattleState::Normal) {
        // A missing table, a pilot without a row and a rate below 1 all end with a null row, which
        // hides the tick. The table pointer is tested first because the lookup goes through it.
        if (!pilots || !pilots->TryGetByUnitId(static_cast<std::int32_t>(player->PilotType), row) || row->PassiveActionHPRate < 1) row = nullptr;
    }
    tick->SetActive(row != nullptr);
    if (row != nullptr) {
        const engine::Vector3 at{PassiveTickX(row->PassiveActionHPRate), 0, 0};
        // Written only when it differs, so an unchanged position does not touch the transform.
        if (tick->GetTransform().LocalPosition() != at) tick->GetTransform().SetLocalPosition(at);
    }
}

void HPGauge::SetGaugeSprite(HealthType type) {
    if (static_cast<std::int32_t>(type) == spriteType_) return;
    // Remembered before the parts are written, so a type with no sprite in the map is not looked
    // up again on each call; the fill then keeps its former sprite.
    spriteType_ = static_cast<std::int32_t>(type);
    if (engine::Image* fill = GaugeFill.Get()) {
        auto it = sprites_.find(type);
        if (it != sprites_.end()) fill->SetSprite(it->second);
    }
    const bool knockdown = type == HealthType::Knockdown_Own || type == HealthType::Knockdown_Team || type == HealthType::Knockdown_Enemy;
    if (engine::Text* ko = KOText.Get()) ko->GetGameObject().SetActive(knockdown);
    if (engine::Image* bg = GaugeBackground.Get()) {
        switch (type) {
            case HealthType::Own: bg->SetColor(HPBackgroundColor_Own); break;
            case HealthType::Team: bg->SetColor(HPBackgroundColor_Team); break;
            case HealthType::Enemy: bg->SetColor(HPBackgroundColor_Enemy); break;
            // The knockdown types leave the background in the colour it had before.
            default: break;
        }
    }
}

// ---- ShieldGauge --------------------------------------------------------------------------------

void ShieldGauge::SetGaugeBackground(std::int32_t shieldLevel) {
    if (shieldLevel == currentShieldLevel_) return;
    currentShieldLevel_ = shieldLevel;
    // Level 3 gives 0.6 and level 4 jumps straight to 1.0, so there is no step at 0.8.
    if (engine::Image* bg = GaugeBackground.Get()) bg->SetFillAmount(shieldLevel < 4 ? 0.2f * static_cast<float>(shieldLevel) : 1.0f);
}
