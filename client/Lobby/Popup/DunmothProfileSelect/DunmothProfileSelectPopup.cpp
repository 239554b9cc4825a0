/*
 * Lets the player choose a sticker image and a pattern image for the profile and sends both
 * choices together. OnOpen subscribes to the session's image list, and Setup resets the state,
 * requests the list and starts the loading indicators. When the list event fires, RefreshContent
 * seeds the picks from what is equipped, rebuilds the cells of the current tab and lets the
 * waiting indicators finish. Picks are kept per image type, so they survive a change of tab until
 * Send. Cells are borrowed from InstancePool and must be stripped of listener and group before
 * they go back.
 */
#include "client/Lobby/Popup/DunmothProfileSelect/DunmothProfileSelectPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Libraries/Utilities/ImageProcessor.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/User/ItemStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/CollectibleImage.h"

namespace {

// The session keeps ownership; the result is null when there is no session or its Item part is not
// set.
SessionData::ItemStructure* Items() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Item.get() : nullptr;
}

// Missing session data gives an empty URL, the same value as nothing equipped. Types other than
// Pattern are treated as stickers.
std::string EquippedUrl(NftImageProfileType type) {
    SessionData::ItemStructure* items = Items();
    if (items == nullptr) return {};
    return type == NftImageProfileType::Pattern ? items->SelectedPatternUrl : items->SelectedStickerUrl;
}

std::shared_ptr<engine::Sprite> ProfileSprite(std::string_view name) {
    if (!AtlasManager::Exists()) return nullptr;
    return AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Profile, std::string(name), true);
}

void SetActive(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

}  // namespace

void DunmothProfileSelectPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    IconListGroup = map.Remap(IconListGroup);
    PreviewLoadingIndicator = map.Remap(PreviewLoadingIndicator);
    ListLoadingIndicator = map.Remap(ListLoadingIndicator);
    StickerTab = map.Remap(StickerTab);
    PatternTab = map.Remap(PatternTab);
    StickerTabOff = map.Remap(StickerTabOff);
    PatternTabOff = map.Remap(PatternTabOff);
    SelectButton = map.Remap(SelectButton);
    ApplyButton = map.Remap(ApplyButton);
    CancelButton = map.Remap(CancelButton);
    StickerPreview = map.Remap(StickerPreview);
    PatternPreview = map.Remap(PatternPreview);
}

// The tab handlers only change the selected type and rebuild the list; the picks stay as they
// were.
void DunmothProfileSelectPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<DunmothProfileSelectPopup> self(this);
    if (engine::Button* b = StickerTab.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (!self) return;
            self->selectedImageType_ = NftImageProfileType::Sticker;
            self->RefreshContent();
        });
    if (engine::Button* b = PatternTab.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (!self) return;
            self->selectedImageType_ = NftImageProfileType::Pattern;
            self->RefreshContent();
        });
    if (engine::Button* b = SelectButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Send();
        });
    if (engine::Button* b = CancelButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Close();
        });
}

void DunmothProfileSelectPopup::OnOpen() {
    PopupBase::OnOpen();
    // Dropping the old link first keeps a repeated open from refreshing twice per event, and
    // leaves no stale link when the session has no items.
    imagesLink_.Unsubscribe();
    if (SessionData::ItemStructure* items = Items()) {
        const engine::Ref<DunmothProfileSelectPopup> self(this);
        imagesLink_ = items->OnGetNftImages.SubscribeLinked([self] {
            if (self) self->RefreshContent();
        });
    }
}

