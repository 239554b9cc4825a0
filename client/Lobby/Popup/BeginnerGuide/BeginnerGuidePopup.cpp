/*
 * Fills a row of unit cells from the guide table and decides what the reward button does. Opening
 * the popup runs SetData, which first needs the once-reward row; without it nothing is filled and
 * the popup closes a frame later. Each filled cell reports whether its unit is owned, and the
 * counts give isClear. A press on the reward button then sends the claim when isClear is true and
 * opens a preview otherwise. A successful reply stores the new reward bits, starts the receiving
 * sequence and closes the popup.
 */
#include "client/Lobby/Popup/BeginnerGuide/BeginnerGuidePopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyPopupInterfaces.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/MatchModeButton.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/EventStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/records/RecordAccess.h"
#include "tables/ItemTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

}  // namespace

// ---- BeginnerGuideUnitCell ---------------------------------------------------------------------------

void BeginnerGuideUnitCell::OnCloned(const engine::CloneMap& map) {
    // The copied references still name the template's parts, so each one is exchanged for the
    // matching part of the clone.
    Thumbnail = map.Remap(Thumbnail);
    GrayScale = map.Remap(GrayScale);
    CompleteMark = map.Remap(CompleteMark);
    TrophyText = map.Remap(TrophyText);
}

// Keeps a copy of the row and the leave callback for OnClick, then sets up whichever parts are
// present. The popup counts the returned value towards isClear, so it has to be right even when a
// picture is missing.
bool BeginnerGuideUnitCell::SetData(const BeginnerGuideTableRow& row, std::function<void()> onLeave) {
    data = row;
    callback = std::move(onLeave);
    if (engine::Image* thumb = Thumbnail.Get())
        if (auto* button = thumb->GetGameObject().GetComponent<engine::Button>())
            DravoUIExtensions::SetListener(button->onClick, [this] { OnClick(); });
    SessionData* s = Session();
    // The id is looked up among the pilots and then the robots; the row's UnitType is not
    // consulted. Without a session the unit counts as not owned.
    isOwned = s != nullptr && ((s->Pilot && s->Pilot->Exists(row.UnitId)) || (s->Robot && s->Robot->Exists(row.UnitId)));
    if (engine::Image* thumb = Thumbnail.Get()) {
        std::shared_ptr<engine::Sprite> sprite;
        // The lookup can throw std::out_of_range for an unknown unit. Catching it here limits the
        // damage to one picture: the ownership marks and the remaining cells are still set.
        try {
            const std::int32_t skinId = Utilities::Unit::GetSkinId(row.UnitId);
            const SkinTableRow* skin = Tables::Skin() ? (*Tables::Skin())[skinId] : nullptr;
            if (skin != nullptr && AtlasManager::Instance() != nullptr)
                sprite = AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(skin->Thumbnail));
        } catch (const std::out_of_range& e) {
            rk::Log::Warning("[BeginnerGuideUnitCell.SetData] unit {}: {}", row.UnitId, e.what());
        }
        // Set even when nothing was found, so that a refilled cell does not keep the picture of an
        // earlier unit.
        thumb->SetSprite(sprite);
    }
    // An owned unit gets factor 0 with the effect off, an unowned one factor 1 with it on.
    if (engine::UIEffect* grey = GrayScale.Get()) {
        grey->SetEnabled(!isOwned);
        grey->SetGrayscaleFactor(isOwned ? 0.0f : 1.0f);
    }
    if (engine::GameObject* mark = CompleteMark.Get()) mark->SetActive(isOwned);
    // Rows of type 1 write their number here, for example Notoriety 250 as "250". For other types
    // the label keeps the text it had.
    if (row.Type == 1)
        if (engine::Text* t = TrophyText.Get()) t->SetText(std::to_string(row.Notoriety));
    return isOwned;
}

