/*
 * Builds the cell lists of three poster panels, previews the tapped item and sends the equip
 * request. Enabling a panel sets up the poster from the selected pilot. Badges and frames then
 * list their table rows at once, while patterns wait for the account's image event. The list code
 * hands Bind a select and an equip callback: selecting changes only the panel and its poster,
 * while equipping sends a request whose reply handler writes the account model and moves the
 * equipped mark. That model, reached through Items(), is the state the panels share, so cells and
 * buttons compare themselves with it.
 */
#include "client/Lobby/Screen/Collection/CollectionPosterPanels.h"

#include "client/Libraries/Utilities/ImageProcessor.h"
#include "client/System/Prefs.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "protocol/C2G/CollectibleImage.h"
#include "protocol/C2G/Profile.h"
#include "tables/Tables.h"

namespace {

// Null when there is no session or the session has no item model, so callers must check. The
// session keeps ownership; reply handlers call this again instead of holding the pointer while a
// request is under way.
SessionData::ItemStructure* Items() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Item.get() : nullptr;
}

// Falls back to 0 without a session or pilot model. The id goes to TryGet in ShowAccountPoster,
// which copes with an id that has no entry.
std::int32_t SelectedPilotId() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr && session->Pilot ? session->Pilot->SelectedID : 0;
}

// An absent url becomes an empty string, the same value the pattern panel uses for its no-pattern
// cell.
std::string UrlOf(const C2G::PNftImageRaw& image) { return image.imageUrl ? std::string(*image.imageUrl) : std::string(); }
std::string IdOf(const C2G::PNftImageRaw& image) { return image.nftId ? std::string(*image.nftId) : std::string(); }

}  // namespace

// Setup runs only when the pilot has an entry. Otherwise the poster keeps the data it already had,
// but it is still activated and its nameplate hidden.
void ShowAccountPoster(::Poster* poster, std::int32_t pilotId) {
    if (poster == nullptr) return;
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session != nullptr && session->Pilot)
        if (const PilotData* entry = session->Pilot->TryGet(pilotId)) poster->Setup(*entry);
    poster->GetGameObject().SetActive(true);
    poster->SetDisplayNameplate(false);
}

// ---- cells --------------------------------------------------------------------------------------

void PosterBadgeButton::SetData(const BadgeTableRow& row) {
    // The new mark is read here, once, while the cell is being filled. Clearing the stored notices
    // afterwards therefore does not change a cell already built.
    SetRowData(row, 0, false, AtlasManager::eAtlasTypes::UI_UnitFrame, row.SmallIcon.view(), row.Name.view(),
               SessionData::ItemStructure::HasNewBadge(row.Id));
}

void PosterBadgeButton::UpdateState() {
    SessionData::ItemStructure* items = Items();
    // Without an item model the cell reads as locked and not equipped, so the null check has to
    // come first in both conditions.
    SetLocked(items == nullptr || !items->HasBadge(data.Id));
    SetEquiped(items != nullptr && data.Id == items->SelectedBadgeIndex);
}

void PosterFrameButton::SetData(const FrameTableRow& row) {
    // Unlike badges, frames pass their grade and take the picture from Thumbnail instead of
    // SmallIcon.
    SetRowData(row, row.Grade, true, AtlasManager::eAtlasTypes::UI_UnitFrame, row.Thumbnail.view(), row.Name.view(),
               SessionData::ItemStructure::HasNewFrame(row.Id));
}

void PosterFrameButton::UpdateState() {
    SessionData::ItemStructure* items = Items();
    SetLocked(items == nullptr || !items->HasFrame(data.Id));
    SetEquiped(items != nullptr && data.Id == items->SelectedFrameIndex);
}

