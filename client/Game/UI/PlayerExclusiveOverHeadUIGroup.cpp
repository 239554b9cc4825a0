/*
 * Fills a player's overhead parts from the simulation frame and animates two short effects on its
 * own clock. UpdateData is the per-frame path: it sets the group up on first use, then writes
 * name, pips, extra gauge, icons and HP gauge, with later steps relying on what earlier ones left
 * alone. Several setters remember what they last wrote and skip a repeat, so that memory must be
 * forgotten whenever the group gets a new user or is cloned. OnUpdate works apart from this and
 * advances the pop-up notice and the hit pulse from their elapsed times.
 */
#include "client/Game/UI/PlayerExclusiveOverHeadUIGroup.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "client/Game/Effect/FrameReads.h"
#include "client/Game/UI/GUIConfigs.h"
#include "client/Game/UI/OverHeadUI.h"
#include "client/Game/UI/WorldDisplayMatch.h"
#include "client/System/GameSettings.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/base/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/tween/Ease.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// An empty reference is skipped, so callers need no check of their own for a part that is absent.
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.Get()) g->SetActive(shown);
}
// Takes a component but switches the whole game object that carries it.
template <typename C>
void ShowOf(const engine::Ref<C>& c, bool shown) {
    if (C* p = c.Get()) p->GetGameObject().SetActive(shown);
}
// The same for a part that only the group writes, touched only when `kept` (what the group last
// gave it, -1 when not known) differs.
void ShowKept(const engine::Ref<engine::GameObject>& o, bool shown, std::int8_t& kept) {
    // The forgotten state -1 equals neither 0 nor 1, so the first call after a reset always
    // writes. The flag is stored even when the reference is empty.
    if (kept == static_cast<std::int8_t>(shown)) return;
    kept = static_cast<std::int8_t>(shown);
    Show(o, shown);
}
template <typename C>
void ShowOfKept(const engine::Ref<C>& c, bool shown, std::int8_t& kept) {
    if (kept == static_cast<std::int8_t>(shown)) return;
    kept = static_cast<std::int8_t>(shown);
    ShowOf(c, shown);
}

// Gives null without an atlas manager or for an empty name. Otherwise the atlas is requested
// before the lookup on each call, also when the caller runs every frame.
std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes type, const std::string& name) {
    AtlasManager* atlases = AtlasManager::Instance();
    if (atlases == nullptr || name.empty()) return nullptr;
    atlases->RequestAtlas(AtlasManager::GetAtlasAddress(type), {});
    return atlases->GetSpriteFromAtlasType(type, name, false);
}

// The raw value is 327680, the length in seconds of the buff box's blinking phase.
constexpr lockstep::FP kFive = lockstep::FP::FromRaw(5 * 65536);

}  // namespace

// ---- per-frame update ---------------------------------------------------------------------------

void PlayerExclusiveOverHeadUIGroup::InitializeOnce(const Sim::Frame& frame, const Sim::Character& character, const Sim::Player* player) {
    // Runs once per use of the group: CleanUp and OnCloned clear this flag, so the next UpdateData
    // sets the group up again for its new entity.
    isInitialized_ = true;
    // No real bonus is -1, so even a bonus of 0 gets written and switches off icons that an
    // earlier user left on.
    currentKillBonus_ = -1;
    ForgetKeptStates();
    latestBottomGroupAlpha_ = 1;
    Show(PlayerOnlyGroup, true);
    // Hidden first, so that a character without the ascension buff does not inherit the badge of
    // the group's last user.
    ShowOf(AscensionBadge, false);
    if (const Sim::CharacterBuff* asc = worldreads::Buff(frame, character, Sim::CharacterBuffType::AscensionVisualEffect))
        if (engine::Image* badge = AscensionBadge.Get()) {
            // The shift takes the integer part of the 16.16 value: 1001 gives badge 0, 1002 gives
            // 1 and 1003 gives 2. The clamp keeps other values inside the array of three, so 1010
            // also gives 2.
            const int index = std::clamp(static_cast<int>(asc->Value.RawValue >> 16) - 1001, 0, 2);
            badge->SetSprite(AscensionBadges[static_cast<std::size_t>(index)]);
            badge->GetGameObject().SetActive(true);
        }
    // With no pilot table or no row for this pilot the portrait keeps its sprite, while the level
    // text is still written.
    if (player != nullptr) {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* row = nullptr;
        if (engine::Image* portrait = PilotThumbnail.Get();
            portrait && pilots && pilots->TryGetByUnitId(static_cast<std::int32_t>(player->PilotType), row))
            portrait->SetSprite(AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, row->Icon));
        if (engine::Text* level = LevelText.Get()) level->SetText(rk::net::Format("<b>LV.</b><size=23>{0}</size>", player->PilotLevel));
    }
    Show(TopGroup, true);
    // SetBottomGroupAlpha ignores a value equal to the remembered one. Remembering 0 here forces
    // the 1 through, so the bottom row and the HP gauge become opaque whatever the last user left.
    latestBottomGroupAlpha_ = 0;
    SetBottomGroupAlpha(1);
}

