/*
 * Guides the local player with two arrows, one towards the safe zone and one towards a dropped
 * box. OnStart switches the marker off for accounts that do not qualify. OnUpdate reads the
 * verified frame, calls OnPhaseChanged when the zone's phase differs from the stored one, and then
 * decides for each guide whether it shows and where it points. OnPhaseChanged leaves the colour,
 * radius and shrinking flag that the rest of the update relies on, so it has to run first.
 */
#include "client/Game/UI/IngameGuideMarker.h"

#include <string>
#include <vector>

#include "client/Game/IngameController.h"
#include "client/Game/UI/IngameNewbieGuide.h"
#include "client/Game/UI/NewbieGuideRules.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/tween/EngineTweens.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/model/Components.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kFade = 0.5f;

float Degrees(lockstep::FP radians) { return lockstepview::ToDisplayFloat(radians) * kRadToDeg; }

// Compares the squared distance over all four channels with 1e-10, a distance of 0.00001, so
// rounding noise left by a finished tween does not count as a new colour.
bool Differs(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da >= 1e-10f;
}

void Fade(engine::CanvasGroup* group, float to) {
    if (group == nullptr) return;
    // Stops a fade that is still running, since two tweens writing the same alpha would fight over
    // it.
    tween::DOKill(*group);
    tween::DOFade(*group, to, kFade);
}

void Turn(engine::CanvasGroup* group, float degrees) {
    if (group != nullptr) group->GetTransform().SetLocalEulerAngles({0, 0, degrees});
}

// The end radius of a phase's row in the rule set's Hellfire group, when that row exists.
bool HellfireRadiusEnd(std::int32_t hellfireId, std::int32_t phase, lockstep::FP& radius) {
    const auto& table = Tables::Hellfire();
    const rk::tables::RowGroup<HellfireTableRow>* rows = nullptr;
    // The phase is the row's index within the group. Negative values are refused before the cast,
    // which would turn them into huge indices. On failure `radius` is left as it was.
    if (!table || !table->TryGetByID(hellfireId, rows) || rows == nullptr || phase < 0 ||
        static_cast<std::size_t>(phase) >= rows->size())
        return false;
    radius = lockstep::FP::FromRaw((*rows)[static_cast<std::size_t>(phase)]->RadiusEnd.RawFP);
    return true;
}

}  // namespace

void IngameGuideMarker::OnStart() {
    if (!newbieguide::AccountQualifies("IngameMarkerTotalTrophy")) {
        GetGameObject().SetActive(false);
        return;
    }
    if (engine::Image* effect = SafeZoneEffect.Get()) effect->SetColor(backgroundEnableColor);
    if (engine::Text* text = GuideText.Get()) text->SetText(Strings::Get("IngameMarker_Guide_1"));
}

// Even phases wait and odd ones shrink. In phase 2 the target radius comes from row 3 of the
// Hellfire group; in phase 3 it is the zone's own end radius. Outside 0 to 5 only the phase and
// the text flag change, and colour, radius and shrinking flag keep their last values.
void IngameGuideMarker::OnPhaseChanged(std::int32_t phase, lockstep::FP zoneRadiusEnd, std::int32_t hellfireId) {
    currentPhase = phase;
    isSafeZoneGuideTextInformed = false;
    if (phase < 0 || phase > 5) return;
    if (phase % 2 == 0) {
        // The zone waits: the arrow points at where the next shrink ends.
        currentColor = engine::Color::FromBytes(255, 255, 255, 255);
        isSafeZoneReducing = false;
        lockstep::FP next;
        // Without a row for the next phase the previous radius stays in use.
        if (HellfireRadiusEnd(hellfireId, phase + 1, next)) safeZoneRadius = next;
    } else {
        currentColor = backgroundEnableColor;
        isSafeZoneReducing = true;
        safeZoneRadius = zoneRadiusEnd;
    }
}