// The url is the cell's whole identity: UpdateState, selection and equipping all compare it. It is
// stored before UpdateState runs, because that reads data to decide the equipped mark.
void PosterFramePatternButton::SetData(const std::string& url) {
    data = url;
    DravoUIExtensions::SetListener(onValueChanged, [this](bool on) { OnValueChanged(on); });
    UpdateState();
    if (url.empty()) {
        // The no-pattern cell has nothing to download and shows Deselect straight away, so that
        // sprite must be assigned before SetData is called.
        if (engine::Image* thumb = Thumbnail.Get()) thumb->SetSprite(Deselect);
    } else if (Thumbnail) {
        StartRoutine(LoadTexture(url, Thumbnail));
    }
}

void PosterFramePatternButton::UpdateState() {
    SessionData::ItemStructure* items = Items();
    SetEquiped(items != nullptr && data == items->SelectedFramePatterUrl);
}

// Both parameters are taken by value because the coroutine goes on after SetData has returned; a
// reference to the caller's string could dangle across the co_await.
engine::Routine PosterFramePatternButton::LoadTexture(std::string url, engine::Ref<engine::Image> image) {
    std::shared_ptr<engine::Texture2D> texture;
    // The callback writes to a local of this coroutine, which stays alive in its frame during the
    // await. If no texture is delivered, the pointer stays null and the branch below ends the
    // routine with the picture unchanged.
    co_await ImageProcessor::DownloadAndResizeTexture(url, PatternWidth, PatternHeight,
                                                      [&](std::shared_ptr<engine::Texture2D> t) { texture = std::move(t); });
    if (!texture) {
        rk::Log::Error("텍스처 다운로드 실패");
        co_return;
    }
    // The image is looked up again after the wait, since it may have gone away during the
    // download.
    if (engine::Image* target = image.Get()) target->SetSprite(ImageProcessor::GetDynamicSpriteFromTexture(url, texture));
}

// ---- badges -------------------------------------------------------------------------------------

void Collection_Badge::OnCloned(const engine::CloneMap& map) {
    // The base class remaps its own references first, then this panel remaps the ones it adds. A
    // new Ref field that points into the prefab needs a line here too, or it will not follow the
    // clone's objects.
    CollectionTab::OnCloned(map);
    BadgeEquipButton = map.Remap(BadgeEquipButton);
    BadgeGroup = map.Remap(BadgeGroup);
    ShinyPosterBadge = map.Remap(ShinyPosterBadge);
    ShinyPosterBG = map.Remap(ShinyPosterBG);
    ShinyPosterThumbnail = map.Remap(ShinyPosterThumbnail);
    Poster = map.Remap(Poster);
}

// The poster is set up before the list, so a badge preview made later changes only badgeId on top
// of the pilot's data.
void Collection_Badge::OnEnable() {
    PosterUpdate(SelectedPilotId());
    SetPosterBadgePanel();
    if (::Poster* poster = Poster.Get()) {
        poster->GetGameObject().SetActive(true);
        poster->SetDisplayNameplate(false);
    }
    // After the list: the cells show the marks stored when the panel opened, once.
    if (SessionData::ItemStructure* items = Items()) Prefs::RemoveNewNotice(NewNoticeType::Badge, items->Badges);
}

void Collection_Badge::PosterUpdate(std::int32_t pilotId) { ShowAccountPoster(Poster.Get(), pilotId); }

// Rebuilds the list from scratch: callbacks first, then Reset, then one cell per listed row. With
// no item model or table it stops after Reset, leaving no new cells.
void Collection_Badge::SetPosterBadgePanel() {
    Bind(
        BadgeEquipButton.Get(), [this](PosterBadgeButton& cell) { SelectBadge(cell.Data().Id); },
        [this](PosterBadgeButton& cell) { EquipBadge(cell.Data().Id); });
    Reset();
    SessionData::ItemStructure* items = Items();
    const auto& table = Tables::Badge();
    if (items == nullptr || !table) return;
    selectedBadgeId_ = items->SelectedBadgeIndex;
    for (const BadgeTableRow& row : table->Rows()) {
        // Both conditions must hold: an owned badge whose ReleaseState is 1 gets no cell, and
        // neither does a released badge the account lacks.
        if (row.ReleaseState != 2 || !items->HasBadge(row.Id)) continue;
        AddCell(PosterBadgeButton::ResourcePath, BadgeGroup.Get(), row);
    }
    // Copied to a local so that the predicate captures a plain value and does not depend on the
    // model pointer.
    const std::int32_t equipped = items->SelectedBadgeIndex;
    SelectEquipped([equipped](const PosterBadgeButton& c) { return c.Data().Id == equipped; });
}

