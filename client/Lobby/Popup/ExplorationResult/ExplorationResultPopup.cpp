/*
 * Shows how a finished exploration ended and lets the player collect its reward; a smaller element
 * shows one reward of a reward group. Both prefabs are built in code: the builders create the
 * widgets and store references to them, and registration ties each builder to its resource path.
 * For the popup, cloning then redirects those references to the clone's own widgets, after which
 * Setup fills them from the slot record and the exploration table. The collect button hands the
 * slot index to the session's exploration data, which sends the request.
 */
#include "client/Lobby/Popup/ExplorationResult/ExplorationResultPopup.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/ExplorationTables.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"

// ---- ExplorationResultPopup ---------------------------------------------------------------------

void ExplorationResultPopup::OnCloned(const engine::CloneMap& map) {
    // The references set by BuildPopup point into the prefab; without the remap a clone would
    // write its texts into the prefab's widgets. Fail, Success and Great are shared sprites rather
    // than objects of the hierarchy, so they need none.
    PopupBase::OnCloned(map);
    TitleText = map.Remap(TitleText);
    DescriptionText = map.Remap(DescriptionText);
    GetRewardButton = map.Remap(GetRewardButton);
    Resultimage = map.Remap(Resultimage);
    ItemReward = map.Remap(ItemReward);
}

// Starts from the failure texts, picture and reward and replaces them as a set when the slot
// reports better, so the four parts can't come from different outcomes. With success set and great
// unset, for example, RewardSuccess and RewardSuccessAmount reach the reward cell.
void ExplorationResultPopup::Setup(const C2G::PExplorationSlot& slotData) {
    const auto& table = Tables::Exploration();
    const ExplorationTableRow* row = table ? table->GetById(slotData.explorationMasterID) : nullptr;
    if (row == nullptr) {
        rk::Log::Warning("[ExplorationResultPopup.Setup] no exploration row {}", slotData.explorationMasterID);
        Close();
        return;
    }
    const char* title = "Exploration_Result_Fail";
    const char* desc = "Exploration_Result_FailDesc";
    std::shared_ptr<engine::Sprite> picture = Fail;
    std::int32_t item = row->RewardFail, amount = row->RewardFailAmount;
    // Both flags are required here, so this test must come before the plain success one. A great
    // flag without success matches neither branch and stays a failure.
    if (slotData.isSuccess && slotData.isGreatSuccess) {
        title = "Exploration_Result_GreatSuccess";
        desc = "Exploration_Result_GreatSuccessDesc";
        picture = Great;
        item = row->RewardGreat;
        amount = row->RewardGreatAmount;
    } else if (slotData.isSuccess) {
        title = "Exploration_Result_Success";
        desc = "Exploration_Result_SuccessDesc";
        picture = Success;
        item = row->RewardSuccess;
        amount = row->RewardSuccessAmount;
    }
    if (engine::Text* t = TitleText.Get()) t->SetText(Strings::Get(title));
    if (engine::Text* t = DescriptionText.Get()) t->SetText(Strings::Get(desc));
    if (engine::Image* i = Resultimage.Get()) i->SetSprite(picture);
    // The leading :: is needed because the member ItemReward hides the class of the same name
    // inside this class.
    if (::ItemReward* reward = ItemReward.Get()) reward->SetData(item, amount);
    if (engine::Button* b = GetRewardButton.Get()) {
        // Copied out because the listener runs long after the slotData reference has gone.
        const std::int32_t index = slotData.slotIndex;
        DravoUIExtensions::SetListener(b->onClick, [self = engine::Ref<ExplorationResultPopup>(this), index] {
            SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
            // The request goes out before the popup closes. Without a session no request is made,
            // but the popup still closes.
            if (session != nullptr && session->Exploration) session->Exploration->CompleteExploration(index);
            // Looked up again through the reference, since the call above may have run code that
            // destroyed the popup.
            if (ExplorationResultPopup* p = self.Get()) p->Close();
        });
    }
}

// ---- ExplorationRewardElement -------------------------------------------------------------------

namespace {

// Kinds that are recognised by name rather than by quantity; a kind not listed here shows its
// amount.
bool ShowsName(RewardType type) {
    switch (type) {
        case RewardType::Frame:
        case RewardType::Emoticon:
        case RewardType::ProfileIcon:
        case RewardType::KillMarker:
        case RewardType::Item:
        case RewardType::Badge: return true;
        default: return false;
    }
}

}  // namespace

