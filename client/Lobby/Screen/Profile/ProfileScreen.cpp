/*
 * Fills and redraws one profile card, either from the session's own records or from a
 * FriendPlayerInfoDetail. OnDataUpdated picks the Setup overload; both set isMe first, rebuild
 * pilots, and then derive the sums, the top three, the poster and the tier from that list and the
 * account data. OnEnable ties match state, team changes and two server answers to small redraw
 * methods, and OnDisable undoes that. The click handlers from OnStart read isMe at the moment of
 * the click, so one screen can serve both views. Widgets are held as Refs and checked before use,
 * so a missing one skips its step.
 */
#include "client/Lobby/Screen/Profile/ProfileScreen.h"

#include <algorithm>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Libraries/Utilities/ImageProcessor.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/SocialPages.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Sprites.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/User/BasicStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "protocol/C2G/CollectibleImage.h"
#include "protocol/C2G/Profile.h"
#include "protocol/records/RecordAccess.h"
#include "tables/UnitTables.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace {

using session_access::Session;
// A null protocol string becomes an empty one. ChangeDunmothProfile depends on this: an absent
// sticker or pattern URL reaches it as empty and counts there as "no picture".
std::string Str(const rk::proto::String& s) { return s ? std::string(*s) : std::string(); }

// Gives null when there is no atlas manager. Callers hand the result straight to SetSprite, so
// they need no check of their own.
std::shared_ptr<engine::Sprite> ProfileAtlas(const std::string& name) {
    AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    return atlas != nullptr ? atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Profile, name) : nullptr;
}

// Gives null without an atlas, a skin table or a matching row; only the missing row is logged.
// UpdateTopRakmoorsIcon sets the null as well, so an icon does not keep the picture of the pilot
// it showed before.
std::shared_ptr<engine::Sprite> SkinThumbnail(std::int32_t skinId) {
    AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    const auto& skins = Tables::Skin();
    if (atlas == nullptr || !skins) return nullptr;
    const SkinTableRow* row = skins->GetById(skinId);
    if (row == nullptr) {
        rk::Log::Warning("[ProfileScreen.UpdateTopRakmoorsIcon] no Skin row {}", skinId);
        return nullptr;
    }
    return atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(row->Thumbnail));
}

void PlayIconSound() {
    if (!SoundManager::Exists()) return;
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    // Asks for the clip before loading it, so a missing sound file means silence and the profile
    // change itself goes on.
    if (eng == nullptr || !eng->GetResources().Has("Audios/Common/sfx_btn_02.ogg")) return;
    if (auto clip = eng->GetResources().Load<engine::AudioClip>("Audios/Common/sfx_btn_02.ogg"))
        SoundManager::Instance()->PlayEffect(clip, 1, MixerType::Sfx2D);
}

// Switches the whole GameObject, not just the Image component, so anything placed under the
// picture appears and disappears with it.
void ShowImage(engine::Image* image, bool on) {
    if (image != nullptr) image->GetGameObject().SetActive(on);
}

}  // namespace

SimplePilotData ToSimplePilotData(const PilotData& pilot) {
    SimplePilotData d;
    d.Id = pilot.Id;
    d.PlayCount = pilot.PlayCount;
    d.Trophy = pilot.Trophy;
    d.SkinId = pilot.SelectedSkinId;
    d.BestTrophy = pilot.HighestTrophy;
    d.KillCount = pilot.KillCount;
    d.WinCount = pilot.WinCount;
    return d;
}

// Either sub-record may be absent. OrDefault then supplies a default one, so a pilot without a
// play log still gets an entry, with the counts taken from the log at their default values.
SimplePilotData ToSimplePilotData(const PilotFullInfo& info) {
    SimplePilotData d;
    const auto& base = rk::proto::OrDefault(info.pilotBaseInfo);
    const auto& log = rk::proto::OrDefault(info.pilotPlayLogInfo);
    d.Id = base.PilotMasterID;
    d.PlayCount = log.GamePlayCount;
    d.Trophy = base.Trophy;
    d.SkinId = base.SkinMasterID;
    d.BestTrophy = log.TrophyCount;
    d.KillCount = log.KillCount;
    d.WinCount = log.WinningCount;
    return d;
}