// Unsubscribes before giving the cells back, so that a late list event cannot fill the closed
// popup again.
void DunmothProfileSelectPopup::OnClose() {
    PopupBase::OnClose();
    imagesLink_.Unsubscribe();
    // The listeners are still attached here, so switching a cell off also hides its frame. An off
    // event returns before it reaches the picks.
    for (auto& r : stickerButtons_)
        if (StickerButton* cell = r.Get()) cell->SetIsOn(false);
    // Walks the children, inactive ones included, instead of stickerButtons_, so any cell still
    // under the group is returned as well.
    if (engine::ToggleGroup* group = IconListGroup.Get())
        for (StickerButton* cell : group->GetGameObject().GetComponentsInChildren<StickerButton>(true)) {
            cell->onValueChanged.Clear();
            cell->SetGroup(nullptr);
            InstancePool::Release(&cell->GetGameObject());
        }
    stickerButtons_.clear();
}

// Starts a new selection on the sticker tab. Clearing isContentPrepared_ makes the next refresh
// read the equipped URLs again, and the tabs stay disabled until that refresh ends.
void DunmothProfileSelectPopup::Setup() {
    isContentPrepared_ = false;
    if (engine::Button* b = StickerTab.Get()) b->SetInteractable(false);
    if (engine::Button* b = PatternTab.Get()) b->SetInteractable(false);
    selectedImageType_ = NftImageProfileType::Sticker;
    if (NetworkManager::Exists()) NetworkManager::Instance()->SendForget(C2G::GetNftImageRawCollectionsReq{});
    UpdateTabUI();
    // Each indicator gets a wait routine of its own. One that is still processing keeps its
    // routine, which reads the same flag and so goes on waiting.
    for (LoadingIndicator* indicator : {PreviewLoadingIndicator.Get(), ListLoadingIndicator.Get()})
        if (indicator != nullptr && !indicator->IsProcessing) indicator->Process(WaitPrepared());
}

// Checks once per frame and also ends when the popup is destroyed, since self is tested before the
// flag.
engine::Routine DunmothProfileSelectPopup::WaitPrepared() {
    const engine::Ref<DunmothProfileSelectPopup> self(this);
    while (self && !self->isContentPrepared_) co_await engine::NextFrame{};
}

void DunmothProfileSelectPopup::UpdateTabUI() {
    // The overlays dim the tab that is not selected.
    SetActive(StickerTabOff.Get(), selectedImageType_ != NftImageProfileType::Sticker);
    SetActive(PatternTabOff.Get(), selectedImageType_ != NftImageProfileType::Pattern);
}

// Listener and group are removed before the release; otherwise a cell reused from the pool could
// still report to this popup.
void DunmothProfileSelectPopup::ReleaseCells() {
    for (auto& r : stickerButtons_)
        if (StickerButton* cell = r.Get()) {
            cell->onValueChanged.Clear();
            cell->SetGroup(nullptr);
            InstancePool::Release(&cell->GetGameObject());
        }
    stickerButtons_.clear();
}

