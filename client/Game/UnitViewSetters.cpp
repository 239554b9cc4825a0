/*
 * Swaps what unit models show: an animator's controller, or the material and visibility of an
 * NPC's weapon mesh. The animator setters stand alone, while SetMaterial finds and keeps the mesh
 * that SetEnable later toggles, so SetEnable does nothing until SetMaterial has found one.
 */
#include "client/Game/UnitViewSetters.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "platform/engine/GameObject.h"

void CommonAnimatorSetter::SetCommonAnimator(bool isGameAnimator) {
    if (engine::Animator* animator = Animator.Get()) animator->SetController(isGameAnimator ? GameAnimator : LobbyAnimator);
}

void PilotAnimatorSetter2::SetPilotAnimator(Sim::RobotType robotType) {
    engine::Animator* animator = GetGameObject().GetComponent<engine::Animator>();
    if (animator == nullptr) return;
    for (const PilotAnimatorData& data : PilotAnimatorDatas)
        if (data.RobotType == robotType) {
            animator->SetController(data.GameAnimator);
            return;
        }
}

void NPCMaterialSetter::SetMaterial(std::int32_t type, std::int32_t itemLevel) {
    const char* node = type == 901 || type == 902 ? "weaponEquipped_geo" : "";
    engine::GameObject* found = GameObjectExtensions::FindByNameRecursively(GetGameObject(), node);
    if (found == nullptr) return;
    // Stored even when null: a node without a skinned mesh clears the earlier reference, while a
    // missing node returns above and leaves it.
    itemMesh_ = found->GetComponent<engine::SkinnedMeshRenderer>();
    engine::SkinnedMeshRenderer* mesh = itemMesh_.Get();
    if (mesh == nullptr) return;
    if (itemLevel < 1) {
        found->SetActive(false);
        return;
    }
    // A level past the materials has none to take (the template holds one per level).
    if (static_cast<std::size_t>(itemLevel) > Materials.size()) return;
    // The checks above leave itemLevel between 1 and the list's size: level 1 takes index 0.
    mesh->SetSharedMaterial(Materials[static_cast<std::size_t>(itemLevel - 1)]);
}

void NPCMaterialSetter::SetEnable(bool enable) {
    if (engine::SkinnedMeshRenderer* mesh = itemMesh_.Get()) mesh->GetGameObject().SetActive(enable);
}