// After cloning, the copied Refs still point at the template's widgets; Remap turns each into its
// counterpart in the clone. A widget Ref added to the class needs an entry here too, or the clone
// would go on changing the template's object.
void ProfileScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    for (auto* r : {&ProfileSetupButton, &ProfileIconSelectButton, &DunmothProfileSetupButton, &UserNameButton, &UserIdButton,
                    &TrophyCountButton, &TotalBattleCountButton, &FirstPlaceCountButton, &AllRakmoorButton})
        *r = map.Remap(*r);
    for (auto* r : {&ProfileIcon, &PatternIcon, &StickerIcon, &ProfileSettingIcon, &UserNameIcon, &UserIdIcon, &FirstRakmoorIcon,
                    &SecondRakmoorIcon, &ThirdRakmoorIcon, &RankTierIcon})
        *r = map.Remap(*r);
    for (auto* r : {&UserNameText, &UserIdText, &TrophyCount, &TotalBattleCount, &FirstPlaceText}) *r = map.Remap(*r);
    for (auto* r : {&TrophyCountGuideBubble, &TotalBattleCountGuideBubble, &FirstPlaceCountGuideBubble}) *r = map.Remap(*r);
    ProfileSetupToastPopup = map.Remap(ProfileSetupToastPopup);
    poster = map.Remap(poster);
    DunmothConnectButton = map.Remap(DunmothConnectButton);
}

void ProfileScreen::OnEnable() {
    // The callbacks hold a Ref instead of `this` and test it on each call, so an event that
    // arrives after the screen is destroyed does nothing.
    const engine::Ref<ProfileScreen> self(this);
    if (MatchManager* match = MatchManager::Instance())
        stateLink_ = match->OnStateChanged.SubscribeLinked([self](MatchManager::StateType state) {
            if (ProfileScreen* s = self.Get()) s->UpdateButtonIcon(state);
        });
    // The team link is taken only if the session already has its team data when the screen is
    // enabled; otherwise team changes do not redraw the marks until the next enable.
    if (SessionData* session = Session(); session != nullptr && session->Team)
        teamLink_ = session->Team->OnTeamUpdated.SubscribeLinked([self] {
            if (ProfileScreen* s = self.Get()) s->OnTeamUpdated();
        });
    if (NetworkManager* net = NetworkManager::Instance()) {
        net->Subscribe<C2G::SelectProfileIconRes>(this, &ProfileScreen::OnSelectProfileIconRes);
        net->Subscribe<C2G::SetNftImageToProfileRes>(this, &ProfileScreen::OnSelectDunmothProfileRes);
        // Remembers that both handlers were registered, so OnDisable removes them only after a
        // successful registration.
        netSubscribed_ = true;
    }
}

void ProfileScreen::OnDisable() {
    stateLink_.Unsubscribe();
    teamLink_.Unsubscribe();
    // Exists is asked before Instance because the screen may be disabled while the managers are
    // being torn down. The flag is cleared below in either case, so the next OnEnable starts
    // fresh.
    if (netSubscribed_ && NetworkManager::Exists())
        if (NetworkManager* net = NetworkManager::Instance()) {
            net->Unsubscribe<C2G::SelectProfileIconRes>(this, &ProfileScreen::OnSelectProfileIconRes);
            net->Unsubscribe<C2G::SetNftImageToProfileRes>(this, &ProfileScreen::OnSelectDunmothProfileRes);
        }
    netSubscribed_ = false;
}