// With the name setting on, the text is the localised unit name when the match asks for names by
// pilot, else the name recorded in the runtime config. With the setting off it comes from
// Utilities. Where no source gives a name, for example with a config index of -1, an empty text is
// written, so an old name never stays.
void PlayerExclusiveOverHeadUIGroup::UpdateName(const Sim::Frame& frame, lockstep::EntityRef entity, const Sim::Player& player) {
    WorldDisplayMatch* m = WorldDisplayMatch::Current();
    const bool own = m != nullptr && m->CurrentReference() == entity;
    std::string name;
    if (GameSettings::IngameNameVisible().Value()) {
        if (m != nullptr && m->NamesByPilot(own)) {
            name = Strings::Get(rk::net::Format("UnitName_{0}", static_cast<std::int32_t>(player.PilotType)));
        } else if (const Sim::RuntimeConfig* config = frame.RuntimeConfig();
                   config && player.ConfigIndex >= 0 && static_cast<std::size_t>(player.ConfigIndex) < config->Players.size()) {
            // The record's own name, set without a copy (this runs every frame for every player).
            const std::optional<std::string>& recorded = config->Players[static_cast<std::size_t>(player.ConfigIndex)].Name;
            if (recorded) {
                SetName(*recorded);
                return;
            }
        }
    } else {
        // Caught here because the exception would otherwise leave UpdateData and skip the steps
        // after the name.
        try {
            name = Utilities::GetRakmoorNameByPlayer(player);
        } catch (const std::out_of_range&) {
            name.clear();  // no pilot row: no name
        }
    }
    SetName(name);
}

// The pilot type is tested before the buff search, so other pilots pay for no search here. A
// player has one pilot type, so at most one of the two buffs is found.
void PlayerExclusiveOverHeadUIGroup::UpdatePips(const Sim::Frame& frame, const Sim::Character& character, const Sim::Player& player) {
    // Each part is set once, to its state for this frame: a part switched off and on again would
    // run its disable and enable hooks every frame.
    const Sim::CharacterBuff* zazivurov =
        player.PilotType == Sim::PilotType::Zazivurov ? worldreads::Buff(frame, character, Sim::CharacterBuffType::ZazivurovPassive) : nullptr;
    const Sim::CharacterBuff* radozozi =
        player.PilotType == Sim::PilotType::Radozozi ? worldreads::Buff(frame, character, Sim::CharacterBuffType::RadozoziPassive) : nullptr;
    // Once the pips have been hidden, frames without either buff stop here. After a reset
    // pipsHidden_ is false, which lets one full pass through to hide what an earlier user left.
    if (zazivurov == nullptr && radozozi == nullptr && pipsHidden_) return;
    pipsHidden_ = zazivurov == nullptr && radozozi == nullptr;
    for (auto& s : Stacks) ShowOf(s, zazivurov != nullptr);
    for (auto& s : RadozoziStacks) Show(s, radozozi != nullptr);
    Show(RadozoziStackFrame, radozozi != nullptr);
    // Only the hiding is done here. With the buff present, the cycle count at the end decides, so
    // the text is switched once per frame.
    if (radozozi == nullptr) ShowOf(RadozoziStackText, false);
    if (zazivurov != nullptr) {
        // A count of 1 lights the first mark and 2 lights both. A count outside 0 to 2 leaves the
        // marks as they were.
        if (zazivurov->SubValue >= 0 && zazivurov->SubValue <= 2) {
            Show(StackOns[0], zazivurov->SubValue >= 1);
            Show(StackOns[1], zazivurov->SubValue >= 2);
        }
        return;
    }
    if (radozozi == nullptr) return;
    // A count of 7 lights two pips (7 % 5) and shows 1 as the cycle text. At 30 the remainder is
    // 0, which would light none, so that count is singled out to light all five beside a text of
    // 6.
    for (int k = 0; k < 5; ++k)
        ShowOf(RadozoziStackOns[static_cast<std::size_t>(k)], k < radozozi->SubValue % 5 || radozozi->SubValue == 30);
    if (engine::Text* count = RadozoziStackText.Get()) {
        const std::int32_t cycles = radozozi->SubValue / 5;
        count->SetText(std::to_string(cycles));
        count->GetGameObject().SetActive(cycles > 0);
    }
}