void BeginnerGuideUnitCell::OnClick() {
    if (isOwned) return;
    if (data.Type == 2) {
        // The callback closes the guide before the page is requested, so the popup is not left
        // open above it.
        if (callback) callback();
        auto view = std::make_shared<EventScreenData>();
        view->attendanceShortCut = true;
        OpenPageTypeA(LobbyScreenPaths::Event, view);
    } else if (data.Type == 1) {
        if (callback) callback();
        auto view = std::make_shared<TrophyScreenData>();
        // The row's own number travels with the view data: a cell with Notoriety 100 opens the
        // page with shortCutTrophy 100.
        view->shortCutTrophy = data.Notoriety;
        OpenPageTypeA(LobbyScreenPaths::Trophy, view);
    }
}

// ---- BeginnerGuidePopup ------------------------------------------------------------------------------

void BeginnerGuidePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    TrophyTotalText = map.Remap(TrophyTotalText);
    CouponCopyButton = map.Remap(CouponCopyButton);
    // Remapped in place, so the list keeps its length and order; SetData pairs row 0 with cell 0
    // and so on.
    for (auto& c : BeginnerGuideUnitCells) c = map.Remap(c);
    RewardActiveObject = map.Remap(RewardActiveObject);
    RewardButton = map.Remap(RewardButton);
}

void BeginnerGuidePopup::OnCreate() {
    PopupBase::OnCreate();
    if (engine::Button* copy = CouponCopyButton.Get())
        DravoUIExtensions::SetListener(copy->onClick, [] {
            // CouponCode is a changeable static and is read at press time, so a value set after
            // start-up is the one copied.
            engine::Engine::Current().GetDevice().SetClipboard(CouponCode);
            if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("BeginnerGuide_Get_02_ToastMsg"), 2);
        });
    if (engine::Button* reward = RewardButton.Get()) DravoUIExtensions::SetListener(reward->onClick, [this] { OnClickReward(); });
}

void BeginnerGuidePopup::OnOpen() {
    PopupBase::OnOpen();
    SetData();
}

void BeginnerGuidePopup::SetData() {
    // SetData may run again on a later opening; clearing first prevents a claim with a row that
    // the table no longer has.
    rewardData.reset();
    if (const auto& table = Tables::OnceReward())
        for (const OnceRewardTableRow& row : table->Rows())
            if (std::string_view(row.OnceRewardEnum) == "BeginnerGuide") {
                // The first matching row wins; later rows with the same enum text are not looked
                // at.
                rewardData = row;
                break;
            }
    if (!rewardData) {
        rk::Log::Warning("[BeginnerGuidePopup.SetData] no \"BeginnerGuide\" once-reward row; the popup closes");
        // Opening is still under way (the manager records the popup after this): close next frame.
        StartRoutine(CloseNextFrame(), "close");
        return;
    }
    SessionData* s = Session();
    // Shows 0 when there is no session or no trophy data.
    if (engine::Text* t = TrophyTotalText.Get()) t->SetText(std::to_string(s != nullptr && s->Trophy ? s->Trophy->TotalTrophy() : 0));
    std::size_t rows = 0, owned = 0;
    if (const auto& table = Tables::BeginnerGuide()) {
        const engine::Ref<BeginnerGuidePopup> self(this);
        for (const BeginnerGuideTableRow& row : table->Rows()) {
            if (rows >= BeginnerGuideUnitCells.size()) {
                // More rows than the template has cells: the row cannot be shown, nor owned here.
                rk::Log::Warning("[BeginnerGuidePopup.SetData] no cell for row {} (unit {})", rows, row.UnitId);
                // The row still counts, which keeps the reward locked. With five rows, four cells
                // and four owned units, owned is 4 and rows is 5, so isClear is false.
                ++rows;
                continue;
            }
            if (BeginnerGuideUnitCell* cell = BeginnerGuideUnitCells[rows].Get())
                owned += cell->SetData(row, [self] {
                    if (self) self->Close();
                }) ? 1 : 0;
            // Also counted when the cell reference is empty, so a row that could not be checked
            // never passes as owned.
            ++rows;
        }
    }
    // With no table or no rows both counts are 0, which makes isClear true.
    isClear = owned == rows;
    if (engine::GameObject* active = RewardActiveObject.Get()) active->SetActive(isClear);
}