void ProfileScreen::OnStart() {
    const engine::Ref<ProfileScreen> self(this);
    // Both helpers skip a null button, so a layout that lacks one of them still gets the remaining
    // handlers.
    const auto add = [](engine::Button* b, std::function<void()> f) {
        if (b != nullptr) b->onClick.Subscribe(std::move(f));
    };
    const auto set = [](engine::Button* b, std::function<void()> f) {
        if (b != nullptr) DravoUIExtensions::SetListener(b->onClick, std::move(f));
    };
    add(UserNameButton.Get(), [self] {
        if (ProfileScreen* s = self.Get(); s && s->isMe) s->OpenNameChange();
    });
    add(AllRakmoorButton.Get(), [] { LobbyPages::OpenPopup(SocialPopupPaths::AllRakmoor); });
    add(ProfileSetupButton.Get(), [self] {
        if (ProfileScreen* s = self.Get(); s && s->isMe)
            if (engine::GameObject* hint = s->ProfileSetupToastPopup.Get()) hint->SetActive(true);
    });
    add(UserIdButton.Get(), [self] {
        ProfileScreen* s = self.Get();
        // There is no isMe test here: another player's tag can be copied too. The copy is the text
        // as displayed, with its leading mark, so tag AB12 gives "#AB12".
        if (s == nullptr || !s->UserIdText) return;
        s->GetEngine().GetDevice().SetClipboard(s->UserIdText->GetText());
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("Profile_UI_Guide2"), 2);
    });
    set(ProfileIconSelectButton.Get(), [self] {
        ProfileScreen* s = self.Get();
        if (s == nullptr || !s->isMe) return;
        // The popup is filled through its interface. The cast also covers a popup that did not
        // open, since dynamic_cast of a null pointer gives null.
        if (auto* popup = dynamic_cast<IProfileIconSelectPopup*>(LobbyPages::OpenPopup(SocialPopupPaths::ProfileIconSelect)))
            popup->SetProfileIconSelectPopup();
    });
    set(DunmothProfileSetupButton.Get(), [self] {
        ProfileScreen* s = self.Get();
        if (s == nullptr || !s->isMe) return;
        SessionData* session = Session();
        // Choosing an outside picture needs a linked account. Without a session, basic data or a
        // DunmothId the player gets a toast and the selection popup stays closed.
        if (session == nullptr || !session->Basic || session->Basic->DunmothId.empty()) {
            if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("Dunmoth_Toast_ConnectFirst"), 2);
            return;
        }
        LobbyPages::OpenPopup(SocialPopupPaths::DunmothProfileSelect);
    });
    // Each number's button opens its own bubble and passes its own GameObject to SetBubble. The
    // null test has to come first, because GetGameObject is called on the button right after it.
    // The lambda takes `set` by copy; that is cheap, as `set` captures nothing.
    const auto bubble = [set](engine::Button* b, engine::Ref<GuideBubble> target) {
        if (b == nullptr) return;
        const engine::Ref<engine::GameObject> at(&b->GetGameObject());
        set(b, [target, at] {
            if (GuideBubble* g = target.Get()) g->SetBubble(at.Get());
        });
    };
    bubble(TrophyCountButton.Get(), TrophyCountGuideBubble);
    bubble(TotalBattleCountButton.Get(), TotalBattleCountGuideBubble);
    bubble(FirstPlaceCountButton.Get(), FirstPlaceCountGuideBubble);
}

void ProfileScreen::OpenNameChange() { LobbyPages::OpenPopup(SocialPopupPaths::UsernameChange); }

void ProfileScreen::OnDataUpdated(std::shared_ptr<ScreenBase::Data> data) {
    ScreenBase::OnDataUpdated(data);
    // Null data, data of another type and data without playerInfo all end in the parameterless
    // Setup, which shows the own account.
    auto typed = std::dynamic_pointer_cast<Data>(data);
    if (typed && typed->playerInfo)
        Setup(*typed->playerInfo);
    else
        Setup();
}

