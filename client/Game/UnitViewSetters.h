#pragma once
// Small components of unit model templates.
//   CommonAnimatorSetter  switches an animator between its match and lobby controllers
//   PilotAnimatorSetter2  gives a pilot the animator controller that matches its robot
//   NPCMaterialSetter     shows an NPC's weapon mesh with a material per item level
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"
#include "sim/enums/SimEnums.h"

class CommonAnimatorSetter : public engine::Component {
public:
    engine::Ref<engine::Animator> Animator;
    std::shared_ptr<const engine::AnimatorController> GameAnimator, LobbyAnimator;
    std::vector<std::string> ExtraSkinClip;

    void SetCommonAnimator(bool isGameAnimator);

protected:
    void OnCloned(const engine::CloneMap& map) override { Animator = map.Remap(Animator); }
};

class PilotAnimatorSetter2 : public engine::Component {
public:
    struct PilotAnimatorData {
        Sim::RobotType RobotType{};
        std::shared_ptr<const engine::AnimatorController> GameAnimator;
        std::shared_ptr<const engine::AnimatorController> GameTransformedAnimator;
    };
    std::vector<PilotAnimatorData> PilotAnimatorDatas;

    // The animator on this object takes the GameAnimator of the first entry for the robot type;
    // a type without an entry leaves the animator as it is.
    void SetPilotAnimator(Sim::RobotType robotType);
};

class NPCMaterialSetter : public engine::Component {
public:
    // Entry k - 1 is the material of item level k.
    std::vector<std::shared_ptr<engine::Material>> Materials;

    // The weapon mesh ("weaponEquipped_geo" on NPC types 901 and 902) takes the level's
    // material; a level below 1 hides it; a level past the list keeps the mesh as it is.
    void SetMaterial(std::int32_t type, std::int32_t itemLevel);
    void SetEnable(bool enable);
    engine::SkinnedMeshRenderer* ItemMesh() const { return itemMesh_.Get(); }

private:
    engine::Ref<engine::SkinnedMeshRenderer> itemMesh_;
};
