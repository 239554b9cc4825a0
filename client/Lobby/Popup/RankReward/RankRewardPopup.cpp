/*
 * Shows the claims still due at the end of a ranked season and sends them to the server. Opening
 * the popup and the reply to a claim both lead to Setup, which reads the session's rank data
 * afresh and either fills the widgets or closes the popup. The builder at the end makes the
 * widgets and stores them in the component's references, which OnCloned later points at the copy's
 * own children. The prefab has to be registered before the popup can be opened by its resource
 * path.
 */
#include "client/Lobby/Popup/RankReward/RankRewardPopup.h"

#include <exception>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/ClientUtilities.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/RankGame.h"

namespace {
// Gives null both without a session and without rank data in it, so callers have one pointer to
// test. Exists is asked before Instance is touched.
SessionData::RankGameStructure* Rank() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->RankGame.get() : nullptr;
}
}  // namespace

void RankRewardPopup::OnCreate() {
    PopupBase::OnCreate();
    // The listeners capture a Ref instead of the raw pointer and test it at the click, because
    // they may outlive the popup.
    const engine::Ref<RankRewardPopup> self(this);
    if (engine::Button* b = TierRewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Claim(RewardSeasonRankGameType::MaxTierReward);
        });
    if (engine::Button* b = RankRewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Claim(RewardSeasonRankGameType::FinalRankTopReward);
        });
}

void RankRewardPopup::OnOpen() {
    PopupBase::OnOpen();
    Setup();
}

void RankRewardPopup::Claim(RewardSeasonRankGameType type) {
    NetworkManager* net = NetworkManager::Instance();
    SessionData::RankGameStructure* rank = Rank();
    if (net == nullptr || rank == nullptr) return;
    C2G::RewardSeasonRankGameReq req;
    // The season is read at the click, not remembered from the opening.
    req.seasonMasterID = rank->RankGameSeasonInfo.seasonMasterID;
    req.rankRewardType = type;
    const engine::Ref<RankRewardPopup> self(this);
    // The account model takes the reply first; whatever the code, the set-up shows what is due.
    NetworkManagerExtensions::SendWithBlocking<C2G::RewardSeasonRankGameRes>(*net, req, [self](const C2G::RewardSeasonRankGameRes&) {
        if (self) self->Setup();
    });
}

engine::Routine RankRewardPopup::CloseNextFrame() {
    co_await engine::NextFrame{};
    Close();
}

void RankRewardPopup::Setup() {
    SessionData::RankGameStructure* rank = Rank();
    if (rank == nullptr) return;
    // The best points of the season decide the tier, not the current ones: with tiers from 0 and
    // 500, a best of 600 shows the second tier even if the player now has 300.
    const std::int32_t best = rank->RankGameSeasonInfo.maxPoint;
    std::string tierName;
    // A failed tier lookup must not block the claims: it is logged, tierName stays empty and the
    // set-up goes on. A throw at the picture also skips the name.
    try {
        if (engine::Image* icon = TopTierIcon.Get()) icon->SetSprite(Utilities::GetRankGameTierSprite(best));
        tierName = Strings::Get(Utilities::GetRankGameTierName(best));
    } catch (const std::exception& e) {
        rk::Log::Warning("[RankRewardPopup.Setup] no tier for {} points: {}", best, e.what());
    }
    if (!rank->IsRewardTime() || !rank->HasAnyReward()) {
        // Opening runs the set-up before the popup manager holds the popup: it closes a frame later.
        if (Blocker() != nullptr)
            Close();
        else
            StartRoutine(CloseNextFrame(), "CloseNextFrame");
        return;
    }
    const bool tier = rank->HasRewardTier();
    const bool top = rank->HasRewardRank();
    if (engine::Button* b = TierRewardButton.Get()) b->GetGameObject().SetActive(tier);
    if (engine::Button* b = RankRewardButton.Get()) b->GetGameObject().SetActive(top);
    // Without a name the label keeps the text it had.
    if (engine::Text* t = TierText.Get(); t != nullptr && !tierName.empty()) t->SetText(tierName);
    if (engine::Text* t = RankText.Get()) {
        t->GetGameObject().SetActive(top);
        // The rank comes from a cached reply that may be absent; the label is then active but its
        // text is not touched. A selfRank of 12 reads "12th".
        if (top && rank->CachedRankInfo) t->SetText(Utilities::GetOrdinalRankText(rank->CachedRankInfo->selfRank));
    }
}

// Points each reference at the copy's own widget. A new widget field needs its line here, or a
// clone would go on using the widget of its source.
void RankRewardPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    TopTierIcon = map.Remap(TopTierIcon);
    TierText = map.Remap(TierText);
    RankText = map.Remap(RankText);
    TierRewardButton = map.Remap(TierRewardButton);
    RankRewardButton = map.Remap(RankRewardButton);
}

// ---- prefab: a 640 x 520 panel; title, best tier picture and name, the rank, two claims ----------

namespace {
using namespace engine::uibuild;

engine::Button& ClaimButton(engine::GameObject& parent, const std::string& name, engine::Vector2 at, const std::string& text) {
    engine::GameObject& go = Box(parent, name, at, {240, 64});
    auto& fill = Fill(go, engine::Color::FromBytes(242, 178, 40));
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Text", {0, 0}, 22, {240, 64}).SetText(text);
    return button;
}

void BuildPopup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive until the references are filled, because OnCreate reads the two
    // button references to attach the claims.
    root.SetActive(false);
    engine::GameObject& panel = Box(root, "Panel", {0, 0}, {640, 520});
    Fill(panel, engine::Color{0.1f, 0.13f, 0.2f, 0.98f});
    Label(panel, "Title", {0, 210}, 32, {600, 50}).SetText(Strings::Get("RankGame_SeasonReward_Title"));
    auto& popup = root.AddComponent<RankRewardPopup>();
    auto& icon = Picture(panel, "TopTierIcon", {0, 90}, {140, 140});
    icon.SetPreserveAspect(true);
    popup.TopTierIcon = RefOf(icon);
    popup.TierText = RefOf(Label(panel, "TierText", {0, -10}, 28, {500, 44}));
    popup.RankText = RefOf(Label(panel, "RankText", {0, -60}, 26, {500, 40}));
    // The claims are 280 apart and 240 wide, which leaves a gap of 40 between them.
    popup.TierRewardButton = RefOf(ClaimButton(panel, "TierRewardButton", {-140, -180}, Strings::Get("RankGame_GetTierReward")));
    popup.RankRewardButton = RefOf(ClaimButton(panel, "RankRewardButton", {140, -180}, Strings::Get("RankGame_GetRankReward")));
    engine::GameObject& close = Box(panel, "CloseButton", {290, 230}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, engine::Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}
}  // namespace

void RegisterRankRewardPopup() { engine::RegisterPrefab(RankRewardPopup::ResourcePath, BuildPopup); }
