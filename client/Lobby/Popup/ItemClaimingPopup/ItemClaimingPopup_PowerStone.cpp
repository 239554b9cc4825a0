/*
 * Shows a drawn power stone in one coroutine. SetData looks up the reward, fills the widgets, puts
 * them in their start pose and starts ProcessBegin, which awaits ProcessNormal, which in turn
 * awaits ProcessFinish. Complete jumps to the end pose without playing those steps. IsSkippable
 * and IsAnimationEnded carry the reveal's progress and are written by SetData, the process steps
 * and Complete.
 */
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_PowerStone.h"

#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/base/Log.h"
#include "platform/tween/EngineTweens.h"
#include "tables/GrowthTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

// Returns nothing for another reward kind, a table that isn't loaded or an id without a row. The
// name and description come back as string keys, which SetData translates.
std::optional<ItemClaimingPopup_PowerStone::RewardInformation> ItemClaimingPopup_PowerStone::GetRewardInformation(::RewardType collectionType,
                                                                                                                 std::int32_t powerStoneId) {
    const auto& stones = Tables::PowerStone();
    const PowerStoneTableRow* row = nullptr;
    if (collectionType != RewardType::RandPowerStone || !stones || !stones->TryGetByID(powerStoneId, row) || row == nullptr) return std::nullopt;
    return RewardInformation{std::string(row->Name.view()), std::string(row->Description.view()),
                             InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + std::string(row->Thumbnail.view()))};
}

std::string ItemClaimingPopup_PowerStone::GetCollectionItemTypeName(::RewardType itemType) {
    return itemType == RewardType::RandPowerStone ? Strings::Get("TypeName_52") : std::string();
}

std::string ItemClaimingPopup_PowerStone::GetUnitName(std::int32_t pilotId) {
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = pilots ? (*pilots)[pilotId] : nullptr;
    return row ? Strings::Get(row->Name.view()) : std::string();
}

void ItemClaimingPopup_PowerStone::OnCloned(const engine::CloneMap& map) {
    ItemClaimingPopup::OnCloned(map);
    for (auto* ref : {&WhiteOut, &ItemHolder, &ItemGroup, &TwinkleParticle}) *ref = map.Remap(*ref);
    for (auto* ref : {&ItemIcon, &ItemIconWhite, &UnitIcon}) *ref = map.Remap(*ref);
    for (auto* ref : {&TypeNameText, &SubNameText, &NameText, &DescriptionText}) *ref = map.Remap(*ref);
}

void ItemClaimingPopup_PowerStone::OnOpen() { ItemClaimingPopup::OnOpen(); }

void ItemClaimingPopup_PowerStone::SetData(::RewardType rewardType, std::int32_t powerStoneId, std::int32_t pilotId, bool useWhiteout) {
    // A reveal still running would go on changing the widgets that are reset below.
    StopAllRoutines();
    HideExchanged();
    const std::optional<RewardInformation> info = GetRewardInformation(rewardType, powerStoneId);
    // Checked before any widget is changed, so a reward that can't be shown closes the popup
    // without a half-filled picture.
    if (!info) {
        rk::Log::Error("[ItemClaimingPopup_PowerStone.SetData] reward type {} stone {} has nothing to show; closed",
                       static_cast<int>(rewardType), powerStoneId);
        Close();
        return;
    }
    rewardType_ = rewardType;
    if (ItemIcon) ItemIcon->SetSprite(info->Icon);
    if (UnitIcon) {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* pilot = pilots ? (*pilots)[pilotId] : nullptr;
        // Without a pilot row or the atlas manager the sprite is set to null, so an icon from an
        // earlier reveal doesn't stay on screen.
        UnitIcon->SetSprite(pilot && AtlasManager::Instance() != nullptr
                                ? AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(pilot->Icon.view()))
                                : nullptr);
    }
    if (NameText) NameText->SetText(Strings::Get(info->NameKey));
    if (DescriptionText) DescriptionText->SetText(Strings::Get(info->DescriptionKey));
    if (TypeNameText) TypeNameText->SetText(GetCollectionItemTypeName(rewardType));
    if (SubNameText) SubNameText->SetText(GetUnitName(pilotId));
    // Stays false through the white-out; ProcessNormal turns it on when the stone lands.
    IsSkippable = false;
    IsAnimationEnded = false;
    if (WhiteOut) WhiteOut->SetActive(false);
    if (ItemHolder) ItemHolder->GetTransform().SetLocalPosition({0, 0, 0});
    if (ItemGroup) {
        ItemGroup->SetActive(false);
        ItemGroup->GetTransform().SetLocalScale({1.25f, 1.25f, 1.25f});
    }
    if (ItemIconWhite) ItemIconWhite->SetColor(engine::Color::White());
    if (TwinkleParticle) TwinkleParticle->SetActive(false);
    // A popup used again may still be shining or sparkling from its last reveal, and both belong
    // to the end of this one.
    if (UIShiny* shine = ItemIcon ? ItemIcon->GetGameObject().GetComponent<UIShiny>() : nullptr) shine->Stop();
    // Done after the texts are set, and before the routine that slides them in.
    for (engine::Text* text : {TypeNameText.Get(), SubNameText.Get(), NameText.Get(), DescriptionText.Get()}) ClaimingReveal::ResetText(text);
    StartRoutine(ProcessBegin(useWhiteout), "reveal");
}

