#pragma once
// The linked account's pictures as profile stickers and patterns. Set-up asks the server for the
// picture list and waits (tabs disabled, spinners shown) for the account model's first
// OnGetNftImages, which takes the equipped URLs as the picks; each tab lists a no-picture cell
// and the pictures of its kind (downloaded at 128 x 128); a pick updates the previews and the
// apply/select buttons; select sends the two picked collectible ids. Picks survive a close.
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/CollectionItemSelectButton.h"
#include "client/System/Popup/PopupBase.h"
#include "client/UI/System/LoadingIndicator.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class DunmothProfileSelectPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/DunmothProfileSelectPopup";
    static constexpr int StickerWidth = 128;
    static constexpr int StickerHeight = 128;
    struct Pick {
        std::string NftId;
        std::string Url;
    };

    engine::Ref<engine::ToggleGroup> IconListGroup;
    engine::Ref<LoadingIndicator> PreviewLoadingIndicator, ListLoadingIndicator;
    engine::Ref<engine::Button> StickerTab, PatternTab;
    engine::Ref<engine::GameObject> StickerTabOff, PatternTabOff;
    engine::Ref<engine::Button> SelectButton, ApplyButton, CancelButton;
    engine::Ref<engine::Image> StickerPreview, PatternPreview;
    std::shared_ptr<engine::Sprite> DeselectThumbnail;

    const Pick& selectedSticker() const { return selectedSticker_; }
    const Pick& selectedPattern() const { return selectedPattern_; }
    NftImageProfileType selectedImageType() const { return selectedImageType_; }
    bool isContentPrepared() const { return isContentPrepared_; }
    const std::vector<engine::Ref<StickerButton>>& Cells() const { return stickerButtons_; }

    void Setup();
    void UpdateTabUI();
    void RefreshContent();
    void UpdatePreview();
    void UpdateApplyButton();
    void OnOpen() override;
    void OnClose() override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine LoadTexture(std::string url, engine::Ref<engine::Image> image);
    engine::Routine WaitPrepared();
    void ReleaseCells();
    void Send();

    Pick selectedSticker_, selectedPattern_;
    NftImageProfileType selectedImageType_ = NftImageProfileType::Sticker;
    bool isContentPrepared_ = false;
    std::vector<engine::Ref<StickerButton>> stickerButtons_;
    rk::Event<>::Link imagesLink_;
};

void RegisterDunmothProfileSelectPopup();