void ProfileScreen::Setup(const FriendPlayerInfoDetail& info) {
    // Must come before UpdateButtonIcon, which reads isMe to decide whether the edit marks show;
    // the handlers from OnStart also refuse their edit actions while it is false.
    isMe = false;
    // The leading :: names the type. Inside the class the plain name means the member of the same
    // name.
    if (::DunmothConnectButton* b = DunmothConnectButton.Get()) b->GetGameObject().SetActive(false);
    MatchManager* match = MatchManager::Instance();
    const MatchManager::StateType state = match != nullptr ? match->State() : MatchManager::StateType::None;
    UpdateButtonIcon(state);
    if (engine::Button* b = ProfileSetupButton.Get()) b->SetInteractable(false);
    if (engine::Button* b = UserNameButton.Get()) {
        b->SetInteractable(false);
        if (auto* blocking = b->GetGameObject().GetComponent<MatchBlockingButton>()) {
            const engine::Ref<engine::Button> name(b);
            blocking->OnAfterChangedMatchState = [name](MatchManager::StateType s) {
                if (engine::Button* n = name.Get()) n->SetInteractable(s == MatchManager::StateType::None);
            };
        }
    }
    pilots.clear();
    // The repeated field may be absent and may hold null entries; the first gives an empty list,
    // the second are skipped.
    for (const auto& p : rk::proto::OrDefault(info.PilotFullInfos))
        if (p) pilots.push_back(ToSimplePilotData(*p));
    if (engine::Image* icon = ProfileIcon.Get()) icon->SetSprite(Sprites::ProfileIcon(info.ProfileIconMasterID));
    ChangeDunmothProfile(Str(info.StickerUrl), Str(info.PatternUrl));
    if (engine::Text* t = UserNameText.Get()) t->SetText(Str(info.PlayerName));
    if (engine::Text* t = UserIdText.Get()) t->SetText("#" + Str(info.PlayerTag));
    trophyCount = info.TrophyCount;
    if (engine::Text* t = TrophyCount.Get()) t->SetText(std::to_string(trophyCount));
    // Summed in 64 bits, so adding up the counts of many pilots has room to spare. The first-place
    // number below is not summed but taken from the player's own total.
    std::int64_t battles = 0;
    for (const SimplePilotData& p : pilots) battles += p.PlayCount;
    if (engine::Text* t = TotalBattleCount.Get()) t->SetText(std::to_string(battles));
    if (engine::Text* t = FirstPlaceText.Get()) t->SetText(std::to_string(info.FirstCount));
    // pilots has to be complete by now. The non-null info tells the method to draw the poster from
    // this player's data and not from the session.
    UpdateTopRakmoorsIcon(pilots, &info);
    SessionData* session = Session();
    const std::int32_t season = session != nullptr && session->RankGame ? session->RankGame->RankGameSeasonInfo.seasonMasterID : 0;
    // Points count only for the season the session is in. With 1200 points from season 7, the tier
    // is drawn for 1200 while the session is in season 7, and for 0 once it is in season 8.
    // Without a session the season compares as 0.
    ShowTier(info.LastRankSeasonMasterId == season ? info.LastRankSeasonPoint : 0);
}

void ProfileScreen::Setup() {
    isMe = true;
    if (engine::Button* b = ProfileSetupButton.Get()) b->SetInteractable(true);
    if (engine::Button* b = UserNameButton.Get()) b->SetInteractable(true);
    MatchManager* match = MatchManager::Instance();
    UpdateButtonIcon(match != nullptr ? match->State() : MatchManager::StateType::None);
    SessionData* session = Session();
    pilots.clear();
    // Only pilots with more than 0 trophies enter the list, so the top three, the battle sum and
    // the win sum below all leave out the others. With no session the list stays empty and both
    // sums show 0.
    if (session != nullptr && session->Pilot)
        for (const PilotData& p : session->Pilot->Entries)
            if (p.Trophy > 0) pilots.push_back(ToSimplePilotData(p));
    if (session != nullptr && session->Item) {
        if (engine::Image* icon = ProfileIcon.Get()) icon->SetSprite(Sprites::ProfileIcon(session->Item->SelectedProfileIconID));
        ChangeDunmothProfile(session->Item->SelectedStickerUrl, session->Item->SelectedPatternUrl);
    }
    if (session != nullptr && session->Basic) {
        if (engine::Text* t = UserNameText.Get()) t->SetText(session->Basic->Name);
        if (engine::Text* t = UserIdText.Get()) t->SetText("#" + session->Basic->Tag);
    }
    // The total comes from the session's trophy record and is not added up from pilots, so the
    // filter above does not affect it.
    trophyCount = session != nullptr && session->Trophy ? session->Trophy->TotalTrophy() : 0;
    if (engine::Text* t = TrophyCount.Get()) t->SetText(std::to_string(trophyCount));
    std::int64_t battles = 0, wins = 0;
    for (const SimplePilotData& p : pilots) {
        battles += p.PlayCount;
        wins += p.WinCount;
    }
    if (engine::Text* t = TotalBattleCount.Get()) t->SetText(std::to_string(battles));
    if (engine::Text* t = FirstPlaceText.Get()) t->SetText(std::to_string(wins));
    UpdateTopRakmoorsIcon(pilots, nullptr);
    // No season comparison is needed as in the other overload: curPoint sits in the same season
    // record that supplies the season id there.
    const std::int32_t point = session != nullptr && session->RankGame ? session->RankGame->RankGameSeasonInfo.curPoint : 0;
    ShowTier(point);
}

void ProfileScreen::ShowTier(std::int32_t point) {
    // Stored before the null test, so TierPoint() reports the points even when the card has no
    // tier icon.
    tierPoint_ = point;
    engine::Image* tier = RankTierIcon.Get();
    if (tier == nullptr) return;
    // A tier lookup that throws must not break off Setup. The picture is cleared, so the tier of
    // an earlier player does not remain on the card.
    try {
        tier->SetSprite(Utilities::GetRankGameTierSprite(point));
    } catch (const std::exception& e) {
        rk::Log::Warning("[ProfileScreen.Setup] no tier picture for {} points: {}", point, e.what());
        tier->SetSprite(nullptr);
    }
}

