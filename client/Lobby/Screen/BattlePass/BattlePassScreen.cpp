#include "client/Lobby/Screen/BattlePass/BattlePassScreen.h"

#include "client/Data/BattlePassRules.h"
#include "client/Lobby/LobbyPages.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/SessionData.h"
#include "protocol/C2G/Matchmaking.h"

bool BattlePassScreen::IsPreviousSeasonSelected() const {
    const auto data = std::dynamic_pointer_cast<Data>(ViewData());
    return data != nullptr && data->IsPreviousSeasonSelected;
}

void BattlePassScreen::ShowMissions(bool missions) {
    if (BattlePassRewardPanel* p = RewardPanel.Get()) p->GetGameObject().SetActive(!missions);
    if (BattlePassMissionPanel* p = MissionPanel.Get()) p->GetGameObject().SetActive(missions);
}

void BattlePassScreen::OnCreate() {
    const engine::Ref<BattlePassScreen> self(this);
    if (engine::Button* tab = RewardTabButton.Get())
        tab->onClick.Subscribe([self] {
            if (BattlePassScreen* s = self.Get()) s->ShowMissions(false);
        });
    if (engine::Button* tab = MissionTabButton.Get())
        tab->onClick.Subscribe([self] {
            if (BattlePassScreen* s = self.Get()) s->ShowMissions(true);
        });
    if (engine::Button* back = BackButton.Get())
        back->onClick.Subscribe([] {
            if (UIController* ui = UIController::Instance()) ui->MovePrevious();
        });
}

void BattlePassScreen::OnEnter() {
    ScreenBase::OnEnter();
    if (NetworkManager* net = NetworkManager::Instance()) {
        C2G::MoveSceneLocationReq req;
        req.locationType = LocationType::BattlePass;
        net->SendForget(req);
    }
    Refresh();
}

void BattlePassScreen::Refresh() {
    SessionData* session = SessionData::Instance();
    if (session == nullptr || !session->BattlePass) return;
    const auto& record =
        IsPreviousSeasonSelected() ? session->BattlePass->PreviousSeasonProgression : session->BattlePass->CurrentSeasonProgression;
    if (!record) return;
    const SeasonTableRow* season = SeasonProgressionExtension::GetSeasonData(*record);
    if (engine::Text* t = SeasonNameText.Get()) t->SetText(season != nullptr ? Strings::Get(season->Season_Name) : std::string());
    if (engine::Text* t = PassPointText.Get()) t->SetText(std::to_string(record->PassPoint));
    if (BattlePassRewardPanel* panel = RewardPanel.Get())
        panel->Refresh(record->SeasonIndex, season != nullptr ? season->SeasonNumber : record->SeasonMasterId, 0);
}

void BattlePassScreen::OnCloned(const engine::CloneMap& map) {
    RewardPanel = map.Remap(RewardPanel);
    MissionPanel = map.Remap(MissionPanel);
    RewardTabButton = map.Remap(RewardTabButton);
    MissionTabButton = map.Remap(MissionTabButton);
    SeasonNameText = map.Remap(SeasonNameText);
    PassPointText = map.Remap(PassPointText);
    BackButton = map.Remap(BackButton);
}
