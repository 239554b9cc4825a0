#pragma once
// Shape of a skill's aiming guide (the skill table's MarkerType column, an Int32).
#include <cstdint>

#include "sim/enums/EnumTraits.h"

// 40 members, 0 to 39. Every member whose name begins with "Arc" is an arc marker.
#define RK_TABLE_AIMINGGUIDETYPE(X)   \
    X(None, 0)                        \
    X(Line, 1)                        \
    X(Circle, 2)                      \
    X(Cannonry, 3)                    \
    X(Arc15, 4)                       \
    X(Arc30, 5)                       \
    X(Arc45, 6)                       \
    X(Arc60, 7)                       \
    X(Arc75, 8)                       \
    X(Arc90, 9)                       \
    X(Arc105, 10)                     \
    X(Arc120, 11)                     \
    X(Move, 12)                       \
    X(BomberCannonry, 13)             \
    X(FrankLine, 14)                  \
    X(FrankMove, 15)                  \
    X(Arc180, 16)                     \
    X(ReaperMove, 17)                 \
    X(GangsiArc, 18)                  \
    X(SajaSquare, 19)                 \
    X(NinjaPull, 20)                  \
    X(DragonianBreath, 21)            \
    X(DragonianWing, 22)              \
    X(Arc18, 23)                      \
    X(Arc66, 24)                      \
    X(WitchLine, 25)                  \
    X(StealthRobotArc, 26)            \
    X(SirenDualCannonry, 27)          \
    X(DryadCannonry, 28)              \
    X(MadDocMoveCircle, 29)           \
    X(HookLineWithMove, 30)           \
    X(MarineLineWithMove, 31)         \
    X(MarineLineWithMove_Diamond, 32) \
    X(GangsiLine, 33)                 \
    X(Arc140, 34)                     \
    X(DualCircle, 35)                 \
    X(Arc25, 36)                      \
    X(DarkElfMoveCircle, 37)          \
    X(BlackKnightLine, 38)            \
    X(BlackKnightCircle, 39)
RK_DEFINE_ENUM(AimingGuideType, std::int32_t, RK_TABLE_AIMINGGUIDETYPE)

// True for the arc markers (the members whose name begins with "Arc"): for such a skill the
// simulation prepares an arc collider of angle MarkerSize and radius DistanceMax.
constexpr bool IsArcMarker(AimingGuideType type) {
    return ::rk::EnumName(type).starts_with("Arc");
}