void ProfileScreen::UpdateButtonIcon(MatchManager::StateType state) {
    // `used` starts as the match state's number and only 0 lets the rename mark show. For a team
    // member who is not the host the ready flag replaces it: not ready gives 0 and shows the mark,
    // ready gives 1 and hides it, whatever the match state is. A member missing from
    // TeamMembersInfo counts as not ready.
    std::int32_t used = static_cast<std::int32_t>(state);
    SessionData* session = Session();
    if (session != nullptr && session->Team && session->Basic && session->Team->HasTeam() && !session->Team->IsHost(session->Basic->UID)) {
        used = 0;
        for (const auto& [uid, member] : session->Team->TeamMembersInfo)
            if (uid == session->Basic->UID && member) used = member->isReady ? 1 : 0;
    }
    ShowImage(ProfileSettingIcon.Get(), isMe);
    ShowImage(UserNameIcon.Get(), isMe && used == 0);
}

void ProfileScreen::OnTeamUpdated() {
    MatchManager* match = MatchManager::Instance();
    UpdateButtonIcon(match != nullptr ? match->State() : MatchManager::StateType::None);
}

// The list is taken by value, so sorting leaves the order of `pilots` alone. The sort is stable,
// so equal trophies keep their incoming order: A 300, B 500, C 500, D 100 gives B, C, A on the
// three icons, with B on the poster.
void ProfileScreen::UpdateTopRakmoorsIcon(std::vector<SimplePilotData> list, const FriendPlayerInfoDetail* info) {
    std::stable_sort(list.begin(), list.end(), [](const SimplePilotData& a, const SimplePilotData& b) { return a.Trophy > b.Trophy; });
    engine::Image* icons[] = {FirstRakmoorIcon.Get(), SecondRakmoorIcon.Get(), ThirdRakmoorIcon.Get()};
    for (std::size_t i = 0; i < 3; ++i) {
        if (icons[i] == nullptr) continue;
        // With fewer than three pilots the spare icons are hidden; with two, i = 2 fails the test
        // and the third goes dark.
        const bool shown = i < list.size();
        icons[i]->GetGameObject().SetActive(shown);
        if (shown) icons[i]->SetSprite(SkinThumbnail(list[i].SkinId));
    }
    // front() on an empty vector is undefined, so this return has to stay ahead of it. The poster
    // is then left as it was.
    if (list.empty()) return;
    Poster* card = poster.Get();
    if (card == nullptr) return;
    const SimplePilotData& best = list.front();
    if (info != nullptr) {
        card->Setup(best.Id, best.SkinId, info->FrameMasterID, info->BadgeMasterID, Str(info->PlayerName), Str(info->PatternFrameUrl),
                    info->ProfileIconMasterID, Str(info->StickerUrl), Str(info->PatternUrl));
        return;
    }
    SessionData* session = Session();
    const std::string name = session != nullptr && session->Basic ? session->Basic->Name : std::string();
    // A borrowed pointer, used only within this call; the session keeps ownership. When it is
    // null, the poster gets 0 for the ids and empty URLs.
    const auto* item = session != nullptr ? session->Item.get() : nullptr;
    card->Setup(best.Id, best.SkinId, item != nullptr ? item->SelectedFrameIndex : 0, item != nullptr ? item->SelectedBadgeIndex : 0, name,
                item != nullptr ? item->SelectedFramePatterUrl : std::string(), item != nullptr ? item->SelectedProfileIconID : 0,
                item != nullptr ? item->SelectedStickerUrl : std::string(), item != nullptr ? item->SelectedPatternUrl : std::string());
}

// The plain icon and the sticker-pattern pair exclude each other. One URL is enough to show the
// pair, and the half without a URL gets the default picture from the atlas: a sticker URL alone
// gives the downloaded sticker over Pattern_Default.
void ProfileScreen::ChangeDunmothProfile(const std::string& stickerUrl, const std::string& patternUrl) {
    const bool sticker = !stickerUrl.empty(), pattern = !patternUrl.empty();
    ShowImage(ProfileIcon.Get(), !sticker && !pattern);
    ShowImage(StickerIcon.Get(), sticker || pattern);
    ShowImage(PatternIcon.Get(), sticker || pattern);
    if (!sticker && !pattern) return;
    if (sticker)
        LoadTexture(stickerUrl, StickerIcon);
    else if (engine::Image* i = StickerIcon.Get())
        i->SetSprite(ProfileAtlas("StickerThum/Sticker_Default"));
    if (pattern)
        LoadTexture(patternUrl, PatternIcon);
    else if (engine::Image* i = PatternIcon.Get())
        i->SetSprite(ProfileAtlas("PatternThum/Pattern_Default"));
}