engine::Routine BeginnerGuidePopup::CloseNextFrame() {
    co_await engine::NextFrame{};
    Close();
}

void BeginnerGuidePopup::OnClickReward() {
    // rewardData is set only after SetData found its row, and both branches below read from it.
    if (!rewardData) return;
    if (isClear) {
        NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
        if (net == nullptr) return;
        C2G::OnceRewardReq req;
        req.rewardMasterID = rewardData->ID;
        // The reply arrives later, when the popup may already be gone, so the handler holds a
        // reference it can test instead of a bare this.
        const engine::Ref<BeginnerGuidePopup> self(this);
        NetworkManagerExtensions::SendWithBlocking<C2G::OnceRewardRes>(*net, req, [self](const C2G::OnceRewardRes& res) {
            if (self) self->OnOnceRewardRes(res);
        });
        return;
    }
    // Not every unit is owned yet, so nothing is sent: the reward's item row is looked up and its
    // display entry is shown.
    const ItemTableRow* item = Tables::Item() ? (*Tables::Item())[rewardData->ItemID] : nullptr;
    if (item == nullptr) {
        rk::Log::Warning("[BeginnerGuidePopup] no Item row {} to preview", rewardData->ItemID);
        return;
    }
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> shown;
    try {
        // An unknown display reference throws; shown then stays null and the press ends after the
        // log line, with the guide still open.
        shown = Utilities::Item::ItemUIDisplayData::Get(item->DisplayRefID, rewardData->Amount);
    } catch (const std::out_of_range& e) {
        rk::Log::Warning("[BeginnerGuidePopup] the reward preview of item {}: {}", rewardData->ItemID, e.what());
    }
    if (shown == nullptr) return;
    // The preview is opened by path and used through its interface, so this code does not depend
    // on the concrete popup class. A popup without that interface is not filled.
    if (auto* preview = dynamic_cast<IRewardItemPopup*>(LobbyPages::OpenPopup(RewardItemPopupPath))) preview->SetData(shown->Id);
}

void BeginnerGuidePopup::OnOnceRewardRes(const C2G::OnceRewardRes& res) {
    // A refused claim changes no session data and leaves the popup open, so the player can press
    // again.
    if (res.errorCode != MsgErrorCode{}) {
        rk::Log::Error("Error : {}", static_cast<std::int32_t>(res.errorCode));
        return;
    }
    SessionData* s = Session();
    // The server's value replaces the stored bits as a whole; it is not merged with the old ones.
    if (s != nullptr && s->Event) s->Event->OnceRewardBit = res.onceRewardBit;
    // Works from the reply's deltas, with an absent list read as an empty one, and is started
    // before this popup closes.
    SessionData::ItemStructure::PlayRewardReceivingSequence(rk::proto::OrDefault(res.finalDeltas));
    Close();
}

// ---- prefab -------------------------------------------------------------------------------------------

