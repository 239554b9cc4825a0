/*
 * Shows the skill 2 channel from two sides. OnUpdate follows the current skill id and its time to
 * hold the effect, start the shot sound and feed the timer, while action and cancel events switch
 * the stick's icon and fire animator triggers. Both OnUpdate and OnSkillCancel leave the channel
 * through EndChannel, which resets the sound flag for the next one.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Frank.h"

void IngamePilotModel_Frank::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    skill2_effect = UnitModelKit::CreateEffect(&GetGameObject(), Enums::Effect::Frank_Skill02_Begin, skinId);
    if (Effect* e = skill2_effect.Get()) e->GetGameObject().SetParent(&GetGameObject(), false);
}

bool IngamePilotModel_Frank::LocalAndFollowed(const Sim::Frame& frame, const Sim::Player& player) const {
    return UnitModelKit::IsLocalPlayer(frame, player) && UnitModelKit::IsCurrentReference(Entity());
}

// Out of the channel the flag is cleared always and only a running play is stopped: a handle
// whose play ended reads empty, and keeping the flag then would leave the next channel silent.
void IngamePilotModel_Frank::EndChannel() {
    UnitModelKit::Show(skill2_effect.Get(), false);
    skill2_soundPlaying = false;
    if (skill2_sound) UnitModelKit::StopSource(skill2_sound);
}

void IngamePilotModel_Frank::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    const float time = UnitModelKit::Seconds(character.CurrentSkillTime);
    // The time limit counts as well as the id: at 3.0 s the channel is over here even if the skill
    // id is still set.
    if (character.CurrentSkillID != ChannelSkillId || time >= ChannelSeconds) {
        EndChannel();
        return;
    }
    UnitModelKit::Show(skill2_effect.Get(), true);
    // The flag, not the handle, guards the start: the handle reads empty once the shot has ended,
    // and testing it would play the shot again within the same channel.
    if (!skill2_soundPlaying) {
        skill2_sound = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Frank_Skill_02_Shoot"), GetGameObject());
        skill2_soundPlaying = true;
    }
    // The timer runs down from 1 to 0: at 0.75 s it is 1 - 0.75 / 3 = 0.75.
    if (LocalAndFollowed(frame, player)) UnitModelKit::SubTimer(UnitModelKit::PilotSkill2Stick, 1 - time / ChannelSeconds);
}

void IngamePilotModel_Frank::OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character&,
                                                 Sim::PlayerActionType type) {
    if (type == Sim::PlayerActionType::FrankSkill2Begin) {
        if (!LocalAndFollowed(frame, player)) return;
        UnitModelKit::StickSprite(UnitModelKit::PilotSkill2Stick, 4, "Skill_cancel");
        UnitModelKit::StickFixedSprite(UnitModelKit::PilotSkill2Stick, true);
    } else if (type == Sim::PlayerActionType::FrankSkill2Break) {
        // Only the icon is limited to the local, followed player; the end trigger below plays for
        // any Frank.
        if (LocalAndFollowed(frame, player)) {
            UnitModelKit::StickFixedSprite(UnitModelKit::PilotSkill2Stick, false);
            UnitModelKit::StickSprite(UnitModelKit::PilotSkill2Stick, 6, "Skill_102_02_1");
        }
        Trigger("PilotSkill2End");
    }
}

void IngamePilotModel_Frank::OnSkillCancel(lockstep::EntityRef, Sim::SkillType type, Sim::ExitSkillCause) {
    if (type != Sim::SkillType::PilotSkill2) return;
    // Comes before the player lookup, so effect and sound end even when no frame or player is
    // found.
    EndChannel();
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(Entity()) : nullptr;
    if (!player) return;
    if (LocalAndFollowed(*frame, *player)) {
        UnitModelKit::StickFixedSprite(UnitModelKit::PilotSkill2Stick, false);
        UnitModelKit::StickSprite(UnitModelKit::PilotSkill2Stick, 6, "Skill_102_02_1");
    }
    Trigger("SkillCancel");
}
