/*
 * Shows a pilot before and after awakening and runs the mint behind the confirm button.
 * SetAwakeningPopup puts the state back to Ready and fills the pictures, cost, link text and
 * lines. OnClickAwakeningButton checks the conditions and starts MintingProcess, which sends the
 * request and then waits frame by frame on mintingProcessState. That state changes when the server
 * answers the refresh sent by OnCompleteMintSig; otherwise the wait runs out. pilotId,
 * isAlreadyPaid and completeCallback carry the set-up's values to these later steps.
 */
#include "client/Lobby/Popup/AwakeningPopup/AwakeningPopup.h"

#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/BasicStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/ConfigTable.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

// Null covers both a table that is not loaded and an id without a row, so callers need a single
// test.
const PilotTableRow* PilotRow(std::int32_t id) {
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = nullptr;
    return pilots && pilots->TryGetByUnitId(id, row) ? row : nullptr;
}

// An empty string means no linked account. A missing session or missing basic data gives the same
// answer, so callers treat those cases as unlinked.
std::string DunmothId() {
    SessionData* session = Session();
    return session != nullptr && session->Basic ? session->Basic->DunmothId : std::string();
}

// Declared ahead because Sprite calls it before its definition.
std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path);
// The picture under its name as written, else the content's file of that name.
std::shared_ptr<engine::Sprite> Sprite(const std::string& path) {
    if (auto sprite = SpriteAt(path)) return sprite;
    return SpriteAt(path + ".png");
}
// Null when the engine or the resource is missing, or when the resource exists but is of another
// kind. Each of these sends Sprite on to the name with ".png" added.
std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr || !eng->GetResources().Has(path)) return nullptr;
    try {
        return eng->GetResources().Load<engine::Sprite>(path);
    } catch (const engine::ResourceKindError&) {
        return nullptr;
    }
}

void Toast(const std::string& text) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, 2);
}

}  // namespace

// Each widget reference must be moved to the clone's copy here, or the set-up would write to the
// prefab's widgets.
void AwakeningPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    BeforeImage = map.Remap(BeforeImage);
    AfterImage = map.Remap(AfterImage);
    ScrollView = map.Remap(ScrollView);
    Content = map.Remap(Content);
    AwakeningConfirmButton = map.Remap(AwakeningConfirmButton);
    DunmothConnectButton = map.Remap(DunmothConnectButton);
    DunmothConnectText = map.Remap(DunmothConnectText);
    MintingTicketAmountText = map.Remap(MintingTicketAmountText);
    MintingTickerIcon = map.Remap(MintingTickerIcon);
}

void AwakeningPopup::OnCreate() {
    PopupBase::OnCreate();
    // For the popup object's life, open or closed.
    if (NetworkManager* net = NetworkManager::Instance()) net->Subscribe<C2G::CompleteMintSig>(this, &AwakeningPopup::OnCompleteMintSig);
    // Click handlers go through this reference and do nothing once the popup object is gone.
    const engine::Ref<AwakeningPopup> self(this);
    if (engine::Button* b = AwakeningConfirmButton.Get())
        b->onClick.Subscribe([self] {
            if (AwakeningPopup* p = self.Get()) p->OnClickAwakeningButton();
        });
    // Captures nothing, as it needs no popup state. The account is read at the click, so one
    // linked since the set-up is noticed.
    if (engine::Button* b = DunmothConnectButton.Get())
        b->onClick.Subscribe([] {
            if (DunmothId().empty())
                PilotDunmothCalls::EstablishDunmothConnection();
            else
                rk::Log::Warning("[PreDunmothAuthRequest] Already Connected");
        });
    // The linked-account manager of this build raises no connected or disconnected event, so
    // the text is refreshed at each set-up only.
}

std::int32_t AwakeningPopup::CoreType() const {
    const PilotTableRow* row = PilotRow(pilotId);
    return row != nullptr ? row->AwakeningCoreType : 0;
}