// A preview only: the poster's data changes but SelectedBadgeIndex does not. An id without a table
// row, or a missing table, clears the name text.
void Collection_Badge::SelectBadge(std::int32_t badgeId) {
    selectedBadgeId_ = badgeId;
    const auto& table = Tables::Badge();
    const BadgeTableRow* row = table ? (*table)[badgeId] : nullptr;
    if (engine::Text* text = SelectedNameText.Get()) text->SetText(row != nullptr ? Strings::Get(std::string(row->Name.view())) : "");
    UpdateEquipButtonArea();
    if (::Poster* poster = Poster.Get()) {
        poster->Data.badgeId = badgeId;
        poster->RefreshAppearance();
    }
}

void Collection_Badge::UpdateEquipButtonArea() {
    SessionData::ItemStructure* items = Items();
    // For a badge that is not owned the buttons stay as they were. The same test guards the model
    // access below.
    if (items == nullptr || !items->HasBadge(selectedBadgeId_)) return;
    engine::GameObject* equip = BadgeEquipButton ? &BadgeEquipButton->GetGameObject() : nullptr;
    // With badge 7 equipped, selecting 7 shows EquipedButton; selecting an owned badge 9 shows the
    // equip button.
    ActivateButtonObject(selectedBadgeId_ == items->SelectedBadgeIndex ? EquipedButton.Get() : equip);
}

// Shows whichever of the two buttons matches the argument and hides the other; null matches
// neither and hides both.
void Collection_Badge::ActivateButtonObject(engine::GameObject* button) {
    if (BadgeEquipButton) BadgeEquipButton->GetGameObject().SetActive(&BadgeEquipButton->GetGameObject() == button);
    if (engine::GameObject* equiped = EquipedButton.Get()) equiped->SetActive(equiped == button);
}

// Nothing changes locally when the request is sent. The model, marks, shine effects and buttons
// change together in the reply handler, which holds the panel by Ref and the id by value because
// it runs after this method has returned.
void Collection_Badge::EquipBadge(std::int32_t badgeId) {
    C2G::SelectBadgeReq req;
    req.badgeMasterID = badgeId;
    const engine::Ref<Collection_Badge> self(this);
    SendEquip<C2G::SelectBadgeRes>(req, "Failed to select badge request. ({0})", [self, badgeId] {
        SessionData::ItemStructure* items = Items();
        if (items == nullptr) return;
        // The old id must be read before it is overwritten, as it is the only way to find the cell
        // that loses its mark. Going from 3 to 8, previous is 3, the model becomes 8, and the
        // predicates match cells 3 and 8.
        const std::int32_t previous = items->SelectedBadgeIndex;
        items->SelectedBadgeIndex = badgeId;
        self->MarkEquipped([previous](const PosterBadgeButton& c) { return c.Data().Id == previous; },
                           [badgeId](const PosterBadgeButton& c) { return c.Data().Id == badgeId; });
        PlayShines({self->ShinyPosterBadge.Get(), self->ShinyPosterBG.Get(), self->ShinyPosterThumbnail.Get()});
        self->ActivateButtonObject(self->EquipedButton.Get());
    });
}

// ---- frames -------------------------------------------------------------------------------------

void Collection_PosterFrame::OnCloned(const engine::CloneMap& map) {
    CollectionTab::OnCloned(map);
    FrameEquipButton = map.Remap(FrameEquipButton);
    FrameGroup = map.Remap(FrameGroup);
    ShinyPosterFrame = map.Remap(ShinyPosterFrame);
    ShinyPosterBG = map.Remap(ShinyPosterBG);
    ShinyPosterThumbnail = map.Remap(ShinyPosterThumbnail);
    Poster = map.Remap(Poster);
}

