// The explicit table of the pilot behaviours and their tuning values (Pilots.h).
#include "sim/abilities/Pilots.h"

namespace Sim::Pilots {

// One entry per member of Sim::PilotType.
RK_REGISTER_PILOT(Medusa, Sim::PilotType::Medusa);
// Class and enum member carry the same name on each line. Pairing a class with another member
// would give that pilot the wrong hooks, so check both arguments when adding a line.
RK_REGISTER_PILOT(Frank, Sim::PilotType::Frank);
RK_REGISTER_PILOT(Zazivurov, Sim::PilotType::Zazivurov);
RK_REGISTER_PILOT(Vampire, Sim::PilotType::Vampire);
RK_REGISTER_PILOT(Werewolf, Sim::PilotType::Werewolf);
RK_REGISTER_PILOT(Succubus, Sim::PilotType::Succubus);
RK_REGISTER_PILOT(Hook, Sim::PilotType::Hook);
RK_REGISTER_PILOT(Mummy, Sim::PilotType::Mummy);
RK_REGISTER_PILOT(Seth, Sim::PilotType::Seth);
RK_REGISTER_PILOT(Minotaur, Sim::PilotType::Minotaur);
RK_REGISTER_PILOT(Reaper, Sim::PilotType::Reaper);
RK_REGISTER_PILOT(Gangsi, Sim::PilotType::Gangsi);
RK_REGISTER_PILOT(Mafia, Sim::PilotType::Mafia);
RK_REGISTER_PILOT(Witch, Sim::PilotType::Witch);
RK_REGISTER_PILOT(Kumiho, Sim::PilotType::Kumiho);
RK_REGISTER_PILOT(Saja, Sim::PilotType::Saja);
// Ninja overrides nothing but its destructor, so this entry brings no hooks; the destructor's
// definition in Ninja.cpp ties the skill, buff and projectile registrations there to this table.
RK_REGISTER_PILOT(Ninja, Sim::PilotType::Ninja);
RK_REGISTER_PILOT(Kunoichi, Sim::PilotType::Kunoichi);
RK_REGISTER_PILOT(Humanoid, Sim::PilotType::Humanoid);
RK_REGISTER_PILOT(Dragonian, Sim::PilotType::Dragonian);
RK_REGISTER_PILOT(RockStar, Sim::PilotType::RockStar);
RK_REGISTER_PILOT(SnowQueen, Sim::PilotType::SnowQueen);
RK_REGISTER_PILOT(Siren, Sim::PilotType::Siren);
RK_REGISTER_PILOT(Dryad, Sim::PilotType::Dryad);
RK_REGISTER_PILOT(DarkElf, Sim::PilotType::DarkElf);
RK_REGISTER_PILOT(MadDoc, Sim::PilotType::MadDoc);
RK_REGISTER_PILOT(Goth, Sim::PilotType::Goth);
RK_REGISTER_PILOT(Dokkaebi, Sim::PilotType::Dokkaebi);
RK_REGISTER_PILOT(BlackKnight, Sim::PilotType::BlackKnight);
RK_REGISTER_PILOT(Radozozi, Sim::PilotType::Radozozi);

// The body is empty on purpose: a call from another object file is enough to make the linker keep
// this one, and with it the registrations above.
void AnchorPilots() {}

}  // namespace Sim::Pilots