AscensionDescriptionElement* AwakeningPopup::Add() { return AddAscensionLine(Content.Get(), elements); }

// Only the lines are given back. pilotId and completeCallback stay as they are, because a
// complete-mint push may still arrive after the close and uses both.
void AwakeningPopup::OnClose() {
    PopupBase::OnClose();
    ReleaseAscensionLines(elements);
}

void AwakeningPopup::SetAwakeningPopup(std::int32_t unitId, const std::string& nftKeyId,
                                       std::function<void(const std::string&)> mintingCompleteCallback) {
    pilotId = unitId;
    mintingProcessState = MintingProcessState::Ready;
    const PilotTableRow* row = PilotRow(pilotId);
    if (row != nullptr) {
        const auto& skins = Tables::Skin();
        const SkinTableRow* skin = nullptr;
        if (skins && skins->TryGetById(row->DefaultSkinId, skin) && skin != nullptr) {
            const auto picture = Sprite("Sprites/" + std::string(skin->FullThumbnail));
            // Both images get the picture of the pilot's default skin. Without a skin row they
            // keep what they showed before.
            for (const auto& image : {BeforeImage, AfterImage})
                if (engine::Image* i = image.Get()) i->SetSprite(picture);
        }
    }
    SessionData* session = Session();
    const PilotData* entry = session != nullptr && session->Pilot ? session->Pilot->TryGet(pilotId) : nullptr;
    // A positive PreMintReqId means a pre-mint is already on record, so Cost() turns to 0. This
    // has to be set before the amount and its colour are worked out below. A pilot without an
    // entry counts as unpaid and costs 1.
    isAlreadyPaid = entry != nullptr && entry->PreMintReqId > 0;
    // The confirm button is offered only when the caller passes no collectible id.
    if (engine::Button* b = AwakeningConfirmButton.Get()) b->GetGameObject().SetActive(nftKeyId.empty());
    // Without a row there is no core type to price the mint in, so the rest of the set-up is
    // skipped.
    if (row == nullptr) {
        rk::Log::Warning("Unable to find required Awakening Core Type");
        return;
    }
    const auto core = static_cast<DunmothCurrencyType>(row->AwakeningCoreType);
    if (HeadUpDisplay* hud = HeadUpDisplay::Current()) hud->EnableDesignatedMintingTicket(row->AwakeningCoreType);
    if (engine::Image* icon = MintingTickerIcon.Get()) {
        const auto& currencies = Tables::DefDunmothCurrency();
        const DefDunmothCurrencyTableRow* def = currencies ? (*currencies)[core] : nullptr;
        if (def != nullptr && AtlasManager::Exists())
            icon->SetSprite(AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Outgame, std::string(def->SmallIcon)));
    }
    if (engine::Text* t = MintingTicketAmountText.Get()) {
        t->SetText(std::to_string(Cost()));
        // Without a session or currency data this is false, and the amount takes the unavailable
        // colour, or a fixed grey if there is no palette.
        const bool enough = session != nullptr && session->Currency && session->Currency->HasEnough(core, Cost());
        const UIColorPalette* palette = UIColorPalette::instance();
        t->SetColor(enough ? engine::Color{1, 1, 1, 1} : palette != nullptr ? palette->Text_Unavailable : engine::Color{0.6f, 0.6f, 0.6f, 1});
    }
    completeCallback = std::move(mintingCompleteCallback);
    RefreshDunmothConnectionText();
    ReleaseAscensionLines(elements);
    const auto rows = AscensionDescriptionElement::RowsOf(AscensionDescriptionElement::GroupOf(pilotId));
    // The row count is passed as the level, which no line index can exceed, so no line is grey:
    // with five rows the level is 5 and the indexes run from 0 to 4.
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (AscensionDescriptionElement* line = Add())
            line->Setup(*rows[k], static_cast<std::int32_t>(rows.size()), static_cast<std::int32_t>(k));
    // The new lines change the content's height. The layout is rebuilt now so that the scroll to
    // the top (1) below works with the new height and not the old one.
    if (engine::GameObject* content = Content.Get())
        if (engine::RectTransform* rect = content->GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (engine::ScrollRect* s = ScrollView.Get()) s->SetVerticalNormalizedPosition(1);
}