void Collection_PosterFrame::OnEnable() {
    PosterUpdate(SelectedPilotId());
    SetPosterFramePanel();
    if (::Poster* poster = Poster.Get()) {
        poster->GetGameObject().SetActive(true);
        poster->SetDisplayNameplate(false);
    }
    // Must follow SetPosterFramePanel, because SetData asks HasNewFrame while the cells are built;
    // clearing first would lose the new marks.
    if (SessionData::ItemStructure* items = Items()) Prefs::RemoveNewNotice(NewNoticeType::Frame, items->Frames);
}

void Collection_PosterFrame::PosterUpdate(std::int32_t pilotId) { ShowAccountPoster(Poster.Get(), pilotId); }

void Collection_PosterFrame::SetPosterFramePanel() {
    Bind(
        FrameEquipButton.Get(), [this](PosterFrameButton& cell) { SelectFrame(cell.Data().Id); },
        [this](PosterFrameButton& cell) { EquipFrame(cell.Data().Id); });
    Reset();
    SessionData::ItemStructure* items = Items();
    const auto& table = Tables::Frame();
    if (items == nullptr || !table) return;
    selectedFrameId_ = items->SelectedFrameIndex;
    // Ownership is not tested here, so frames the account lacks get cells too, and UpdateState
    // locks them.
    for (const FrameTableRow& row : table->Rows())
        if (row.ReleaseState == 2) AddCell(PosterFrameButton::ResourcePath, FrameGroup.Get(), row);
    const std::int32_t equipped = items->SelectedFrameIndex;
    SelectEquipped([equipped](const PosterFrameButton& c) { return c.Data().Id == equipped; });
}

// Frames that are not owned can be previewed as well; UpdateEquipButtonArea then decides what the
// button area offers.
void Collection_PosterFrame::SelectFrame(std::int32_t frameId) {
    selectedFrameId_ = frameId;
    const auto& table = Tables::Frame();
    const FrameTableRow* row = table ? (*table)[frameId] : nullptr;
    if (engine::Text* text = SelectedNameText.Get()) text->SetText(row != nullptr ? Strings::Get(std::string(row->Name.view())) : "");
    UpdateEquipButtonArea();
    if (::Poster* poster = Poster.Get()) {
        poster->Data.frameId = frameId;
        poster->RefreshAppearance();
    }
}

// Handles the unowned case that the badge panel skips: it passes on the ownership and equipped
// flags with the row's GetMessage, or an empty text when the id has no row.
void Collection_PosterFrame::UpdateEquipButtonArea() {
    SessionData::ItemStructure* items = Items();
    const auto& table = Tables::Frame();
    const FrameTableRow* row = table ? (*table)[selectedFrameId_] : nullptr;
    // The equipped test below dereferences items only when owned is true, and owned implies a
    // non-null model.
    const bool owned = items != nullptr && items->HasFrame(selectedFrameId_);
    UpdateEquipArea(FrameEquipButton ? &FrameEquipButton->GetGameObject() : nullptr, owned,
                    owned && selectedFrameId_ == items->SelectedFrameIndex, row != nullptr ? row->GetMessage.view() : std::string_view());
}

void Collection_PosterFrame::ActivateButtonObject(engine::GameObject* button) {
    ShowOnly(FrameEquipButton ? &FrameEquipButton->GetGameObject() : nullptr, button);
}