// The cosine makes one full turn per second of remaining time. With 4.5 s left, 1 - t/5 is about
// 0.1, the cosine is about -1 and the alpha about 0; with 4 s left it is back at about 1. At 5 s
// the formula also gives 1, so the blink starts without a jump.
float PlayerExclusiveOverHeadUIGroup::BuffBoxAlpha(lockstep::FP remaining) {
    if (remaining >= kFive) return 1;
    // 1 - t/5 in 16.16: the quotient truncates.
    const std::int64_t quotient = (remaining.RawValue * 65536) / kFive.RawValue;
    const float k = static_cast<float>(65536 - quotient) / 65536.0f;
    return std::fabs(0.5f * std::cos(10 * std::numbers::pi_v<float> * k) + 0.5f);
}

void PlayerExclusiveOverHeadUIGroup::UpdateBuffBoxIcon(const Sim::CharacterBuff* found) {
    if (found == nullptr) {
        ShowOfKept(BuffBoxIcon, false, kept_.buffBoxIcon);
        return;
    }
    engine::Image* icon = BuffBoxIcon.Get();
    engine::CanvasGroup* group = BuffBoxIconCanvasGroup.Get();
    // A linear search in which the first row with the buff's type decides the icon, so the order
    // of rows matters if a type occurs twice.
    const auto& boxes = Tables::BuffBox();
    const BuffBoxTableRow* row = nullptr;
    if (boxes)
        for (const BuffBoxTableRow& r : boxes->Rows())
            if (r.BuffType == static_cast<std::int32_t>(found->Type)) {
                row = &r;
                break;
            }
    if (row == nullptr) return;  // no matching row: the icon stays as it was
    if (icon) {
        // The sprite is set before the icon is shown, so the icon of an earlier buff does not
        // appear first.
        icon->SetSprite(AtlasSprite(AtlasManager::eAtlasTypes::UI_Ingame, row->BuffBoxIcon));
        ShowOfKept(BuffBoxIcon, true, kept_.buffBoxIcon);
    }
    // A buff without a time has nothing to count down to and stays at full alpha.
    if (group) group->SetAlpha(found->Time.HasValue() ? BuffBoxAlpha(found->Time.Value) : 1.0f);
}