void RegisterBeginnerGuidePopup() {
    using namespace engine::uibuild;
    engine::RegisterPrefab(BeginnerGuidePopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({933, 573});
        Fill(root, engine::Color::FromBytes(28, 40, 60));
        auto& popup = root.AddComponent<BeginnerGuidePopup>();
        Label(root, "Title", {0, 247}, 36, {800, 60}).SetText(Strings::Get("BeginnerGuide_Title"));
        popup.TrophyTotalText = engine::Ref<engine::Text>(&Label(root, "TrophyTotalText", {-347, 247}, 27, {173, 53}));
        engine::GameObject& cells = Box(root, "Cells", {0, 53}, {867, 213});
        auto& row = cells.AddComponent<engine::HorizontalLayoutGroup>();
        row.spacing = 20;
        row.childAlignment = engine::TextAnchor::MiddleCenter;
        row.childForceExpandWidth = false;
        row.childForceExpandHeight = false;
        // Four cells is the limit that SetData checks against. They take 4 x 173 + 3 x 20 = 752
        // units of the 867 wide row, so a fifth of the same size (945) would not fit.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& go = Box(cells, "BeginnerGuideUnitCell" + std::to_string(i), {0, 0}, {173, 200});
            // Forced expansion is off in the row, so the width is given here as a preferred width.
            go.AddComponent<engine::LayoutElement>().preferredWidth = 173;
            auto& cell = go.AddComponent<BeginnerGuideUnitCell>();
            engine::GameObject& thumb = Box(go, "Thumbnail", {0, 20}, {147, 147});
            auto& image = thumb.AddComponent<engine::Image>();
            auto& button = thumb.AddComponent<engine::Button>();
            button.targetGraphic = engine::Ref<engine::Graphic>(&image);
            cell.Thumbnail = engine::Ref<engine::Image>(&image);
            // The effect sits on the same object as the image, so the grey tint applies to the
            // thumbnail and not to the mark or the text.
            cell.GrayScale = engine::Ref<engine::UIEffect>(&thumb.AddComponent<engine::UIEffect>());
            engine::GameObject& mark = Box(go, "CompleteMark", {53, 73}, {40, 40});
            // The mark lies over the thumbnail's upper right corner. With raycasts off, a press
            // there still reaches the thumbnail's button.
            Fill(mark, engine::Color::FromBytes(90, 200, 110)).SetRaycastTarget(false);
            cell.CompleteMark = engine::Ref<engine::GameObject>(&mark);
            cell.TrophyText = engine::Ref<engine::Text>(&Label(go, "TrophyText", {0, -80}, 21, {160, 33}));
            popup.BeginnerGuideUnitCells.emplace_back(&cell);
        }
        engine::GameObject& reward = Box(root, "RewardButton", {200, -173}, {280, 93});
        auto& rewardFill = Fill(reward, engine::Color::FromBytes(242, 178, 40));
        auto& rewardButton = reward.AddComponent<engine::Button>();
        rewardButton.targetGraphic = engine::Ref<engine::Graphic>(&rewardFill);
        Label(reward, "Label", {0, 0}, 25, {280, 93}).SetText(Strings::Get("BeginnerGuide_Reward"));
        popup.RewardButton = engine::Ref<engine::Button>(&rewardButton);
        engine::GameObject& active = Box(reward, "RewardActiveObject", {120, 33}, {27, 27});
        // The badge lies inside the reward button, so it lets presses through as well.
        Fill(active, engine::Color::FromBytes(230, 60, 60)).SetRaycastTarget(false);
        popup.RewardActiveObject = engine::Ref<engine::GameObject>(&active);
        engine::GameObject& copy = Box(root, "CouponCopyButton", {-200, -173}, {280, 93});
        auto& copyFill = Fill(copy, engine::Color::FromBytes(80, 100, 140));
        auto& copyButton = copy.AddComponent<engine::Button>();
        copyButton.targetGraphic = engine::Ref<engine::Graphic>(&copyFill);
        // The label takes the code when the prefab is built, whereas the copy button reads it at
        // each press.
        Label(copy, "Label", {0, 0}, 23, {280, 93}).SetText(BeginnerGuidePopup::CouponCode);
        popup.CouponCopyButton = engine::Ref<engine::Button>(&copyButton);
        engine::GameObject& close = Box(root, "CloseButton", {440, 260}, {53, 53});
        auto& closeFill = Fill(close, engine::Color::FromBytes(200, 70, 70));
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&closeFill);
        Label(close, "X", {0, 0}, 29, {53, 53}).SetText("X");
        close.AddComponent<BackButtonOverrideHandler>();
        popup.CloseButton = engine::Ref<engine::Button>(&closeButton);
    });
}