void Collection_PosterFrame::EquipFrame(std::int32_t frameId) {
    C2G::SelectFrameReq req;
    req.frameMasterID = frameId;
    const engine::Ref<Collection_PosterFrame> self(this);
    SendEquip<C2G::SelectFrameRes>(req, "Failed to select frame request. ({0})", [self, frameId] {
        SessionData::ItemStructure* items = Items();
        if (items == nullptr) return;
        // Same order as for badges: keep the old id, store the new one, then move the mark between
        // the two cells.
        const std::int32_t previous = items->SelectedFrameIndex;
        items->SelectedFrameIndex = frameId;
        self->MarkEquipped([previous](const PosterFrameButton& c) { return c.Data().Id == previous; },
                           [frameId](const PosterFrameButton& c) { return c.Data().Id == frameId; });
        PlayShines({self->ShinyPosterFrame.Get(), self->ShinyPosterBG.Get(), self->ShinyPosterThumbnail.Get()});
        self->ActivateButtonObject(self->EquipedButton.Get());
    });
}

// ---- frame patterns -----------------------------------------------------------------------------

void Collection_PosterFramePattern::OnCloned(const engine::CloneMap& map) {
    CollectionTab::OnCloned(map);
    FramePatternEquipButton = map.Remap(FramePatternEquipButton);
    FramePatternGroup = map.Remap(FramePatternGroup);
    ShinyPosterFrame = map.Remap(ShinyPosterFrame);
    ShinyPosterBG = map.Remap(ShinyPosterBG);
    ShinyPosterThumbnail = map.Remap(ShinyPosterThumbnail);
    Poster = map.Remap(Poster);
}

void Collection_PosterFramePattern::OnEnable() {
    PosterUpdate(SelectedPilotId());
    // Drops any link from an earlier enable before making a new one, so one event cannot rebuild
    // the list twice.
    imagesLink_.Unsubscribe();
    if (SessionData::ItemStructure* items = Items()) {
        const engine::Ref<Collection_PosterFramePattern> self(this);
        // Subscribed before the request below goes out, so the handler is in place when the images
        // arrive. OnEnable does not build the list itself; the handler does, after checking that
        // the panel still exists.
        imagesLink_ = items->OnGetNftImages.SubscribeLinked([self] {
            if (self) self->SetPosterFramePanel();
        });
    }
    if (NetworkManager::Exists()) NetworkManager::Instance()->SendForget(C2G::GetNftImageRawCollectionsReq{});
    if (::Poster* poster = Poster.Get()) {
        poster->GetGameObject().SetActive(true);
        poster->SetDisplayNameplate(false);
    }
}

// A disabled panel stops rebuilding its list on image events; the next OnEnable subscribes again
// and requests the images anew.
void Collection_PosterFramePattern::OnDisable() { imagesLink_.Unsubscribe(); }
void Collection_PosterFramePattern::OnDestroy() { imagesLink_.Unsubscribe(); }

void Collection_PosterFramePattern::PosterUpdate(std::int32_t pilotId) { ShowAccountPoster(Poster.Get(), pilotId); }

void Collection_PosterFramePattern::SetPosterFramePanel() {
    Bind(
        FramePatternEquipButton.Get(), [this](PosterFramePatternButton& cell) { SelectFramePattern(cell.Data()); },
        [this](PosterFramePatternButton& cell) { EquipFramePattern(cell.Data()); });
    Reset();
    SessionData::ItemStructure* items = Items();
    if (items == nullptr) return;
    selectedFramePatternUrl_ = items->SelectedFramePatterUrl;
    // Adds one cell for a url. An empty url makes the no-pattern cell.
    auto add = [this](const std::string& url) {
        auto* cell = InstancePool::Fetch<PosterFramePatternButton>(PosterFramePatternButton::ResourcePath, InstancePool::Category::Outgame,
                                                                   FramePatternGroup.Get());
        if (cell == nullptr) {
            rk::Log::Error("[Collection_PosterFramePattern.SetPosterFramePanel] no cell prefab at {}", PosterFramePatternButton::ResourcePath);
            return;
        }
        cell->Initialize();
        // Has to precede SetData, which reads Deselect at once when the url is empty.
        if (DeselectSprite) cell->Deselect = DeselectSprite;
        cell->SetData(url);
        // Starts the cell switched off without firing the listener that SetData has just
        // installed, so building the list does not count as a tap.
        cell->SetIsOnWithoutNotify(false);
        itemButtonList.emplace_back(cell);
        if (RadioButtonGroup* group = RadioButtonGroupRef.Get()) group->RegisterToggle(*cell);
    };
    // The no-pattern cell comes first and exists even when the account has no pattern images. Two
    // pattern images and one image of another type give three cells: no pattern, then the two
    // patterns.
    add(std::string());
    for (const C2G::PNftImageRaw& image : items->NftImages)
        if (image.imageType == NftImageProfileType::Pattern) add(UrlOf(image));
    const std::string equipped = selectedFramePatternUrl_;
    SelectEquipped([equipped](const PosterFramePatternButton& c) { return c.Data() == equipped; });
}

