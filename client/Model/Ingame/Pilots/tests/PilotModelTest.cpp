#include <gtest/gtest.h>

#include "client/Model/Ingame/Pilots/IngamePilotModel_DarkElf.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Frank.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Gangsi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Kunoichi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Mafia.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Medusa.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_RockStar.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Witch.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_J3FF.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Sharpshooter.h"
#include "client/Model/Ingame/Robots/tests/ModelFixture.h"

namespace {

using modeltest::ModelTest;
using viewtest::F;

class PilotModelTest : public ModelTest {};

TEST_F(PilotModelTest, Builds) {}

}  // namespace
