/*
 * Keeps the names and numbers of the configuration constants in a single X-macro list and passes
 * that list to RK_DEFINE_ENUM, which makes it Enums::Config. The numbers identify constants and
 * are not their settings: Train_Speed is 21 because of its place in the list, whatever speed the
 * table gives. Each entry states its number outright, so moving a line does not renumber anything,
 * but inserting one in the middle means choosing an unused number or changing those after it. A
 * new entry at the end, after 125, leaves the existing numbers alone.
 */
#pragma once
// The constants of the configuration table as an enumeration (its Name column, an Int32).
// Constants are always looked up by their text key in the ID column; nothing reads Name.
#include <cstdint>

#include "sim/enums/EnumTraits.h"

// 126 members, 0 to 125, in value order.
#define RK_TABLE_ENUMS_CONFIG(X) \
    X(None, 0)                                    \
    X(Drop_SkillLv_Sum0, 1)                       \
    X(Drop_SkillLv_Sum1, 2)                       \
    X(Drop_SkillLv_Sum2, 3)                       \
    X(Drop_SkillLv_Sum3, 4)                       \
    X(Drop_SkillLv_Sum4, 5)                       \
    X(Drop_SkillLv_Sum5, 6)                       \
    X(Drop_SkillLv_Sum6, 7)                       \
    X(Drop_SkillLv_Sum7, 8)                       \
    X(Drop_SkillLv_Sum8, 9)                       \
    X(ShieldPoint_Grade1, 10)                     \
    X(ShieldPoint_Grade2, 11)                     \
    X(ShieldPoint_Grade3, 12)                     \
    X(ShieldPoint_Grade4, 13)                     \
    X(Train_Head_Knockback, 14)                   \
    X(Train_Other_Knockback, 15)                  \
    X(Train_Head_Damage, 16)                      \
    X(Train_Other_Damage, 17)                     \
    X(Train_ContainerAmount, 18)                  \
    X(Train_ContainerRefill_Min, 19)              \
    X(Train_ContainerRefill_Max, 20)              \
    X(Train_Speed, 21)                            \
    X(HealPack_RecoveryRate, 22)                  \
    X(AirDropBoxHP_Default, 23)                   \
    X(AirDropBoxHP_Squad, 24)                     \
    X(AirDropBoxHP_Duo, 25)                       \
    X(AirDropBoxHP_Add, 26)                       \
    X(ComebackUser_Condition_Duration, 27)        \
    X(Emoticon_Duration, 28)                      \
    X(Emoticon_Size, 29)                          \
    X(Emoticon_RepeatCount, 30)                   \
    X(ChangeName_Cost, 31)                        \
    X(MaxAIPilotId, 32)                           \
    X(DummyTargetDuration, 33)                    \
    X(AttackOnBushUpdateTime, 34)                 \
    X(DepenseOnBushUpdateTime, 35)                \
    X(SethSkill2Delay, 36)                        \
    X(SethPassiveAttackRadius, 37)                \
    X(SethPassiveRushRange, 38)                   \
    X(SethPassiveRushTime, 39)                    \
    X(FrankPi, 40)                                \
    X(FriendMax, 41)                              \
    X(FriendRequestMax, 42)                       \
    X(FriendRecommendMax, 43)                     \
    X(FriendSearchMax, 44)                        \
    X(KHP_Default, 45)                            \
    X(KHP_Lv, 46)                                 \
    X(KHP_Buff, 47)                               \
    X(KHP_Damage, 48)                             \
    X(KHP_ReviveHP, 49)                           \
    X(ChattingCoolTimeConditionSecond, 50)        \
    X(ChattingCoolTimeConditionCount, 51)         \
    X(ChattingCoolTime, 52)                       \
    X(ChatMaxLength, 53)                          \
    X(MaxRankingBoardListCount, 54)               \
    X(StartPositionGuideCondition, 55)            \
    X(BattleGuideCondition, 56)                   \
    X(PassPoint_Price, 57)                        \
    X(PassPoint_BuyAmount, 58)                    \
    X(NormalMMR_Penalty_Duo, 59)                  \
    X(NormalMMR_ELO_Coefficient, 60)              \
    X(NormalMMR_ELO_Default, 61)                  \
    X(NormalMMR_ELO_Max, 62)                      \
    X(FriendlyMatch_Disconnect_Time, 63)          \
    X(TeamInvite_Send_Max, 64)                    \
    X(TeamInvite_Receive_Max, 65)                 \
    X(TeamJoinRequest_Send_Max, 66)               \
    X(TeamJoinRequest_Receive_Max, 67)            \
    X(PersonalTeamRequest_Session_Timeout, 68)    \
    X(Team_Remain, 69)                            \
    X(TeamFriendList_Refresh, 70)                 \
    X(TeamInvite_Remain, 71)                      \
    X(TeamJoinRequest_Remain, 72)                 \
    X(RandomLoadingTipId, 73)                     \
    X(DailyRefresh_Time, 74)                      \
    X(SkinDefaultVersionUseRate, 75)              \
    X(KillMarkerDefaultVersionUseRate, 76)        \
    X(TrophyForcedSingleGame, 77)                 \
    X(TrophyForcedSingleGameMap, 78)              \
    X(PilotTrophyForcedSingleGame, 79)            \
    X(RankingMinPilotTrophy, 80)                  \
    X(RankingMinTotalTrophy, 81)                  \
    X(DailyShop_Refresh_Gold_1, 82)               \
    X(DailyShop_Refresh_Gold_2, 83)               \
    X(SelectRakmoorExchangeCurrencyType, 84)      \
    X(SelectRakmoorExchangeCurrencyAmount, 85)    \
    X(ConditionalShopVersion, 86)                 \
    X(InviteEvent_Reward_1, 87)                   \
    X(InviteEvent_Reward_2, 88)                   \
    X(InviteEvent_Reward_3, 89)                   \
    X(PilotLevelConditionTotalTrophy, 90)         \
    X(PowerStoneSlotUnlockLevel_1, 91)            \
    X(PowerStoneSlotUnlockLevel_2, 92)            \
    X(PowerStoneSlotUnlockLevel_3, 93)            \
    X(PowerStoneUnlockCost, 94)                   \
    X(PowerStoneUnlockGold, 95)                   \
    X(ConditionalPackageVersion, 96)              \
    X(CheckTutorialPilotForPackage, 97)           \
    X(CheckTutorialPilotStepForPackage, 98)       \
    X(TrophyBeginnerMode, 99)                     \
    X(BeginnerMode_Train_Head_Damage, 100)        \
    X(BeginnerMode_Damage_Take_Reduce_Rate, 101)  \
    X(BeginnerMode_Damage_Deal_Increase_Rate, 102)\
    X(ResurrectionTotalTrophy, 103)               \
    X(IngameMarkerTotalTrophy, 104)               \
    X(RankWeakCondition, 105)                     \
    X(RankWeakBonus, 106)                         \
    X(RankStrongCondition, 107)                   \
    X(RankStrongBonus, 108)                       \
    X(RankModeMatchLimit, 109)                    \
    X(GameModeUnlockDuo, 110)                     \
    X(GameModeUnlockRankSolo, 111)                \
    X(RankGamePlayerNumber, 112)                  \
    X(RankGameUnlockPilotLevel, 113)              \
    X(DailyTotalGrimoireInServer, 114)            \
    X(GrimoireMatchInterval, 115)                 \
    X(DailyEscapeGrimoirePenalty, 116)            \
    X(DisconnectDunmothAccountCoolSecond, 117)    \
    X(DunmothMintPilotLevelLimit, 118)            \
    X(ExplorationSlotLimitPilotCount1, 119)       \
    X(ExplorationSlotLimitPilotCount2, 120)       \
    X(ExplorationSlotLimitPilotCount3, 121)       \
    X(ExplorationSlotLimitPilotCount4, 122)       \
    X(NftCdnBaseUrl, 123)                         \
    X(CurrentPersonalSeasonMasterId, 124)         \
    X(PersonalSeasonDuration, 125)

namespace Enums {

// The underlying type is std::int32_t to match the Int32 column, and a value-initialised Config is
// None, since None is 0. The list macro is handed over by name, without arguments, so that it can
// be expanded with an X supplied by the defining macro. Each list line except the last must end in
// a backslash: when adding an entry after PersonalSeasonDuration, give that line one too, or the
// new entry falls outside the macro. A // comment inside the list would swallow the entries after
// it, because lines are joined before comments are removed.
RK_DEFINE_ENUM(Config, std::int32_t, RK_TABLE_ENUMS_CONFIG)

}  // namespace Enums