// CleanUp empties HpGauge, so until a new gauge is assigned this returns before the set-up and
// leaves the group uninitialised.
void PlayerExclusiveOverHeadUIGroup::UpdateData(const Sim::Frame& frame, lockstep::EntityRef entity) {
    HPGauge* gauge = HpGauge.Get();
    const Sim::Character* character = frame.TryGet<Sim::Character>(entity);
    if (gauge == nullptr || character == nullptr) return;
    WorldDisplayMatch* m = WorldDisplayMatch::Current();
    const bool own = m != nullptr && m->CurrentReference() == entity;
    const Sim::Player* player = frame.TryGet<Sim::Player>(entity);
    // 1. One-time set-up.
    if (!isInitialized_) InitializeOnce(frame, *character, player);
    // 2. Without a player record the bottom row moves aside and nothing more is shown.
    if (kept_.bottomAside != static_cast<std::int8_t>(player == nullptr)) {
        kept_.bottomAside = static_cast<std::int8_t>(player == nullptr);
        if (engine::CanvasGroup* bottom = BottomGroup.Get())
            bottom->GetTransform().SetLocalPosition(player ? engine::Vector3{0, 0, 0} : engine::Vector3{-25, 0, 0});
    }
    if (player == nullptr) return;
    // 3-4. Name, kill bonus, shield level.
    UpdateName(frame, entity, *player);
    SetKillBonus(player->KillBonus);
    if (ShieldGauge* shield = Shield.Get()) shield->SetGaugeBackground(player->ShieldLevel);
    // 5. Pilot pips.
    UpdatePips(frame, *character, *player);
    // 6. Extra gauge. A Minotaur's gauge is set below when it shows (knocked down, or with its
    // passive): it is not hidden here first, which would switch its parts off and on each frame.
    const Sim::Health* health = frame.TryGet<Sim::Health>(entity);
    const bool knockedDown = player->BattleData.State == Sim::PlayerBattleState::Knockdown;
    // Health is part of the test because the steps that fill a Minotaur's gauge come after the
    // early return for an entity without health. Without health the gauge must therefore be hidden
    // here.
    const bool minotaurExtra = player->PilotType == Sim::PilotType::Minotaur && health != nullptr &&
                               (knockedDown || worldreads::Buff(frame, *character, Sim::CharacterBuffType::MinotaurPassive) != nullptr);
    if (player->PilotType == Sim::PilotType::MadDoc) {
        // The meter runs to 100, so an integer part of 65 fills 0.65 of the gauge. Overheating is
        // tested first and wins when both state buffs are present.
        if (const Sim::CharacterBuff* heat = worldreads::Buff(frame, *character, Sim::CharacterBuffType::MadDocHeatMeter)) {
            engine::Color tint = engine::Color::White();
            if (worldreads::Buff(frame, *character, Sim::CharacterBuffType::MadDocOverheating))
                tint = {1, 235 / 255.0f, 4 / 255.0f, 1};
            else if (worldreads::Buff(frame, *character, Sim::CharacterBuffType::MadDocHeatExplosion))
                tint = {1, 0, 0, 1};
            SetExtraGaugeValue(static_cast<float>(heat->Value.RawValue >> 16), 100, tint, true);
        }
    } else if (!minotaurExtra) {
        ShowOfKept(ExtraFillBackground, false, kept_.extraBackground);
        // The flag is shared with SetExtraGaugeValue: a tinted gauge that appears next finds its
        // fill already on and has just the background to switch.
        ShowOfKept(ExtraCustomFillImage, true, kept_.extraCustomFill);
    }
    // 7-8. Grimoire and buff-box icon, from one walk over the buffs (last to first: the last
    // valid buff of each type from that source, as Sim::TryGetBuff finds it).
    const Sim::CharacterBuff *grimoire = nullptr, *search = nullptr, *speedUp = nullptr;
    const auto buffs = FrameReads::Buffs(frame, *character);
    for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) {
        if (!it->IsValid()) continue;
        // Tested ahead of the source filter because it compares with the entity passed in, while
        // the filter below uses the reference stored in the character.
        if (grimoire == nullptr && it->Type == Sim::CharacterBuffType::OwnGrimoire && it->Source == entity) grimoire = &*it;
        if (it->Source != character->EntityRef) continue;
        if (search == nullptr && it->Type == Sim::CharacterBuffType::PlayerSearch) search = &*it;
        if (speedUp == nullptr && it->Type == Sim::CharacterBuffType::MoveSpeedUp) speedUp = &*it;
    }
    ShowKept(GrimoireIcon, grimoire != nullptr, kept_.grimoire);
    // Just the last buff of each type is looked at. If the last search buff has another skill, an
    // earlier one with -2 is not considered and the speed-up gets its turn.
    const Sim::CharacterBuff* box = search != nullptr && search->SkillID == -2 ? search : speedUp != nullptr && speedUp->SkillID == -2 ? speedUp : nullptr;
    UpdateBuffBoxIcon(box);
    // 9. Low-HP warning.
    Show(hpWarningPanel, own);
    const Sim::Character* followed = WorldDisplayMatch::FollowedCharacter(frame);
    // With no health there is nothing to measure: SetGaugeCommon then skips both gauges and sets
    // just the team look and scale. The knockdown and pilot steps below read health, so they must
    // not be reached.
    if (health == nullptr) {
        // 10.
        if (followed != nullptr)
            Show(Handle, worldreads::Sees(frame, *followed, entity) || character->Type == Sim::CharacterType::Object);
        SetGaugeCommon(frame, entity, player);
        ForceSyncHPGaugeScale();
        return;
    }
    if (knockedDown) {
        // 11. Knocked down: measured against the knockdown HP. The group's own SetGaugeSprite
        // takes the type too, so the knockdown gauge and its colours show exactly now.
        HPGauge::HealthType type = HPGauge::HealthType::Knockdown_Team;
        // The own display is tested first. Without a followed character there is nobody to compare
        // teams with, and the team type stays.
        if (own)
            type = HPGauge::HealthType::Knockdown_Own;
        else if (followed != nullptr && Sim::IsEnemyTeam(*followed, character->Team))
            type = HPGauge::HealthType::Knockdown_Enemy;
        SetGaugeSprite(type);
        gauge->SetGaugeValue(health->Current, Sim::GetKnockdownHitPoint(*player), 0, false, true, true);
        ShowOf(NameText, false);
        // The value is a percentage, so 40 becomes a fill of 0.4.
        SetKnockdownValue(lockstepview::ToDisplayFloat(player->BattleData.ResurrectionValue) / 100);
        // Step 6 left a Minotaur's gauge alone, so it has to be emptied here, or the amount from
        // before the knockdown would stay.
        if (player->PilotType == Sim::PilotType::Minotaur) SetExtraGaugeValue(0, 100, Grey, false);
    } else {
        ShowOf(NameText, true);
        // 12. By pilot.
        switch (player->PilotType) {
            case Sim::PilotType::Mummy:
                if (const Sim::CharacterBuff* ritual = worldreads::Buff(frame, *character, Sim::CharacterBuffType::MummyPassiveSoulRitual)) {
                    // During the ritual the gauge shows time instead of HP: a Time of 3 and a
                    // SubTime of 1 give 150 of 200. The factor 50 keeps steps of 0.02 when the
                    // values are rounded to integers. SetGaugeCommon is not called in this case,
                    // as it would write the HP over it.
                    const double time = ritual->Time.HasValue() ? lockstepview::ToDisplayDouble(ritual->Time.Value) : 0.0;
                    const double sub = lockstepview::ToDisplayDouble(ritual->SubTime);
                    gauge->SetGaugeValue(rk::net::RoundToInt(time * 50), rk::net::RoundToInt((time + sub) * 50), 0, false, false, true);
                    break;
                }
                SetGaugeCommon(frame, entity, player);
                break;
            case Sim::PilotType::Minotaur:
                SetGaugeCommon(frame, entity, player);
                // SubValue picks the look: 2 uses the untinted fill with its shine, 1 the ready
                // colour, and other values grey. Without the passive, step 6 has already hidden
                // the gauge.
                if (const Sim::CharacterBuff* passive = worldreads::Buff(frame, *character, Sim::CharacterBuffType::MinotaurPassive)) {
                    const float value = static_cast<float>(passive->Value.RawValue >> 16);
                    switch (passive->SubValue) {
                        case 2: SetExtraGaugeValue(value, 100, std::nullopt, true); break;
                        case 1: SetExtraGaugeValue(value, 100, MinotaurPassiveReadyColor, false); break;
                        default: SetExtraGaugeValue(value, 100, Grey, false); break;
                    }
                }
                break;
            case Sim::PilotType::Reaper:
                SetGaugeCommon(frame, entity, player);
                Show(TopGroup, true);
                // Asked for on each frame so that the row turns opaque again once the buff ends.
                // The setter drops the repeats.
                SetBottomGroupAlpha(worldreads::Buff(frame, *character, Sim::CharacterBuffType::ReaperWraithForm) ? 0.25f : 1.0f);
                break;
            case Sim::PilotType::Kunoichi:
                SetGaugeCommon(frame, entity, player);
                // A sneaking Kunoichi is faint to a followed character who sees her and disappears
                // otherwise, also when nobody is followed. The other branch must restore both
                // groups, or they would stay hidden after the buff ends.
                if (worldreads::Buff(frame, *character, Sim::CharacterBuffType::Sneak)) {
                    const bool seen = followed != nullptr && worldreads::Sees(frame, *followed, entity);
                    Show(TopGroup, seen);
                    SetBottomGroupAlpha(seen ? 0.25f : 0.0f);
                } else {
                    Show(TopGroup, true);
                    SetBottomGroupAlpha(1);
                }
                break;
            default: SetGaugeCommon(frame, entity, player); break;
        }
    }
    // 13.
    ForceSyncHPGaugeScale();
}

