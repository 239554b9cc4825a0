/*
 * Checks the simulation and table enums against literal names, numbers, widths and member counts.
 * AllEnums joins the tuple of simulation enums with Effect and AimingGuideType, and ForEachEnum
 * hands a generic lambda one value of each type in it, which is how the count, width and
 * round-trip tests cover the whole list. The other tests look up chosen names through the rk
 * helpers and compare them with fixed values, with special attention to gaps, negative numbers and
 * values that name no member. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "sim/enums/AimingGuideType.h"
#include "sim/enums/Effect.h"
#include "sim/enums/SimEnumList.h"
#include "sim/enums/SimEnums.h"

namespace {

using rk::EnumCount;
using rk::EnumFromName;
using rk::EnumName;
using rk::EnumToString;

using AllEnums = decltype(std::tuple_cat(std::declval<Sim::AllEnums>(), std::declval<std::tuple<Enums::Effect, AimingGuideType>>()));

// The fold over the comma operator calls f once per type, in tuple order. The argument is a
// value-initialised enum that only carries its type; callers get the type back with decltype(e)
// and must not read meaning into the zero it holds.
template <typename F, std::size_t... I>
void ForEachEnum(F&& f, std::index_sequence<I...>) {
    (f(std::tuple_element_t<I, AllEnums>{}), ...);
}
template <typename F>
void ForEachEnum(F&& f) {
    // f goes on as an lvalue, so one callable serves the whole list and what it captures by
    // reference, such as the counts map below, builds up across the types.
    ForEachEnum(f, std::make_index_sequence<std::tuple_size_v<AllEnums>>{});
}

// The whole map is compared at once, so a type missing from the list, a type added to it and a
// wrong count all fail here. A new member in a listed enum needs its number raised in the table
// below.
TEST(SimEnums, MemberCounts) {
    std::map<std::string_view, std::size_t> counts;
    ForEachEnum([&](auto e) { counts[rk::EnumTypeName<decltype(e)>] = EnumCount<decltype(e)>; });
    const std::map<std::string_view, std::size_t> expected = {
        {"AimingEventType", 3}, {"AirDropBoxState", 4}, {"AirDropPhaseState", 3}, {"AlertType", 16},
        {"CharacterBuffType", 152}, {"CharacterEventType", 5}, {"CharacterType", 2}, {"DestroyCause", 5},
        {"ExitSkillCause", 3}, {"ExtraType", 23}, {"FireState", 7}, {"GameMode", 5}, {"GameState", 6},
        {"HealCause", 2}, {"ItemCrateType", 4}, {"ItemType", 9}, {"KillLogType", 2}, {"MoveTo", 2},
        {"MovementType", 2}, {"NPCExtraEvent", 2}, {"NPCPatrolTactics", 3}, {"NPCSpawnPhases", 3},
        {"NPCState", 7}, {"NPCWeapon", 3}, {"ParrotState", 3}, {"PatrolPattern", 5}, {"PenetrateType", 3},
        {"PilotType", 30}, {"PlayerActionType", 26}, {"PlayerBattleState", 4},
        {"PlayerDelayedPositionSoundType", 2}, {"PlayerEventType", 6}, {"ProjectileType", 32},
        {"RobotType", 10}, {"RoundState", 6}, {"ShieldChangeCause", 4}, {"SkillEventType", 21},
        {"SkillType", 8}, {"SoundType", 229}, {"SubObjectType", 35}, {"TeamType", 4}, {"TrainState", 5},
        {"TrainType", 2}, {"TransferZoneState", 6}, {"TriggerGroup", 4}, {"TutorialStep", 6},
        {"RailwayPositionSpec_PositionType", 2}, {"CheatSystem_Components", 2}, {"Effect", 601},
        {"AimingGuideType", 40}};
    EXPECT_EQ(counts, expected);
}

// The checks are static_asserts, so a wrong width stops the build before a test can run. FireState
// is the one type held in a byte; a new enum in the list must be 32 bits wide or get its own
// branch here.
TEST(SimEnums, WidthsAreTheContractWidths) {
    ForEachEnum([](auto e) {
        using E = decltype(e);
        if constexpr (std::is_same_v<E, Sim::FireState>) {
            static_assert(std::is_same_v<std::underlying_type_t<E>, std::uint8_t>);
        } else {
            static_assert(std::is_same_v<std::underlying_type_t<E>, std::int32_t>);
        }
    });
    SUCCEED();
}

// Every entry: its name is an identifier, looks itself up, and names its own value.
TEST(SimEnums, NameTableRoundTripsEveryMember) {
    ForEachEnum([](auto e) {
        using E = decltype(e);
        std::set<std::string_view> names;
        for (const auto& entry : rk::EnumEntries<E>()) {
            SCOPED_TRACE(std::string(rk::EnumTypeName<E>) + "." + std::string(entry.Name));
            // ASSERT rather than EXPECT, because the next check reads the first character. A
            // failure returns from the lambda, so it ends the loop for this type only.
            ASSERT_FALSE(entry.Name.empty());
            // The cast matters: isalpha is undefined for a negative char.
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(entry.Name[0])));
            // insert reports false for a name already in the set, so two entries with the same
            // name fail.
            EXPECT_TRUE(names.insert(entry.Name).second);
            // Names are distinct by the check above, so two members sharing a value would fail
            // here: the value can give back only one of the two names.
            EXPECT_EQ(EnumName(entry.Value), entry.Name);
            EXPECT_EQ(EnumToString(entry.Value), entry.Name);
            EXPECT_EQ(EnumFromName<E>(entry.Name), entry.Value);
            EXPECT_TRUE(rk::IsEnumMember(entry.Value));
        }
    });
}

TEST(SimEnums, CharacterBuffTypeSample) {
    using B = Sim::CharacterBuffType;
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"None", 0}, {"DOTAttack", 4}, {"Root", 9}, {"StackableDOT", 13}, {"MoveSpeedDown_IgnoreCleanse", 105},
        {"LerpMoveSpeedDown", 113}, {"Fear", 167}, {"MoveSpeedUp_NoCommonEffect", 1000}, {"OrbitBase", 2000},
        {"MedusaPassiveReady", 10100}, {"FrankSkill2_State", 10299}, {"WerewolfMark", 10510},
        {"GothPassiveActive", 12780}, {"GothPassiveCharging", 12790}, {"RadozoziPassive", 13000},
        {"RapidFirePassive", 20100}, {"DefenderGuardModeDmgReduction", 20702}, {"J3FFPassive", 21100},
        {"Cleanse", 30002}, {"RockStarOrb", 121000}, {"IgnoreTrain", 1000000},
        {"AscensionMoveSpeedUp", 1000008}, {"NewbieResurrection", 1010003}, {"SpeedUpTillGetHit", 2000301}};
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // A name that is not in the table gives an empty result, so a renamed member fails here
        // just as a renumbered one does.
        EXPECT_EQ(EnumFromName<B>(name), static_cast<B>(value));
    }
    // Pins the end of the table, where the member with the largest sampled value, 2000301, must
    // stand.
    EXPECT_EQ(rk::EnumEntries<B>().back().Name, "SpeedUpTillGetHit");
}

TEST(SimEnums, SoundTypeSample) {
    using S = Sim::SoundType;
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"None", 0}, {"Medusa_Skill_00_Activate", 1}, {"Reaper_Skill_01_Shoot_1", 20},
        {"Zazivurov_Skill_01_Shoot_Enhanced", 43}, {"Snowqueen_Skill_00_Slow", 85},
        {"Kunoichi_Skill_00_Log_Disappear", 79}, {"Dryad_Skill_02_Plantattack", 158},
        {"Maddoc_Skill_00_Shoot", 179}, {"BlackKnight_Skill_02_Shoot_1", 201},
        {"Speedster_Skill_00_Shoot", 2000}, {"Guardian_Skill_01_Shoot_Barrier", 2008},
        {"Sharpshooter_Skill_02_Activate", 2026}};
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EnumFromName<S>(name), static_cast<S>(value));
    }
    // 202 pilot sounds (0..201, None included) and 27 robot sounds (2000..2026), no gaps.
    std::size_t pilot = 0, robot = 0;
    // The conditional yields one of the two counters itself, and the ++ outside the brackets
    // raises it. Value 2000 is the first that counts as a robot sound.
    for (const auto& entry : rk::EnumEntries<S>()) (static_cast<std::int32_t>(entry.Value) < 2000 ? pilot : robot)++;
    EXPECT_EQ(pilot, 202u);
    EXPECT_EQ(robot, 27u);
    // 202 and 1999 are the two edges of the hole between the ranges: one past the last pilot sound
    // and one before the first robot sound.
    EXPECT_FALSE(rk::IsEnumMember(static_cast<S>(202)));
    EXPECT_FALSE(rk::IsEnumMember(static_cast<S>(1999)));
}

TEST(TableEnums, EffectSample) {
    using E = Enums::Effect;
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"None", 0}, {"Spell_FlashBegin", 1}, {"Succubus_Skill01_Begin_Skin1060081", 30},
        {"Werewolf_Skill01_Begin", 33}, {"Common_ShieldBegin", 100}, {"Humanoid_Skill_02_Begin", 300},
        {"RockStar_Skill_01_Begin_Skin1210081", 450}, {"Radozozi_Skill00_End", 594}, {"Grimoire_Idle", 596},
        {"Marine_Skill02_Attack_End_Skin2050081", 600}};
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EnumFromName<E>(name), static_cast<E>(value));
    }
    // Values run 0..600 one after another; 218 members are skin versions.
    std::int32_t expect = 0;
    std::size_t skins = 0;
    for (const auto& entry : rk::EnumEntries<E>()) {
        // Entry number i must hold value i, so this checks the order of the table too: one gap or
        // repeat makes the entries after it fail as well.
        EXPECT_EQ(static_cast<std::int32_t>(entry.Value), expect++);
        if (entry.Name.find("_Skin") != std::string_view::npos) ++skins;
    }
    EXPECT_EQ(skins, 218u);
}

TEST(TableEnums, AimingGuideTypeAndArcMarkers) {
    using A = AimingGuideType;
    EXPECT_EQ(EnumFromName<A>("Line"), static_cast<A>(1));
    EXPECT_EQ(EnumFromName<A>("SajaSquare"), static_cast<A>(19));
    EXPECT_EQ(EnumFromName<A>("MarineLineWithMove_Diamond"), static_cast<A>(32));
    EXPECT_EQ(EnumFromName<A>("BlackKnightCircle"), static_cast<A>(39));
    std::size_t arcs = 0;
    // The bool result adds as 0 or 1, so the sum is the number of arc markers.
    for (const auto& entry : rk::EnumEntries<A>()) arcs += IsArcMarker(entry.Value);
    EXPECT_EQ(arcs, 13u);  // Arc15..Arc120 (8), Arc180, Arc18, Arc66, Arc140 and Arc25
    EXPECT_TRUE(IsArcMarker(A::Arc140));
    EXPECT_FALSE(IsArcMarker(A::GangsiArc));  // "Arc" inside the name is not a prefix
    // 40 lies just above the highest value sampled here, 39; a number past the named ones must not
    // count as an arc.
    EXPECT_FALSE(IsArcMarker(static_cast<A>(40)));
}

TEST(SimEnums, GapsAndSpecialValues) {
    EXPECT_EQ(static_cast<std::int32_t>(Sim::GameMode::Experience), -1);
    // -2 names no member, so the text is the number, with its sign kept.
    EXPECT_EQ(EnumToString(static_cast<Sim::GameMode>(-2)), "-2");
    EXPECT_EQ(EnumToString(Sim::GameMode::Experience), "Experience");
    EXPECT_FALSE(rk::IsEnumMember(static_cast<Sim::RobotType>(210)));
    EXPECT_EQ(static_cast<std::int32_t>(Sim::RobotType::J3FF), 211);
    EXPECT_EQ(static_cast<std::int32_t>(Sim::ItemType::HealKitBox), 105);
    EXPECT_EQ(static_cast<std::int32_t>(Sim::ItemType::Grimoire), 999);
    // Two separate enums must agree on this number; the buff sample above fixes it at 9.
    EXPECT_EQ(static_cast<std::int32_t>(Sim::SkillEventType::Root), static_cast<std::int32_t>(Sim::CharacterBuffType::Root));
    EXPECT_EQ(static_cast<std::int32_t>(Sim::SubObjectType::HumanoidSkill1_Missile), 119012);
    EXPECT_EQ(static_cast<std::int32_t>(Sim::PilotType::Radozozi), 130);
    // A combination of trigger bits names no member and prints as its number.
    EXPECT_EQ(EnumToString(static_cast<Sim::TriggerGroup>(3)), "3");
    EXPECT_EQ(sizeof(Sim::FireState), 1u);
    // A byte-wide enum must still print as a number and not as a character. 255 also shows that
    // the byte is read as unsigned, since a signed one would give -1.
    EXPECT_EQ(EnumToString(static_cast<Sim::FireState>(255)), "255");
    EXPECT_EQ(EnumToString(static_cast<Sim::FireState>(7)), "7");
    EXPECT_EQ(EnumToString(static_cast<Sim::CharacterBuffType>(-5)), "-5");
}

// A difference in case, an empty name, a trailing space and a name one letter short must all miss.
// The sound names spell Snowqueen and the pilot spells SnowQueen, so a lookup that ignored case
// would let the two spellings be mixed up unnoticed.
TEST(SimEnums, NameLookupIsExact) {
    EXPECT_EQ(EnumFromName<Sim::SoundType>("Snowqueen_Skill_00_Slow"), Sim::SoundType::Snowqueen_Skill_00_Slow);
    EXPECT_FALSE(EnumFromName<Sim::SoundType>("SnowQueen_Skill_00_Slow"));
    EXPECT_FALSE(EnumFromName<Sim::PilotType>("medusa"));
    EXPECT_FALSE(EnumFromName<Sim::PilotType>(""));
    EXPECT_FALSE(EnumFromName<Sim::PilotType>("Medusa "));
    EXPECT_FALSE(EnumFromName<Enums::Effect>("Grimoire_Idl"));
    EXPECT_EQ(EnumFromName<Sim::PilotType>("SnowQueen"), Sim::PilotType::SnowQueen);
    EXPECT_EQ(EnumFromName<Sim::RobotType>("J3FF"), Sim::RobotType::J3FF);
    // Both directions must also work in constant expressions; these two lines fail the build, not
    // the test run.
    static_assert(EnumName(Sim::PilotType::MadDoc) == "MadDoc");
    static_assert(EnumFromName<Sim::ItemType>("PlayerSearch") == Sim::ItemType::PlayerSearch);
}

}  // namespace