// Rebuilds the list for the selected type, in the order release, seed, fetch, wire. It runs on
// each image list event and each tab click.
void DunmothProfileSelectPopup::RefreshContent() {
    UpdateTabUI();
    ReleaseCells();
    // Only the first refresh after Setup takes the equipped URLs. Later ones must not, or changing
    // tabs would discard an unsent pick.
    if (!isContentPrepared_) {
        isContentPrepared_ = true;
        selectedSticker_.Url = EquippedUrl(NftImageProfileType::Sticker);
        selectedPattern_.Url = EquippedUrl(NftImageProfileType::Pattern);
    }
    UpdatePreview();
    engine::GameObject* parent = IconListGroup ? &IconListGroup->GetGameObject() : nullptr;
    auto fetch = [&]() -> StickerButton* {
        auto* cell = InstancePool::Fetch<StickerButton>(StickerButton::ResourcePath, InstancePool::Category::Outgame, parent);
        if (cell == nullptr) rk::Log::Error("[DunmothProfileSelectPopup.RefreshContent] no cell prefab at {}", StickerButton::ResourcePath);
        return cell;
    };
    // The first cell stands for no image. Its empty Url equals an empty equipped URL, so it is the
    // one marked when nothing is equipped.
    if (StickerButton* none = fetch()) {
        none->Url.clear();
        none->NftId.clear();
        none->ImageType = selectedImageType_;
        if (engine::Image* icon = none->IconImage.Get()) icon->SetSprite(DeselectThumbnail);
        stickerButtons_.emplace_back(none);
    }
    if (SessionData::ItemStructure* items = Items())
        for (const C2G::PNftImageRaw& image : items->NftImages) {
            if (image.imageType != selectedImageType_) continue;
            StickerButton* cell = fetch();
            // A failed fetch ends the loop, because the remaining images would ask for the same
            // prefab and log the same error.
            if (cell == nullptr) break;
            cell->Url = image.imageUrl ? std::string(*image.imageUrl) : std::string();
            cell->NftId = image.nftId ? std::string(*image.nftId) : std::string();
            cell->ImageType = image.imageType;
            cell->onValueChanged.Clear();
            // The download finishes later, so the cell joins the list at once and its icon
            // follows.
            if (cell->IconImage && !cell->Url.empty()) StartRoutine(LoadTexture(cell->Url, cell->IconImage));
            stickerButtons_.emplace_back(cell);
        }
    const engine::Ref<DunmothProfileSelectPopup> self(this);
    // The second pass sets marks and listeners for all cells alike, the empty one included.
    for (auto& r : stickerButtons_) {
        StickerButton* cell = r.Get();
        const bool pattern = cell->ImageType == NftImageProfileType::Pattern;
        const bool equipped = cell->Url == EquippedUrl(cell->ImageType);
        const bool picked = cell->Url == (pattern ? selectedPattern_.Url : selectedSticker_.Url);
        SetActive(cell->EquippedImage.Get(), equipped);
        SetActive(cell->SelectedFrameImage.Get(), picked);
        cell->SetGroup(IconListGroup.Get());
        // Set silently and before the listener is attached, so restoring a pick is not taken for a
        // click.
        cell->SetIsOnWithoutNotify(picked);
        const engine::Ref<StickerButton> cellRef(cell);
        // Runs for the cell switched off as well as the one switched on. The first only loses its
        // frame; the second becomes the pick for the current tab. Both Refs are checked because
        // popup or cell may be gone by then.
        DravoUIExtensions::SetListener(cell->onValueChanged, [self, cellRef](bool on) {
            StickerButton* c = cellRef.Get();
            if (!self || c == nullptr) return;
            SetActive(c->SelectedFrameImage.Get(), on);
            if (!on) return;
            Pick& pick = self->selectedImageType_ == NftImageProfileType::Pattern ? self->selectedPattern_ : self->selectedSticker_;
            // For the empty cell this stores an empty id and URL, which clears the pick.
            pick = {c->NftId, c->Url};
            self->UpdatePreview();
            if (engine::Button* b = self->ApplyButton.Get()) b->GetGameObject().SetActive(false);
            if (engine::Button* b = self->SelectButton.Get()) b->GetGameObject().SetActive(false);
            self->UpdateApplyButton();
        });
    }
    UpdateApplyButton();
    // Reverses the lock from Setup, now that there is a list to switch between.
    if (engine::Button* b = StickerTab.Get()) b->SetInteractable(true);
    if (engine::Button* b = PatternTab.Get()) b->SetInteractable(true);
}

// Shows both layers as soon as either type is picked. With a pattern but no sticker, the sticker
// layer gets its default sprite, and the reverse holds for the pattern. With neither, both sprites
// are cleared and both layers are hidden.
void DunmothProfileSelectPopup::UpdatePreview() {
    const bool sticker = !selectedSticker_.Url.empty();
    const bool pattern = !selectedPattern_.Url.empty();
    if (engine::Image* preview = StickerPreview.Get()) {
        if (!sticker)
            preview->SetSprite(pattern ? ProfileSprite("StickerThum/Sticker_Default") : nullptr);
        else
            StartRoutine(LoadTexture(selectedSticker_.Url, StickerPreview));
        preview->GetGameObject().SetActive(sticker || pattern);
    }
    if (engine::Image* preview = PatternPreview.Get()) {
        if (!pattern)
            preview->SetSprite(sticker ? ProfileSprite("PatternThum/Pattern_Default") : nullptr);
        else
            StartRoutine(LoadTexture(selectedPattern_.Url, PatternPreview));
        preview->GetGameObject().SetActive(sticker || pattern);
    }
}