// ---- parts --------------------------------------------------------------------------------------

void PlayerExclusiveOverHeadUIGroup::SetGaugeCommon(const Sim::Frame& frame, lockstep::EntityRef entity, const Sim::Player* player) {
    // The shield gauge is measured against the maximum HP, so both gauges share one scale: a
    // shield of 200 with 1000 maximum HP fills a fifth. Without a player record the shield counts
    // as 0.
    if (const Sim::Health* health = frame.TryGet<Sim::Health>(entity)) {
        const std::int32_t shield = player ? player->Shield : 0;
        if (HPGauge* gauge = HpGauge.Get()) gauge->SetGaugeValue(health->Current, health->Max, shield, false, true, true);
        if (ShieldGauge* s = Shield.Get()) s->SetGaugeValue(shield, health->Max, 0, false, true, true);
    }
    SetTeam(frame, entity);
}

void PlayerExclusiveOverHeadUIGroup::SetTeam(const Sim::Frame& frame, lockstep::EntityRef entity) {
    const Sim::Character* character = frame.TryGet<Sim::Character>(entity);
    HPGauge::HealthType type{};
    float scale = 1;
    // When no team type can be told, the scale and the colours stay as they were.
    if (character == nullptr || !OverHeadTeamType(frame, entity, *character, type, scale)) return;
    GetTransform().SetLocalScale({scale, scale, scale});
    SetGaugeSprite(type);
}

