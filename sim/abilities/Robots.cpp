// The explicit table of the robot behaviours (Robots.h).
#include "sim/abilities/Robots.h"

namespace Sim::Robots {

// One entry per member of Sim::RobotType.
RK_REGISTER_ROBOT(RapidFire, Sim::RobotType::RapidFire);
RK_REGISTER_ROBOT(Cannoneer, Sim::RobotType::Cannoneer);
RK_REGISTER_ROBOT(Guardian, Sim::RobotType::Guardian);
RK_REGISTER_ROBOT(Speedster, Sim::RobotType::Speedster);
RK_REGISTER_ROBOT(Marine, Sim::RobotType::Marine);
RK_REGISTER_ROBOT(Sharpshooter, Sim::RobotType::Sharpshooter);
RK_REGISTER_ROBOT(Defender, Sim::RobotType::Defender);
RK_REGISTER_ROBOT(Stealth, Sim::RobotType::Stealth);
RK_REGISTER_ROBOT(Medic, Sim::RobotType::Medic);
RK_REGISTER_ROBOT(J3FF, Sim::RobotType::J3FF);

void AnchorRobots() {}

}  // namespace Sim::Robots