// Shows exactly one of the two buttons by comparing URLs. With sticker "a" equipped, picking "b"
// shows SelectButton; going back to "a" shows ApplyButton, provided the pattern is unchanged too.
void DunmothProfileSelectPopup::UpdateApplyButton() {
    const bool changed = selectedSticker_.Url != EquippedUrl(NftImageProfileType::Sticker) ||
                         selectedPattern_.Url != EquippedUrl(NftImageProfileType::Pattern);
    if (engine::Button* b = ApplyButton.Get()) b->GetGameObject().SetActive(!changed);
    if (engine::Button* b = SelectButton.Get()) b->GetGameObject().SetActive(changed);
}

// The parameters are taken by value because the routine outlives the call, and a pooled cell's Url
// may change during the download.
engine::Routine DunmothProfileSelectPopup::LoadTexture(std::string url, engine::Ref<engine::Image> image) {
    std::shared_ptr<engine::Texture2D> texture;
    // The callback writes to a local in the coroutine frame, which stays alive across the wait.
    co_await ImageProcessor::DownloadAndResizeTexture(url, StickerWidth, StickerHeight,
                                                      [&](std::shared_ptr<engine::Texture2D> t) { texture = std::move(t); });
    if (!texture) {
        rk::Log::Error("텍스처 다운로드 실패");
        co_return;
    }
    // The image is resolved only after the wait, since it may have been destroyed in the meantime.
    if (engine::Image* target = image.Get()) target->SetSprite(ImageProcessor::GetDynamicSpriteFromTexture(url, texture));
}

// Without a network manager nothing is sent and the popup stays open.
void DunmothProfileSelectPopup::Send() {
    rk::Log::Info("[SetNftImageToProfileReq] Sticker.NftID:: {}, Pattern.NftId:: {}", selectedSticker_.NftId, selectedPattern_.NftId);
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    if (net == nullptr) return;
    C2G::SetNftImageToProfileReq req;
    req.stickerNftId = selectedSticker_.NftId;
    req.patternNftId = selectedPattern_.NftId;
    const engine::Ref<DunmothProfileSelectPopup> self(this);
    // Only a successful reply closes the popup; an error is logged and leaves the picks in place
    // for another try. The Ref covers a reply that arrives after the popup is gone.
    NetworkManagerExtensions::SendWithBlocking<C2G::SetNftImageToProfileRes>(*net, req, [self](const C2G::SetNftImageToProfileRes& res) {
        if (res.errorCode != MsgErrorCode::Success) {
            rk::Log::Error("Changing Dunmoth Profile Setting has been failed due to: {}", static_cast<std::int32_t>(res.errorCode));
            return;
        }
        if (self) self->Close();
    });
}

// ---- prefab -------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

engine::Button& TextButton(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size, Color color,
                           const std::string& key) {
    GameObject& go = Box(parent, name, at, size);
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Label", {0, 0}, 22, size).SetText(Strings::Get(key));
    return button;
}