void PlayerExclusiveOverHeadUIGroup::SetGaugeSprite(HPGauge::HealthType type) {
    const auto t = static_cast<std::int32_t>(type);
    // Types 3, 4 and 5 are the knockdown forms of own, team and enemy. Types 0 and 1 are own and
    // team outside a knockdown, and the rest take the enemy colour. Renumbering the enum would
    // break these tests.
    const bool knockdown = t >= 3 && t <= 5;
    // Passed on before the check below, because the gauge belongs to the OverHeadUI and the type
    // kept here vouches just for the group's own parts.
    if (HPGauge* gauge = HpGauge.Get()) gauge->SetGaugeSprite(type);
    // The name text is shown again by the update outside a knockdown (as here), and hidden in
    // one (as here): the parts are as this type left them.
    if (t == gaugeSpriteType_) return;
    gaugeSpriteType_ = t;
    ShowOf(KOGaugeBackground, knockdown);
    ShowOf(NameText, !knockdown);
    ShowOf(LevelText, !knockdown);
    Show(KillBonusGroup, !knockdown);
    ShowOf(Shield, !knockdown);
    if (!knockdown) {
        if (engine::Text* name = NameText.Get())
            name->SetColor(t == 0 ? NameTextColor_Own : t == 1 ? NameTextColor_Team : NameTextColor_Enemy);
        return;
    }
    const engine::Color bg = t == 3 ? KOGaugeBackgoundColor_Own : t == 4 ? KOGaugeBackgoundColor_Team : KOGaugeBackgoundColor_Enemy;
    const engine::Color fg = t == 3 ? KOGaugeColor_Own : t == 4 ? KOGaugeColor_Team : KOGaugeColor_Enemy;
    // Both colours are set only on entering a knockdown type; outside one the background is hidden
    // and its colour does not matter.
    if (engine::Image* b = KOGaugeBackground.Get()) b->SetColor(bg);
    if (engine::Image* g = KOGauge.Get()) g->SetColor(fg);
}

void PlayerExclusiveOverHeadUIGroup::SetName(const std::string& name) {
    if (engine::Text* text = NameText.Get()) {
        // With rich text off, markup inside a name is drawn as plain characters and cannot restyle
        // the text.
        text->SetRichTextEnabled(false);
        text->SetText(name);
    }
}

void PlayerExclusiveOverHeadUIGroup::SetKillBonus(std::int32_t value) {
    if (value == currentKillBonus_) return;
    currentKillBonus_ = value;
    // A bonus of 3 shows the first three icons. From 5 on, these four are hidden and the fifth
    // icon stands alone; 0 or less shows none.
    for (int i = 0; i < 4; ++i) Show(KillBonusIcons[static_cast<std::size_t>(i)], value < 5 && i < value);
    Show(KillBonusIcons[4], value >= 5);
}

// There are two fill images: with a colour the custom one is tinted and shown, without one the
// plain image takes over. The shine belongs to the plain image, so useShinyEffect is read just in
// that case. A maximum of 0 or less gives an empty gauge instead of a division by zero.
void PlayerExclusiveOverHeadUIGroup::SetExtraGaugeValue(float value, float max, std::optional<engine::Color> fillColor, bool useShinyEffect) {
    ShowOfKept(ExtraFillBackground, true, kept_.extraBackground);
    ShowOfKept(ExtraCustomFillImage, fillColor.has_value(), kept_.extraCustomFill);
    ShowOfKept(ExtraFillImage, !fillColor.has_value(), kept_.extraFill);
    const float amount = max > 0 ? value / max : 0.0f;
    if (fillColor) {
        if (engine::Image* tinted = ExtraCustomFillImage.Get()) {
            tinted->SetFillAmount(amount);
            tinted->SetColor(*fillColor);
        }
        return;
    }
    Show(ExtraFillShinyEffect, useShinyEffect);
    if (engine::Image* fill = ExtraFillImage.Get()) fill->SetFillAmount(amount);
}