void Collection_PosterFramePattern::SelectFramePattern(const std::string& patternUrl) {
    selectedFramePatternUrl_ = patternUrl;
    UpdateEquipButtonArea();
    if (::Poster* poster = Poster.Get()) {
        poster->Data.framePatternUrl = patternUrl;
        poster->RefreshAppearance();
    }
}

// Compares urls only, with no ownership test, since the cells come from the account's own images.
// When no pattern is equipped, both urls are empty and the no-pattern cell counts as equipped.
void Collection_PosterFramePattern::UpdateEquipButtonArea() {
    SessionData::ItemStructure* items = Items();
    const bool equipped = items != nullptr && selectedFramePatternUrl_ == items->SelectedFramePatterUrl;
    ActivateButtonObject(equipped ? EquipedButton.Get() : (FramePatternEquipButton ? &FramePatternEquipButton->GetGameObject() : nullptr));
}

void Collection_PosterFramePattern::ActivateButtonObject(engine::GameObject* button) {
    ShowOnly(FramePatternEquipButton ? &FramePatternEquipButton->GetGameObject() : nullptr, button);
}

// The panel works with urls but the request carries an image id, so the url is translated first.
// An empty url sends an empty id and skips the search.
void Collection_PosterFramePattern::EquipFramePattern(const std::string& patternUrl) {
    SessionData::ItemStructure* items = Items();
    if (items == nullptr) return;
    C2G::SetPatternFrameReq req;
    req.patternNftId = std::string();
    if (!patternUrl.empty()) {
        const C2G::PNftImageRaw* found = nullptr;
        // The first pattern image with this url wins. The type test keeps an image of another kind
        // with the same url from being chosen.
        for (const C2G::PNftImageRaw& image : items->NftImages)
            if (image.imageType == NftImageProfileType::Pattern && UrlOf(image) == patternUrl) {
                found = &image;
                break;
            }
        // The image list may have changed since the cells were built. In that case nothing is sent
        // and the equipped pattern stays as it is.
        if (found == nullptr) {
            rk::Log::Warning("Unable to find NFT Image with corresponding URL: {}", patternUrl);
            return;
        }
        req.patternNftId = IdOf(*found);
    }
    const engine::Ref<Collection_PosterFramePattern> self(this);
    // The url is captured by copy: the argument comes from a cell's data, and the list may be
    // rebuilt before the reply arrives. The model is fetched afresh inside for the same reason.
    SendEquip<C2G::SetPatternFrameRes>(req, "Failed to select frame request. ({0})", [self, patternUrl] {
        SessionData::ItemStructure* model = Items();
        if (model == nullptr) return;
        const std::string previous = model->SelectedFramePatterUrl;
        model->SelectedFramePatterUrl = patternUrl;
        self->MarkEquipped([previous](const PosterFramePatternButton& c) { return c.Data() == previous; },
                           [patternUrl](const PosterFramePatternButton& c) { return c.Data() == patternUrl; });
        PlayShines({self->ShinyPosterFrame.Get(), self->ShinyPosterBG.Get(), self->ShinyPosterThumbnail.Get()});
        self->ActivateButtonObject(self->EquipedButton.Get());
    });
}