void AwakeningPopup::RefreshDunmothConnectionText() {
    const std::string id = DunmothId();
    if (engine::Text* t = DunmothConnectText.Get()) t->SetText(id.empty() ? Strings::Get("Dunmoth_Connect_Btn") : id + ")");
}

// The conditions are checked again from current data, since account, balance and level may have
// changed after the set-up. A missing account or too few cores raises a toast; the other refusals
// show none.
void AwakeningPopup::OnClickAwakeningButton() {
    SessionData* session = Session();
    const PilotData* entry = session != nullptr && session->Pilot ? session->Pilot->TryGet(pilotId) : nullptr;
    if (entry == nullptr) return;
    const PilotTableRow* row = PilotRow(pilotId);
    if (row == nullptr) {
        rk::Log::Warning("Unable to find required Awakening Core Type");
        return;
    }
    if (DunmothId().empty()) {
        Toast(Strings::Get("Dunmoth_Toast_ConnectFirst"));
        return;
    }
    const auto core = static_cast<DunmothCurrencyType>(row->AwakeningCoreType);
    // The session needs no null test here: `entry` could only be found through it.
    if (!session->Currency || !session->Currency->HasEnough(core, Cost())) {
        Toast(Strings::Get("Currency_ShortCut_Desc"));
        return;
    }
    const auto& config = Tables::Config();
    // The limit falls back to 1 without a config table. The comparison is inclusive: with a limit
    // of 10, a level 9 pilot stops here and a level 10 pilot goes on.
    const std::int32_t limit = config ? ConfigTableExtension::GetIntValue(*config, "DunmothMintPilotLevelLimit", 1) : 1;
    if (entry->Lv < limit) return;
    rk::Log::Info("PreMintReq");
    // Reset before the routine starts, because its loop counts on from this value. Left over from
    // a timed-out attempt it would be above 30, and the next wait would end at once.
    elapsedTime_ = 0;
    TransparentLoadingExtension::ProcessWithLoading(StartRoutine(MintingProcess(), "MintingProcess"));
}

// Runs until the state leaves Ready or the time is up, and returns nothing: the outcome is read
// from mintingProcessState. A time-out leaves the state at Ready and shows no message.
engine::Routine AwakeningPopup::MintingProcess() {
    minting_ = true;
    // Nothing is taken from this call directly. The loop below learns of the outcome only through
    // the state that the push's handling sets.
    if (SessionData* session = Session(); session != nullptr && session->Pilot) session->Pilot->RequestPreMint(pilotId, isAlreadyPaid, {});
    while (elapsedTime_ <= TimeOutLimit && mintingProcessState == MintingProcessState::Ready) {
        co_await engine::NextFrame{};
        // Adds up frame times, so the limit is in seconds whatever the frame rate: at a steady
        // 0.05 s per frame the wait lasts about 600 frames.
        elapsedTime_ += static_cast<float>(GetEngine().DeltaTime());
    }
    rk::Log::Info("elapsedTime: {0}, mintingProcessState: {1}", elapsedTime_, static_cast<std::int32_t>(mintingProcessState));
    minting_ = false;
}