// The gauge is the OverHeadUI's own part, so the group's scale is copied to it. This has to follow
// SetTeam, which may have changed that scale in the same update.
void PlayerExclusiveOverHeadUIGroup::ForceSyncHPGaugeScale() {
    if (HPGauge* gauge = HpGauge.Get()) gauge->GetTransform().SetLocalScale(GetTransform().LocalScale());
}

void PlayerExclusiveOverHeadUIGroup::SetBottomGroupAlpha(float alpha) {
    // An exact comparison is enough here, as UpdateData passes the fixed values 0, 0.25 and 1.
    if (alpha == latestBottomGroupAlpha_) return;
    if (engine::CanvasGroup* bottom = BottomGroup.Get()) {
        // At 0 the bottom row is switched off and keeps its old alpha, while the HP gauge stays
        // active and just becomes transparent.
        bottom->GetGameObject().SetActive(alpha > 0);
        if (alpha > 0) bottom->SetAlpha(alpha);
    }
    if (HPGauge* gauge = HpGauge.Get())
        if (engine::CanvasGroup* cg = gauge->CanvasGroup.Get()) cg->SetAlpha(alpha);
    latestBottomGroupAlpha_ = alpha;
}

void PlayerExclusiveOverHeadUIGroup::SetKnockdownValue(float fill) {
    if (engine::Image* g = KOGauge.Get()) g->SetFillAmount(fill);
}

void PlayerExclusiveOverHeadUIGroup::SetInBush(bool inBush) { Show(BushNoticeIcon, inBush); }

void PlayerExclusiveOverHeadUIGroup::SetVisible(bool visible) { Show(Handle, visible); }

// ---- notices and the hit pulse ------------------------------------------------------------------

void PlayerExclusiveOverHeadUIGroup::ShowNoticeImage(NoticeType type) {
    engine::Image* image = ItemNoticeImage.Get();
    if (image == nullptr) return;
    // Switched off and on so that the object's disable and enable hooks run again even if a notice
    // is still showing.
    image->GetGameObject().SetActive(false);
    image->GetGameObject().SetActive(true);
    const auto index = static_cast<std::size_t>(type);
    // A type with no sprite in the list keeps the previous picture.
    if (index < ItemNoticeSprites.size()) image->SetSprite(ItemNoticeSprites[index]);
    // Added to the fade of 0.2 s, a cooltime notice lasts 0.9 s and a heal-kit notice 1.7 s.
    noticeFadeDelay_ = type == NoticeType::Cooltime ? CooltimeNoticeFadeDelay : ItemNoticeFadeDelay;
    // Setting the elapsed time is what starts the animation in OnUpdate. A notice already running
    // is replaced, not queued.
    noticeElapsed_ = 0.0f;
    image->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
    image->SetAlpha(1);
}

void PlayerExclusiveOverHeadUIGroup::FinishNotice() {
    noticeElapsed_.reset();
    if (engine::Image* image = ItemNoticeImage.Get()) {
        image->GetGameObject().SetActive(false);
        image->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
        image->SetAlpha(1);
    }
}

// A further hit during a pulse starts it again from the beginning.
void PlayerExclusiveOverHeadUIGroup::OnHit() { hitElapsed_ = 0.0f; }

void PlayerExclusiveOverHeadUIGroup::SetTweenValue(float t) {
    tweenValue_ = t;
    const float c = std::clamp(t, 0.0f, 1.0f);
    const GUIConfigs* configs = GUIConfigs::Instance();
    const engine::Vector3 from = configs ? configs->Scale : engine::Vector3{1.25f, 1.38f, 1};
    // With the fallback scale, 0 gives 1.25 by 1.38, 0.5 gives 1.125 by 1.19 and 1 gives the plain
    // size.
    GetTransform().SetLocalScale(from + (engine::Vector3{1, 1, 1} - from) * c);
    if (HPGauge* gauge = HpGauge.Get())
        if (engine::Image* hit = gauge->HitFeedback.Get()) hit->SetColor({1 - c, 1 - c, 1 - c, (1 - c) / 255.0f});
}

