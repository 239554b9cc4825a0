#pragma once
// The reveal of a cosmetic reward: a poster frame, emoticon, skin, profile icon, kill marker or
// badge. Its icon lands in its grade frame, three text lines (kind, unit, name) slide in, and the
// icon shines; a skin or a kill marker then slides aside for its live model (a skin plays its
// signature, a kill marker flashes as it appears).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup.h"
#include "protocol/enums/ProtocolEnums.h"

class UIShiny;

class ItemClaimingPopup_Collections : public ItemClaimingPopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ItemClaimingPopup/ItemClaimingPopup_Collections";
    static constexpr float WhiteOutSeconds = 0.15f, ModelSlideX = -400.0f;

    struct RewardInformation {
        std::int32_t Grade = 0;
        std::string NameKey;
        std::shared_ptr<engine::Sprite> Icon;
    };

    engine::Ref<engine::GameObject> WhiteOut, ItemHolder, ItemGroup, TwinkleParticle;
    engine::Ref<engine::Image> ItemIcon, ItemIconFrame, ItemIconWhite;
    engine::Ref<ModelRenderer> ModelRenderer_Skin, ModelRenderer_KillMarer;
    engine::Ref<engine::Text> TypeNameText, SubNameText, NameText;

    // A kind without a claiming picture or an id without its row: logged, the popup closes at once.
    void SetData(::RewardType rewardType, std::int32_t masterId, bool useWhiteout);
    void Complete() override;
    void OnOpen() override;
    void OnClose() override;

    bool WithModel() const { return rewardType_ == RewardType::Skin || rewardType_ == RewardType::KillMarker; }
    ::RewardType CurrentRewardType() const { return rewardType_; }
    engine::GameObject* SkinModelObject() const { return skinModelObject_.Get(); }
    engine::GameObject* KillMarkerModelObject() const { return killmarkerModelObject_.Get(); }
    const std::string& KillMarkerSoundPath() const { return killmarkerSoundPath_; }

    static std::optional<RewardInformation> GetRewardInformation(::RewardType type, std::int32_t id);
    // "Unknown Name" for a kind without a name.
    static std::string GetCollectionItemTypeName(::RewardType type);
    // The name of the skin's unit (pilot first, then robot); empty without the rows.
    static std::string GetUnitName(std::int32_t skinId);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine Reveal(bool useWhiteout);
    void ReleaseModels();
    UIShiny* ShineOf(engine::Image* image) const;

    ::RewardType rewardType_ = RewardType::Invalid;
    engine::Ref<engine::GameObject> skinModelObject_, killmarkerModelObject_;
    std::string killmarkerSoundPath_;
};