// The download finishes later, so the callback captures the URL and a Ref to the image by value
// and nothing from the screen. An image that is gone by then is skipped, and a failed download
// leaves its current sprite in place.
void ProfileScreen::LoadTexture(const std::string& url, engine::Ref<engine::Image> targetImage) {
    StartRoutine(ImageProcessor::DownloadAndResizeTexture(url, StickerWidth, StickerHeight,
                                                          [url, targetImage](std::shared_ptr<engine::Texture2D> texture) {
                                                              if (!texture) {
                                                                  rk::Log::Error("텍스처 다운로드 실패");
                                                                  return;
                                                              }
                                                              if (engine::Image* image = targetImage.Get())
                                                                  image->SetSprite(ImageProcessor::GetDynamicSpriteFromTexture(url, texture));
                                                          }));
}

void ProfileScreen::ChangeProfileIcon() {
    SessionData* session = Session();
    // The icon id is read from the session, not from the server's answer, so the session must
    // already hold the new choice when this runs. Only the sprite changes; whether the icon is
    // visible stays with ChangeDunmothProfile.
    if (session == nullptr || !session->Item) return;
    if (engine::Image* icon = ProfileIcon.Get()) icon->SetSprite(Sprites::ProfileIcon(session->Item->SelectedProfileIconID));
}

void ProfileScreen::OnSelectProfileIconRes(const C2G::SelectProfileIconRes& res) {
    // A refused choice leaves picture and sound untouched.
    if (res.errorCode != MsgErrorCode::Success) return;
    ChangeProfileIcon();
    PlayIconSound();
}

void ProfileScreen::OnSelectDunmothProfileRes(const C2G::SetNftImageToProfileRes&) {
    SessionData* session = Session();
    // Both URLs go in together, since the choice between icon and pictures depends on the pair.
    if (session != nullptr && session->Item) ChangeDunmothProfile(session->Item->SelectedStickerUrl, session->Item->SelectedPatternUrl);
    PlayIconSound();
}

// Measures progress between two league rows. Take rows at 0 (league 1, grade 0), 100 (league 1,
// grade 1), 200 (league 2, grade 0) and 300 (league 2, grade 1). A pilot with 150 has reached 100
// and aims at 200, giving (100, 50). With 250 the last league is reached, so the aim is the
// largest row, 300, giving (100, 50) again. With 350, reached and target are both 300, giving (0,
// 50).
std::pair<std::int32_t, std::int32_t> ProfileScreen::GetTrophyMaxCurrent(const SimplePilotData& pilot) {
    const auto& table = Tables::TrophyLeague();
    const auto* rows = table ? table->GetByUnitId(pilot.Id) : nullptr;
    if (rows == nullptr || rows->empty()) return {0, 0};
    const TrophyLeagueTableRow* reached = nullptr;
    const TrophyLeagueTableRow* largest = nullptr;
    for (const TrophyLeagueTableRow* row : *rows) {
        // Keeps the last row that qualifies, so the rows must be in ascending trophy order for
        // this to be the highest one reached.
        if (row->Trophy <= pilot.Trophy) reached = row;
        if (largest == nullptr || row->Trophy > largest->Trophy) largest = row;
    }
    // Below every row the first one serves as the base, and the second result is then negative: 5
    // trophies against a first row of 10 gives -5.
    if (reached == nullptr) reached = (*rows)[0];
    const TrophyLeagueTableRow* target = largest;
    // Below the top league the target is the first grade 0 row above the pilot's trophies, again
    // counting on ascending rows. If there is none, the largest row stays the target.
    if (largest->League != reached->League)
        for (const TrophyLeagueTableRow* row : *rows)
            if (row->Trophy > pilot.Trophy && row->Grade == 0) {
                target = row;
                break;
            }
    return {target->Trophy - reached->Trophy, pilot.Trophy - reached->Trophy};
}