// The component sits on the parent, while the spinner box is a sibling of the target. Sharing a
// parent, they coincide when given the same anchored position.
LoadingIndicator& Spinner(GameObject& parent, const std::string& name, GameObject& target) {
    auto& indicator = parent.AddComponent<LoadingIndicator>();
    GameObject& spin = Box(parent, name, target.GetComponent<engine::RectTransform>()->AnchoredPosition(), {64, 64});
    Fill(spin, Color{1, 1, 1, 0.6f}).SetRaycastTarget(false);
    indicator.indicator = RefOf(spin);
    indicator.TargetObject = RefOf(target);
    return indicator;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {900, 600});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<DunmothProfileSelectPopup>();
    Label(panel, "Title", {0, 260}, 30, {600, 44}).SetText(Strings::Get("DunmothProfile_Title"));
    popup.StickerTab = RefOf(TextButton(panel, "StickerTab", {-110, 200}, {200, 50}, Color::FromBytes(44, 92, 160), "DunmothProfile_Sticker"));
    popup.PatternTab = RefOf(TextButton(panel, "PatternTab", {110, 200}, {200, 50}, Color::FromBytes(44, 92, 160), "DunmothProfile_Pattern"));
    // The name decides which field receives the overlay, so the literal in the comparison has to
    // match the one in the list. The overlay ignores raycasts to keep the tab below clickable.
    for (auto [tab, name] : {std::pair{popup.StickerTab.Get(), "StickerTabOff"}, {popup.PatternTab.Get(), "PatternTabOff"}}) {
        GameObject& off = Box(tab->GetGameObject(), name, {0, 0}, {200, 50});
        Fill(off, Color{0, 0, 0, 0.45f}).SetRaycastTarget(false);
        (std::string(name) == "StickerTabOff" ? popup.StickerTabOff : popup.PatternTabOff) = RefOf(off);
    }
    // The preview: the pattern under the sticker.
    GameObject& preview = Box(panel, "Preview", {-300, 0}, {220, 220});
    Fill(preview, Color::FromBytes(22, 32, 50)).SetRaycastTarget(false);
    GameObject& previewPictures = Box(preview, "Pictures", {0, 0}, {200, 200});
    popup.PatternPreview = RefOf(Picture(previewPictures, "PatternPreview", {0, 0}, {200, 200}));
    // At 160 against the pattern's 200, the sticker leaves a 20 wide border of the pattern visible
    // on each side.
    popup.StickerPreview = RefOf(Picture(previewPictures, "StickerPreview", {0, 0}, {160, 160}));
    popup.PreviewLoadingIndicator = RefOf(Spinner(preview, "PreviewSpinner", previewPictures));
    GameObject& list = Box(panel, "List", {140, 0}, {560, 340});
    Fill(list, Color::FromBytes(22, 32, 50)).SetRaycastTarget(false);
    GameObject& cells = Box(list, "IconListGroup", {0, 0}, {540, 320});
    auto& grid = cells.AddComponent<engine::GridLayoutGroup>();
    // Four cells fit across the 540 width: 4 * 110 + 3 * 10 = 470, while a fifth would need 590.
    grid.cellSize = {110, 110};
    grid.spacing = {10, 10};
    auto& group = cells.AddComponent<engine::ToggleGroup>();
    popup.IconListGroup = RefOf(group);
    popup.ListLoadingIndicator = RefOf(Spinner(list, "ListSpinner", cells));
    // Shares its place with SelectButton, which works because UpdateApplyButton shows one and
    // hides the other.
    popup.ApplyButton = RefOf(TextButton(panel, "ApplyButton", {140, -230}, {220, 60}, Color::FromBytes(70, 90, 110), "DunmothProfile_Applied"));
    popup.SelectButton = RefOf(TextButton(panel, "SelectButton", {140, -230}, {220, 60}, Color::FromBytes(242, 178, 40), "DunmothProfile_Select"));
    popup.CancelButton = RefOf(TextButton(panel, "CancelButton", {-300, -230}, {200, 60}, Color::FromBytes(90, 100, 120), "Common_Cancel"));
}

}  // namespace

// RefreshContent needs a prefab at StickerButton::ResourcePath, so the cells are registered along
// with the popup.
void RegisterDunmothProfileSelectPopup() {
    RegisterCollectionCells();
    engine::RegisterPrefab(DunmothProfileSelectPopup::ResourcePath, BuildPopup);
}
