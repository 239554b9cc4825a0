#pragma once
// Turns an ordinary pilot into a collectible on the linked account ("minting"): the pilot before
// and after, the ascension levels it gains, the awakening-core cost. The mint is a pre-mint
// request, then a wait of up to 30 s for the complete-mint push, whose arrival (while open or
// not) asks the server to refresh the collectibles and, on success, hands the new collectible's
// id to the kept callback and closes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/AscensionDescriptionElement.h"
#include "client/Lobby/UnitPopupInterfaces.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScrollView.h"
#include "protocol/C2G/LinkedAccount.h"

class AwakeningPopup final : public PopupBase, public IAwakeningPopup {
public:
    static constexpr std::string_view ResourcePath = UnitPopupPaths::Awakening;
    static constexpr float TimeOutLimit = 30.0f;
    static constexpr std::string_view RetryToast = "진행 중 문제가 발생하였습니다. 재시도 하십시오.";
    enum class MintingProcessState : std::int32_t { Ready = 0, Success = 1, Fail = 2 };

    engine::Ref<engine::Image> BeforeImage, AfterImage;
    engine::Ref<engine::ScrollRect> ScrollView;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Button> AwakeningConfirmButton, DunmothConnectButton;
    engine::Ref<engine::Text> DunmothConnectText, MintingTicketAmountText;
    engine::Ref<engine::Image> MintingTickerIcon;
    std::vector<engine::Ref<AscensionDescriptionElement>> elements;
    std::int32_t pilotId = 0;
    bool isAlreadyPaid = false;
    MintingProcessState mintingProcessState = MintingProcessState::Ready;
    std::function<void(const std::string&)> completeCallback;

    void SetAwakeningPopup(std::int32_t unitId, const std::string& nftKeyId,
                           std::function<void(const std::string&)> mintingCompleteCallback) override;
    AscensionDescriptionElement* Add();
    void RefreshDunmothConnectionText();
    void OnClickAwakeningButton();
    void OnCompleteMintSig(const C2G::CompleteMintSig& sig);
    void OnClose() override;
    // The cost shown: 0 once paid, else 1 core.
    std::int32_t Cost() const { return isAlreadyPaid ? 0 : 1; }
    float ElapsedTime() const { return elapsedTime_; }
    bool Minting() const { return minting_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine MintingProcess();
    std::int32_t CoreType() const;
    float elapsedTime_ = 0;
    bool minting_ = false;
};

void RegisterAwakeningPopup();