// The push alone does not finish the mint: the state changes only when the refresh request is
// answered. With no network manager nothing is sent and the state stays as it was.
void AwakeningPopup::OnCompleteMintSig(const C2G::CompleteMintSig& sig) {
    // Copied into an owned string because the reply handler runs after `sig` may be gone. A push
    // without an id gives an empty string, which is what the callback then receives.
    const std::string nftId = sig.nftId ? std::string(*sig.nftId) : std::string();
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::ManualRefreshNFTInventoryReq req;
    req.pilotMasterId = pilotId;
    const engine::Ref<AwakeningPopup> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::ManualRefreshNFTInventoryRes>(
        *net, req, [self, nftId](const C2G::ManualRefreshNFTInventoryRes& res) {
            AwakeningPopup* p = self.Get();
            if (p == nullptr) return;  // the page is gone: nothing to call back
            if (res.errorCode != MsgErrorCode::Success) {
                // Ends the wait in MintingProcess on its next check. The popup stays open and the
                // callback is not run.
                p->mintingProcessState = MintingProcessState::Fail;
                Toast(std::string(RetryToast));
                return;
            }
            p->mintingProcessState = MintingProcessState::Success;
            rk::Log::Info("ManualRefreshNFTInventoryReq Sent");
            if (p->completeCallback) p->completeCallback(nftId);
            // The push can arrive when the popup is already closed, so it is closed only while it
            // has no result yet. The callback has run by then, with the popup's fields still in
            // place.
            if (p->Result() == std::nullopt) p->Close(PopupBase::ResultType::Discard);
        });
}

void RegisterAwakeningPopup() {
    // The ascension lines are made from their own prefab, which Add depends on.
    RegisterAscensionDescriptionElement();
    engine::RegisterPrefab(AwakeningPopup::ResourcePath, [](engine::GameObject& root) {
        using namespace engine::uibuild;
        using engine::Color;
        root.MakeRect().SetSizeDelta({1280, 720});
        // Kept inactive while the widgets are built and their references stored; it is switched on
        // as the last step.
        root.SetActive(false);
        engine::GameObject& panel = Box(root, "Panel", {0, 0}, {900, 600});
        Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
        auto& popup = root.AddComponent<AwakeningPopup>();
        Label(panel, "Title", {0, 262}, 30, {600, 46}).SetText(Strings::Get("Awakening_Title"));
        popup.BeforeImage = RefOf(Picture(panel, "BeforeImage", {-330, 100}, {160, 220}));
        Label(panel, "Arrow", {-220, 100}, 34, {60, 60}).SetText(">");
        popup.AfterImage = RefOf(Picture(panel, "AfterImage", {-110, 100}, {160, 220}));
        BuildAscensionList(panel, {230, 40}, {380, 400}, popup.ScrollView, popup.Content);
        engine::GameObject& confirm = Box(panel, "AwakeningConfirmButton", {-220, -200}, {260, 70});
        auto& confirmButton = confirm.AddComponent<engine::Button>();
        confirmButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(confirm, Color::FromBytes(150, 90, 200)));
        // Shifted right to leave room for the cost: in the 260 wide button the icon spans -120 to
        // -80 and the amount -80 to -40, measured from the centre.
        Label(confirm, "Label", {30, 0}, 24, {180, 70}).SetText(Strings::Get("Awakening_Confirm"));
        popup.MintingTickerIcon = RefOf(Picture(confirm, "MintingTickerIcon", {-100, 0}, {40, 40}));
        popup.MintingTicketAmountText = RefOf(Label(confirm, "MintingTicketAmountText", {-60, 0}, 24, {40, 40}));
        popup.AwakeningConfirmButton = RefOf(confirmButton);
        engine::GameObject& connect = Box(panel, "DunmothConnectButton", {230, -220}, {300, 56});
        auto& connectButton = connect.AddComponent<engine::Button>();
        connectButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(connect, Color::FromBytes(60, 90, 140)));
        popup.DunmothConnectText = RefOf(Label(connect, "DunmothConnectText", {0, 0}, 20, {300, 56}));
        popup.DunmothConnectButton = RefOf(connectButton);
        engine::GameObject& close = Box(panel, "CloseButton", {420, 270}, {50, 50});
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
        Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
        // CloseButton is inherited from the popup base; no click is hooked to it here.
        popup.CloseButton = RefOf(closeButton);
        root.SetActive(true);
    });
}
