#pragma once
// The reveal of a drawn power stone: the stone lands white and fades to its colours beside the
// pilot's icon, four lines (the reward kind, the pilot, the stone's name and description) slide
// in one after the other, then the stone shines and sparkles.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup.h"
#include "protocol/enums/ProtocolEnums.h"

class ItemClaimingPopup_PowerStone : public ItemClaimingPopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ItemClaimingPopup/ItemClaimingPopup_PowerStone";
    static constexpr float WhiteOutSeconds = 0.15f;

    struct RewardInformation {
        std::string NameKey, DescriptionKey;
        std::shared_ptr<engine::Sprite> Icon;
    };

    engine::Ref<engine::GameObject> WhiteOut, ItemHolder, ItemGroup, TwinkleParticle;
    engine::Ref<engine::Image> ItemIcon, ItemIconWhite, UnitIcon;
    engine::Ref<engine::Text> TypeNameText, SubNameText, NameText, DescriptionText;

    // Another reward kind or a stone without its row: logged, the popup closes at once.
    void SetData(::RewardType rewardType, std::int32_t powerStoneId, std::int32_t pilotId, bool useWhiteout);
    void Complete() override;
    void OnOpen() override;

    static std::optional<RewardInformation> GetRewardInformation(::RewardType collectionType, std::int32_t powerStoneId);
    static std::string GetCollectionItemTypeName(::RewardType itemType);
    static std::string GetUnitName(std::int32_t pilotId);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine ProcessBegin(bool useWhiteout);
    engine::Routine ProcessNormal();
    engine::Routine ProcessFinish();

    ::RewardType rewardType_ = RewardType::Invalid;
};