// Fills only the first cell, from the first row of the group; further rows and cells are not
// looked at.
void ExplorationRewardElement::Setup(std::int32_t rewardGroupID, std::int32_t amount) {
    if (Rewards.empty()) return;
    const Reward& cell = Rewards.front();
    const auto& groups = Tables::RewardGroup();
    const rk::tables::RowGroup<RewardGroupTableRow>* rows = groups ? groups->GetByID(rewardGroupID) : nullptr;
    // The empty check protects the [0] accesses below.
    if (rows == nullptr || rows->empty()) {
        rk::Log::Warning("[ExplorationRewardElement.Setup] reward group {} has no rows", rewardGroupID);
        if (engine::GameObject* p = cell.Parent.Get()) p->SetActive(false);
        return;
    }
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> d;
    // The lookup may throw for an item it can't describe. The exception is logged and d stays
    // null, which leads to the same hidden cell as a missing picture.
    try {
        d = Utilities::Item::ItemUIDisplayData::Get((*rows)[0]->SubType, 1);
    } catch (const std::exception& e) {
        rk::Log::Error("[ExplorationRewardElement.Setup] item {} cannot be shown: {}", (*rows)[0]->SubType, e.what());
    }
    const auto picture = d ? GetThumbnail(d->RewardType, d->ThumbnailPath) : nullptr;
    // Sets the state both ways, so a cell hidden by an earlier Setup comes back when the next
    // reward has a picture.
    if (engine::GameObject* p = cell.Parent.Get()) p->SetActive(picture != nullptr);
    if (picture == nullptr) return;
    if (engine::Image* thumb = cell.Thumbnail.Get()) thumb->SetSprite(picture);
    // An amount of 300 reads "300" for an unnamed kind, while a Frame reads its translated name
    // and the amount is not shown. d can't be null here, because picture would then be null too.
    if (engine::Text* text = cell.DescriptionText.Get())
        text->SetText(ShowsName(d->RewardType) ? Strings::Get(d->Name) : std::to_string(amount));
}

// ---- prefabs -------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;
using engine::Color;

// Gives null when there is no atlas manager, so callers must accept a missing sprite.
std::shared_ptr<engine::Sprite> OutgameSprite(const char* name) {
    AtlasManager* atlas = AtlasManager::Instance();
    return atlas != nullptr ? atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Outgame, name, false) : nullptr;
}

void BuildPopup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({620, 460});
    Fill(root, Color::FromBytes(30, 42, 62));
    auto& popup = root.AddComponent<ExplorationResultPopup>();
    popup.TitleText = RefOf(Label(root, "TitleText", {0, 190}, 32, {580, 48}));
    auto& picture = Picture(root, "Resultimage", {0, 90}, {140, 140});
    picture.SetPreserveAspect(true);
    popup.Resultimage = RefOf(picture);
    popup.DescriptionText = RefOf(Label(root, "DescriptionText", {0, -10}, 20, {560, 50}));
    popup.ItemReward = RefOf(BuildItemReward(root, "ItemReward", {0, -100}, 96));
    engine::GameObject& go = Box(root, "GetRewardButton", {0, -190}, {240, 60});
    auto& fill = Fill(go, Color::FromBytes(242, 178, 40));
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Label", {0, 0}, 22, {240, 60}).SetText(Strings::Get("Exploration_Result_GetReward"));
    popup.GetRewardButton = RefOf(button);
    // The three outcome pictures are looked up while the prefab is being built; Setup later only
    // picks one of them.
    popup.Fail = OutgameSprite("exploration_result_fail");
    popup.Success = OutgameSprite("exploration_result_success");
    popup.Great = OutgameSprite("exploration_result_great");
}

// Builds exactly one cell, the one Setup fills.
void BuildRewardElement(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({200, 90});
    auto& element = root.AddComponent<ExplorationRewardElement>();
    engine::GameObject& cell = Box(root, "Reward1", {0, 0}, {200, 90});
    Fill(cell, Color::FromBytes(50, 64, 96)).SetRaycastTarget(false);
    auto& thumb = Picture(cell, "Thumbnail", {-60, 0}, {64, 64});
    thumb.SetPreserveAspect(true);
    auto& text = Label(cell, "DescriptionText", {35, 0}, 18, {120, 60}, engine::Text::Anchor::MiddleLeft);
    // The order is parent, thumbnail, text. Setup hides the whole cell through the first of them.
    element.Rewards.push_back({RefOf(cell), RefOf(thumb), RefOf(text)});
}

}  // namespace

// Must run before either resource path is requested, as the paths are what the builders are found
// by.
void RegisterExplorationResultPopup() {
    engine::RegisterPrefab(ExplorationResultPopup::ResourcePath, BuildPopup);
    engine::RegisterPrefab(ExplorationRewardElement::ResourcePath, BuildRewardElement);
}