// The optional white-out delays the landing by WhiteOutSeconds; without it the stone lands at
// once.
engine::Routine ItemClaimingPopup_PowerStone::ProcessBegin(bool useWhiteout) {
    if (useWhiteout) {
        if (WhiteOut) WhiteOut->SetActive(true);
        co_await engine::WaitForSeconds(WhiteOutSeconds);
    }
    co_await ProcessNormal();
}

// The stone shrinks from 1.25 to 1 over 0.2 s while its white cover starts to fade at 0.1 s. The
// lines begin at 0.25 s, before the cover is fully gone at 0.35 s, because the tweens aren't
// awaited.
engine::Routine ItemClaimingPopup_PowerStone::ProcessNormal() {
    IsSkippable = true;
    if (ItemGroup) {
        ItemGroup->SetActive(true);
        tween::DOScale(ItemGroup->GetTransform(), 1.0f, 0.2f);
    }
    ClaimingReveal::PlaySfx(ClaimingReveal::GetItemSfx);
    co_await engine::WaitForSeconds(0.1);
    if (ItemIconWhite) tween::DOFade(*ItemIconWhite, 0, 0.25f);
    co_await engine::WaitForSeconds(0.15);
    co_await ProcessFinish();
}

// The lines start 0.05 s apart, and the last two slide in half the time. They land at 0.2, 0.25,
// 0.2 and 0.25 s, so all four are in place when the shine starts at 0.25 s. Changing one wait or
// duration shifts that match.
engine::Routine ItemClaimingPopup_PowerStone::ProcessFinish() {
    ClaimingReveal::SlideIn(TypeNameText.Get(), 0.2f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(SubNameText.Get(), 0.2f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(NameText.Get(), 0.1f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(DescriptionText.Get(), 0.1f);
    ShowExchanged();
    co_await engine::WaitForSeconds(0.1);
    if (ItemGroup) ItemGroup->SetActive(true);
    if (UIShiny* shine = ItemIcon ? ItemIcon->GetGameObject().GetComponent<UIShiny>() : nullptr) shine->Play();
    if (TwinkleParticle) TwinkleParticle->SetActive(true);
    // The reveal has nothing left to skip from here on.
    IsSkippable = false;
    IsAnimationEnded = true;
}

// Can be reached from any step, so it sets the picture, the four lines and the holder itself and
// doesn't count on the slides having run.
void ItemClaimingPopup_PowerStone::Complete() {
    ItemClaimingPopup::Complete();
    if (WhiteOut) WhiteOut->SetActive(false);
    if (ItemGroup) ItemGroup->SetActive(true);
    for (engine::Text* text : {NameText.Get(), DescriptionText.Get(), SubNameText.Get(), TypeNameText.Get()}) ClaimingReveal::Final(text);
    if (ItemHolder) ItemHolder->GetTransform().SetLocalPosition({0, 0, 0});
    IsSkippable = false;
    IsAnimationEnded = true;
}