void IngameGuideMarker::OnUpdate() {
    IngameController* controller = IngameController::Instance();
    if (controller == nullptr || !controller->IsPlaying()) return;
    Sim::Frame* frame = nullptr;
    if (!Utilities::GetOskamirRunnerVerifiedFrame(frame)) return;
    // Switches the whole object off, not just the guides, and nothing in these methods switches it
    // on again.
    if (controller->LocalGameState() == IngameController::GameState::Spectating || !newbieguide::BattleRoyaleNotFriendly(*frame)) {
        GetGameObject().SetActive(false);
        return;
    }
    const lockstep::EntityRef followed = controller->CurrentReference();
    const Sim::Player* player = frame->TryGet<Sim::Player>(followed);
    // While another player is followed the update stops here and the marker keeps its last look.
    if (player == nullptr || !newbieguide::IsLocalPlayer(*frame, *player)) return;
    const lockstep::Transform2D* me = frame->TryGet<lockstep::Transform2D>(followed);
    const Sim::DangerZone* zone = frame->TryGetSingleton<Sim::DangerZone>();
    if (me == nullptr || zone == nullptr) return;

    if (zone->Phase != currentPhase) {
        const RuleSetTableRow* rules = nullptr;
        const auto& ruleSets = Tables::RuleSet();
        // Stays 0 when the rule set table, the runtime config or the matching row is absent.
        const std::int32_t hellfireId =
            ruleSets && frame->RuntimeConfig() && ruleSets->TryGetByRuleSetID(frame->RuntimeConfig()->RuleSetID, rules) && rules
                ? rules->HellfireID
                : 0;
        OnPhaseChanged(zone->Phase, zone->RadiusEnd, hellfireId);
    }

    // Works on raw fixed-point values: an end time of 75 and a rate tick of 10 leave 65 seconds.
    remainingSeconds_ = newbieguide::WholeSeconds(zone->PhaseEndTime.RawValue - zone->PhaseRateTick.RawValue);
    const lockstep::FPVector2 toCentre = zone->Position - me->Position;
    const lockstep::FP distance = lockstep::FPVector2::Distance(zone->Position, me->Position);
    const float zoneAngle = Degrees(Sim::Utilities::GetAngle(toCentre));
    const bool safeEnabled = newbieguide::SafeZoneGuideEnabled(distance.RawValue, safeZoneRadius.RawValue, zone->Phase,
                                                               isSafeZoneReducing, remainingSeconds_);
    isSafeZoneGuideEnabled = safeEnabled;

    // The dropped boxes outside the danger zone, in frame order.
    std::vector<newbieguide::Point>& boxes = boxes_;
    boxes.clear();
    frame->Filter<Sim::AirDropBox, lockstep::Transform2D>().Each([&](lockstep::EntityRef, Sim::AirDropBox* box, lockstep::Transform2D* t) {
        if (box->DropBoxState != Sim::AirDropBoxState::Dropped || zone->IsInDangerZone(t->Position)) return;
        boxes.push_back({t->Position.X.RawValue, t->Position.Y.RawValue});
    });
    const newbieguide::Point here{me->Position.X.RawValue, me->Position.Y.RawValue};
    // The result is an index into `boxes`, or empty when there is no box to point at.
    const std::optional<std::size_t> box = newbieguide::AirDropTarget(here, boxes);
    float boxAngle = 0;
    if (box) {
        const lockstep::FPVector2 toBox{lockstep::FP::FromRaw(boxes[*box].x - here.x), lockstep::FP::FromRaw(boxes[*box].y - here.y)};
        boxAngle = Degrees(Sim::Utilities::GetAngle(toBox));
    }
    const bool airEnabled = box.has_value();
    isAirDropGuideEnabled = airEnabled;

    // Acts only when the wanted visibility changes; otherwise the fade would restart on every
    // update. On showing, the safe zone guide jumps to the phase's colour. On hiding, the box
    // guide goes back to white, as it was tinted along with the safe zone guide.
    if (isSafeZoneGuideFadeIn != safeEnabled) {
        isSafeZoneGuideFadeIn = safeEnabled;
        if (safeEnabled) {
            if (engine::Image* guide = SafeZoneGuide.Get()) {
                tween::DOKill(*guide);
                guide->SetColor(currentColor);
            }
        } else if (engine::Image* guide = AirDropGuide.Get()) {
            tween::DOKill(*guide);
            guide->SetColor(engine::Color::White());
        }
        Fade(SafeZoneCanvas.Get(), safeEnabled ? 1.0f : 0.0f);
    }
    if (safeEnabled) {
        for (engine::Image* guide : {SafeZoneGuide.Get(), AirDropGuide.Get()})
            if (guide != nullptr && Differs(guide->GetColor(), currentColor)) tween::DOColor(*guide, currentColor, kFade);
        // Shown once per waiting phase, because OnPhaseChanged clears the flag.
        if (!isSafeZoneGuideTextInformed && !isSafeZoneReducing) {
            isSafeZoneGuideTextInformed = true;
            if (engine::Text* text = GuideText.Get()) {
                // One kill before both fades; a kill between them would drop the fade-in. The text
                // appears over 0.5 s, starts to vanish at 2.5 s and is gone at 3 s.
                tween::DOKill(*text);
                tween::DOFade(*text, 1, kFade);
                tween::DOFade(*text, 0, kFade).SetDelay(2.5f);
            }
        }
        if (engine::Image* effect = SafeZoneEffect.Get()) effect->GetGameObject().SetActive(isSafeZoneReducing);
        // Turned only while the guide is wanted, so the arrow keeps its last direction during the
        // fade-out.
        Turn(SafeZoneCanvas.Get(), zoneAngle);
    }

    if (isAirDropGuideFadeIn != airEnabled) {
        isAirDropGuideFadeIn = airEnabled;
        Fade(AirDropCanvas.Get(), airEnabled ? 1.0f : 0.0f);
    }
    // `boxAngle` is 0 without a box, so turning regardless would make the arrow jump while it
    // fades out.
    if (airEnabled) Turn(AirDropCanvas.Get(), boxAngle);

    if (engine::Text* timer = TimerText.Get()) timer->SetText(safeEnabled ? std::to_string(remainingSeconds_) : std::string());
}

// Points the copied references at the clone's own widgets. A widget reference added to the class
// needs a line here too, or the clone would keep the original's.
void IngameGuideMarker::OnCloned(const engine::CloneMap& map) {
    SafeZoneCanvas = map.Remap(SafeZoneCanvas);
    SafeZoneGuide = map.Remap(SafeZoneGuide);
    SafeZoneArrow = map.Remap(SafeZoneArrow);
    SafeZoneEffect = map.Remap(SafeZoneEffect);
    AirDropCanvas = map.Remap(AirDropCanvas);
    AirDropGuide = map.Remap(AirDropGuide);
    AirDropArrow = map.Remap(AirDropArrow);
    TimerText = map.Remap(TimerText);
    GuideText = map.Remap(GuideText);
}