void PlayerExclusiveOverHeadUIGroup::OnUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    if (noticeElapsed_) {
        *noticeElapsed_ += dt;
        const float t = *noticeElapsed_;
        if (engine::Image* image = ItemNoticeImage.Get()) {
            // The elastic curve overshoots 1 before it settles, so the image grows a little past
            // full size on its way from 0.6. The cap on the time holds it at full size afterwards.
            const float k = tween::Evaluate(tween::Ease::OutElastic, std::min(t / NoticePopDuration, 1.0f));
            const float s = 0.6f + 0.4f * k;
            image->GetTransform().SetLocalScale({s, s, s});
            // Before the delay the fraction is negative and clamps to 0, which keeps the image
            // opaque. For a cooltime notice at 0.8 s it is 0.5, so the alpha is 0.5.
            image->SetAlpha(1 - std::clamp((t - noticeFadeDelay_) / NoticeFadeDuration, 0.0f, 1.0f));
        }
        // Waits for the longer of pop and fade, so changed durations cannot cut either one short.
        if (t >= std::max(NoticePopDuration, noticeFadeDelay_ + NoticeFadeDuration)) FinishNotice();
    }
    if (hitElapsed_) {
        *hitElapsed_ += dt;
        // During the delay this is 0 and the group holds the full pulse scale. At 0.2 s it is 0.5,
        // which the out-quad curve turns into 0.75.
        const float t = std::clamp((*hitElapsed_ - HitPulseDelay) / HitPulseDuration, 0.0f, 1.0f);
        SetTweenValue(tween::Evaluate(tween::Ease::OutQuad, t));
        // Tested after the value has been set, so the last step writes the end value and leaves
        // the scale at one.
        if (*hitElapsed_ >= HitPulseDelay + HitPulseDuration) hitElapsed_.reset();
    }
}

// Puts every remembered state to a value that matches no real one, so the next update writes each
// part anew. Call it whenever the parts may differ from what was last written.
void PlayerExclusiveOverHeadUIGroup::ForgetKeptStates() {
    pipsHidden_ = false;
    gaugeSpriteType_ = -1;
    kept_ = {};
}

void PlayerExclusiveOverHeadUIGroup::CleanUp() {
    noticeElapsed_.reset();
    hitElapsed_.reset();
    // The gauge belongs to the OverHeadUI that used the group, so the reference is dropped before
    // another one takes the group over.
    HpGauge.Reset();
    isInitialized_ = false;
    ForgetKeptStates();
}

// Each reference to an object inside the prefab has to be remapped here, or the clone would drive
// the source's parts; a newly added field needs its own line. The sprite lists are shared assets
// and are not remapped.
void PlayerExclusiveOverHeadUIGroup::OnCloned(const engine::CloneMap& map) {
    Handle = map.Remap(Handle);
    NameText = map.Remap(NameText);
    AscensionBadge = map.Remap(AscensionBadge);
    TopGroup = map.Remap(TopGroup);
    BottomGroup = map.Remap(BottomGroup);
    PlayerOnlyGroup = map.Remap(PlayerOnlyGroup);
    PilotThumbnail = map.Remap(PilotThumbnail);
    GrimoireIcon = map.Remap(GrimoireIcon);
    KOGaugeBackground = map.Remap(KOGaugeBackground);
    KOGauge = map.Remap(KOGauge);
    LevelText = map.Remap(LevelText);
    Shield = map.Remap(Shield);
    HpGauge = map.Remap(HpGauge);
    KillBonusGroup = map.Remap(KillBonusGroup);
    for (auto& r : KillBonusIcons) r = map.Remap(r);
    ExtraFillBackground = map.Remap(ExtraFillBackground);
    ExtraFillImage = map.Remap(ExtraFillImage);
    ExtraCustomFillImage = map.Remap(ExtraCustomFillImage);
    ExtraFillShinyEffect = map.Remap(ExtraFillShinyEffect);
    BuffBoxIconCanvasGroup = map.Remap(BuffBoxIconCanvasGroup);
    BuffBoxIcon = map.Remap(BuffBoxIcon);
    ItemNoticeImage = map.Remap(ItemNoticeImage);
    BushNoticeIcon = map.Remap(BushNoticeIcon);
    for (auto& r : Stacks) r = map.Remap(r);
    for (auto& r : StackOns) r = map.Remap(r);
    for (auto& r : RadozoziStacks) r = map.Remap(r);
    for (auto& r : RadozoziStackOns) r = map.Remap(r);
    RadozoziStackText = map.Remap(RadozoziStackText);
    RadozoziStackFrame = map.Remap(RadozoziStackFrame);
    hpWarningPanel = map.Remap(hpWarningPanel);
    // The clone starts as if never used: what the source remembered says nothing about the clone's
    // parts, and a notice or pulse running in the source does not go on in the copy.
    isInitialized_ = false;
    currentKillBonus_ = -1;
    ForgetKeptStates();
    latestBottomGroupAlpha_ = 1;
    noticeElapsed_.reset();
    hitElapsed_.reset();
}
