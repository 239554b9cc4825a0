#pragma once
// The mode list: one entry per GameMode row (sorted by Order, rows without a name left out),
// each locked or open by the row's unlock string, with an info button; choosing an open entry
// sets the match manager's mode and returns to the lobby, the custom-room entry opens the
// friendly room popup. Main thread only.
//
// Unlock strings: conditions separated by ',', each "label/kind/arg[/arg]". Neighbouring
// conditions with the same label form a group that must hold whole; groups are alternatives and
// the first that holds unlocks; a reached "Lock" locks. Kinds: Lock, Total_Notoriety (total
// trophies >= arg), Play_Count (plays of all pilots >= arg), Unit_Level (pilot arg has level >=
// arg2); other kinds hold. A non-numeric argument, or Unit_Level of a pilot without an entry,
// does not hold and is logged once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/OutgameCore/UIController.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ScrollView.h"
#include "tables/MatchTables.h"

class MatchModeSelectButton : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/MatchModeSelectButton";
    static constexpr std::string_view PermanentLock = "1/Lock";

    engine::Ref<engine::Button> InfoButton, ModeButton;
    engine::Ref<engine::Text> ModeName;
    engine::Ref<engine::Image> ModeIcon, ModeThumbnail;
    engine::Ref<engine::GameObject> SelectObjects, DimmedObject, LockGroup;
    engine::Ref<engine::Image> LockIcon;
    engine::Ref<engine::Text> UnlockCondition;
    engine::Ref<engine::GameObject> RankGameButtonGroup;
    engine::Ref<engine::Button> RankGameScreenButton;
    engine::Ref<engine::Image> RankGameTierImage;
    engine::Ref<engine::GameObject> RankGameRemainTimeGroup;
    engine::Ref<engine::Text> RankGameRemainTimeText;
    engine::Ref<engine::GameObject> RankGameSeasonOffGroup;
    engine::Ref<engine::Text> RankGameSeasonOffRemainTimeText;

    void Setup(const GameModeTableRow& row);
    static bool CheckUnlock(std::string_view unlockCondition);
    // Shows the rank widgets; true when the season is off.
    bool SetRankGameMode(const GameModeTableRow& row);
    void OnTeamUpdated(bool hasTeam);
    void OnClickMode();

    std::int32_t ModeId() const { return modeRow_.ID; }
    bool IsModeUnlock() const { return isModeUnlock; }
    PopupBase* FriendlyMatchPopup() const { return friendlyMatchPopup.Get(); }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<PopupBase> friendlyMatchPopup;
    GameModeTableRow modeRow_;
    bool isModeUnlock = false;
};

class MatchModeSelectScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/MatchModeSelectScreen";
    struct Data : ScreenBase::Data {};

    engine::Ref<engine::ScrollRect> ScrollRect;
    engine::Ref<engine::GameObject> ListViewContent;

    void OnDataUpdated(std::shared_ptr<ScreenBase::Data> data) override;
    void ScreenSetup();
    void ClearList();
    const std::vector<engine::Ref<MatchModeSelectButton>>& Entries() const { return matchModeInfoList; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnTeamUpdated(bool hasTeam);

    std::vector<engine::Ref<MatchModeSelectButton>> matchModeInfoList;
    rk::Event<>::Link joinedLink_, leftLink_;
};

// Registers the screen's and the entry's prefabs and the screen at its path.
void RegisterMatchModeSelectScreen();
