/*
 * Plays the timed presentation of a found match and then hands over to the match itself. Opening
 * the popup starts an image routine and a sound routine side by side; they share no signal and
 * stay in step only through their fixed waits. The image routine shows the alert, then gives the
 * team's data to the stadium component, which reveals the posters in a routine of its own, and
 * finally calls the loading hook. Voice, music and loading go through replaceable static hooks
 * that must be set before the routines reach them. After the hand-over the popup closes itself as
 * soon as the active scene has changed.
 */
#include "client/Lobby/Popup/MatchFound/MatchFoundPopup.h"

#include <algorithm>

#include "client/Lobby/LobbyController.h"
#include "client/Lobby/LobbyPages.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "client/User/BasicStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UIBuild.h"
#include "platform/tween/EngineTweens.h"
#include "sim/enums/SimEnums.h"

namespace {

// Null when no match manager exists, so callers must test the result.
MatchManager* Match() { return MatchManager::Exists() ? MatchManager::Instance() : nullptr; }

// Turns an absent protocol string into an empty one, so the poster data needs no optional fields.
std::string Text(const rk::proto::String& s) { return s ? std::string(*s) : std::string(); }

}  // namespace

// Puts the real voice, music and loading calls into the hooks. They are static, so a replacement
// holds for each later opening until Reset runs again.
void MatchFoundPopup::Hooks::Reset() {
    PlayVoice = [](std::string_view key) { VoiceController::PlayVoiceForce(key); };
    PlayMatchFoundMusic = [] {
        if (LobbyController* lobby = LobbyController::Instance()) lobby->PlayMatchFoundBGM();
        else rk::Log::Warning("[MatchFoundPopup] no lobby controller for the match-found music");
    };
    LoadingAndStartGame = [](std::function<void()> onAfterLoading) {
        // Without a match manager nothing is loaded and onAfterLoading is dropped without being
        // called.
        if (MatchManager* match = Match()) match->LoadingAndStartGame(std::move(onAfterLoading));
    };
}

// ---- MatchFoundStadium ----------------------------------------------------------------------------

MatchFoundStadium::UnitPanelData MatchFoundStadium::UnitPanelData::From(const PlayerGameInfo& info) {
    UnitPanelData d;
    d.UserName = Text(info.name);
    d.UnitId = info.pilotMasterID;
    d.SkinId = info.pilotSkinMasterID;
    d.FrameId = info.playerFrameMasterID;
    d.BadgeId = info.badgeMasterID;
    d.FramePatternUrl = Text(info.patternFrameUrl);
    d.ProfileIconId = info.profileIconMasterID;
    d.StickerUrl = Text(info.stickerUrl);
    d.PatternUrl = Text(info.patternUrl);
    return d;
}

void MatchFoundStadium::OnCloned(const engine::CloneMap& map) {
    // The copied fields still point at the prefab's objects, and Remap exchanges them for the
    // clone's own, here and inside each poster element. A new reference field needs its own line
    // here, or the clone would work on the prefab.
    CanvasGroup = map.Remap(CanvasGroup);
    for (PosterElement& e : PosterElements) {
        e.Poster = map.Remap(e.Poster);
        e.ProfileIcon = map.Remap(e.ProfileIcon);
    }
}

void MatchFoundStadium::Initialize() {
    // Hides the posters left from an earlier showing: if three were shown before and two players
    // come now, the third must not stay visible. The names are switched off separately, and
    // ShowPoster switches them on again.
    if (engine::CanvasGroup* group = CanvasGroup.Get()) group->SetAlpha(1);
    for (PosterElement& e : PosterElements)
        if (::Poster* poster = e.Poster.Get()) {
            poster->GetGameObject().SetActive(false);
            if (engine::Text* name = poster->NameText.Get()) name->GetGameObject().SetActive(false);
        }
}

// Fills the posters while they are still hidden and then starts the timed reveal. Data and posters
// are matched by index, so the first entry gets the first poster, and an empty list just hides
// them all.
void MatchFoundStadium::ShowPosters(const std::vector<UnitPanelData>& datas) {
    Initialize();
    std::size_t count = datas.size();
    // With three posters and four players, count drops to 3 and the fourth player is left out with
    // a warning.
    if (count > PosterElements.size()) {
        rk::Log::Warning("[MatchFoundStadium.ShowPosters] {} players for {} posters; the rest are left out", count,
                         PosterElements.size());
        count = PosterElements.size();
    }
    // Reveal reads this count only after its first wait, so it has to be stored before the routine
    // starts. It counts slots, and a slot whose poster is gone is skipped later.
    posterShowCount = static_cast<std::int32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        ::Poster* poster = PosterElements[i].Poster.Get();
        if (poster == nullptr) continue;
        const UnitPanelData& d = datas[i];
        poster->Setup(d.UnitId, d.SkinId, d.FrameId, d.BadgeId, d.UserName, d.FramePatternUrl, d.ProfileIconId, d.StickerUrl,
                      d.PatternUrl);
        // Prepares each image except the background for the white flash: white is added with
        // factor 0, which changes nothing until WhiteFlash raises it. Inactive images are included
        // because the posters are still hidden at this point, and a second showing reuses the
        // effects already there.
        for (engine::Image* image : poster->GetGameObject().GetComponentsInChildren<engine::Image>(true)) {
            if (image == poster->BackgroundImage.Get()) continue;
            auto& effect = image->GetGameObject().GetOrAddComponent<engine::UIEffect>();
            effect.SetColorMode(engine::UIEffect::ColorMode::Add);
            effect.SetEffectColor(engine::Color::White());
            effect.SetColorFactor(0);
        }
    }
    // Ends an earlier reveal together with its flashes, as they all run on this component.
    // Otherwise they would go on working on the posters that were just filled anew.
    StopAllRoutines();
    StartRoutine(Reveal(), "reveal");
}

// The index is not checked: i must be below the number of poster elements, which Reveal ensures
// through posterShowCount.
void MatchFoundStadium::ShowPoster(std::size_t i) {
    ::Poster* poster = PosterElements[i].Poster.Get();
    if (poster == nullptr) return;
    poster->GetGameObject().SetActive(true);
    if (engine::Text* name = poster->NameText.Get()) name->GetGameObject().SetActive(true);
    poster->RefreshAppearance();
    if (::ProfileIcon* icon = PosterElements[i].ProfileIcon.Get()) {
        icon->SetDunmothProfileImage(poster->ProfileIconId(), poster->StickerUrl(), poster->PatternUrl());
        // An icon id without a picture shows no icon rather than a blank square.
        if (engine::Image* image = icon->Profile.Get()) image->SetEnabled(image->GetSprite() != nullptr);
    }
}

// Shows the first poster after 0.7 seconds with a flash of 0.5 seconds, and the others together
// 0.25 seconds later with a shorter flash. With one poster or none it ends before that second
// wait.
engine::Routine MatchFoundStadium::Reveal() {
    co_await engine::WaitForSeconds(0.7);
    // A poster jumps to scale 1.2 and shrinks within 0.5 seconds to 0.9, which stays its final
    // size.
    auto pop = [](::Poster& poster) {
        poster.GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
        tween::DOScale(poster.GetTransform(), 0.9f, 0.5f);
    };
    if (posterShowCount > 0) {
        ShowPoster(0);
        if (::Poster* poster = PosterElements[0].Poster.Get()) {
            pop(*poster);
            StartRoutine(WhiteFlash(poster->GetGameObject(), 0.5f), "flash0");
        }
    }
    if (posterShowCount <= 1) co_return;
    for (std::int32_t i = 1; i < posterShowCount; ++i) {
        // The other posters become active now but stay transparent during the wait, so they are
        // already set up when the alpha goes to 1. The group is added on first use and found again
        // in the second loop.
        if (::Poster* poster = PosterElements[i].Poster.Get()) poster->GetGameObject().GetOrAddComponent<engine::CanvasGroup>().SetAlpha(0);
        ShowPoster(static_cast<std::size_t>(i));
    }
    co_await engine::WaitForSeconds(0.25);
    for (std::int32_t i = 1; i < posterShowCount; ++i) {
        ::Poster* poster = PosterElements[i].Poster.Get();
        if (poster == nullptr) continue;
        poster->GetGameObject().GetOrAddComponent<engine::CanvasGroup>().SetAlpha(1);
        pop(*poster);
        // Each flash has its own routine name, with three posters "flash0", "flash1" and "flash2",
        // so they run next to each other.
        StartRoutine(WhiteFlash(poster->GetGameObject(), 0.25f), "flash" + std::to_string(i));
    }
}

engine::Routine MatchFoundStadium::WhiteFlash(engine::GameObject& poster, float duration) {
    // The poster reference is used only here, before the first wait. Afterwards the routine works
    // with checked references alone, so an image destroyed in the meantime is skipped.
    std::vector<engine::Ref<engine::UIEffect>> effects;
    for (engine::UIEffect* e : poster.GetComponentsInChildren<engine::UIEffect>(true)) effects.emplace_back(e);
    double elapsed = 0;
    while (elapsed < duration) {
        // The time is added before the factor is computed, so the last pass reaches or exceeds the
        // duration and the cap at 1 makes the factor exactly 0, leaving no white behind. Halfway,
        // at 0.25 of 0.5 seconds, the factor is half of FlashStart.
        elapsed += engine::Time::DeltaTime();
        const float factor = FlashStart * (1.0f - std::min(1.0f, static_cast<float>(elapsed / duration)));
        for (auto& e : effects)
            if (engine::UIEffect* effect = e.Get()) effect->SetColorFactor(factor);
        co_await engine::NextFrame{};
    }
}

// ---- MatchFoundPopup -------------------------------------------------------------------------------

void MatchFoundPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    MatchFoundAlert = map.Remap(MatchFoundAlert);
    MatchFoundBackground1 = map.Remap(MatchFoundBackground1);
    MatchFoundBackground2 = map.Remap(MatchFoundBackground2);
    OriginalGrimoireParent = map.Remap(OriginalGrimoireParent);
    GrimoireObject = map.Remap(GrimoireObject);
    ModelRenderer = map.Remap(ModelRenderer);
    MatchFoundStadium = map.Remap(MatchFoundStadium);
}

// Without a manager or a runtime config the answer is false, so the presentation falls back to the
// ordinary look and voice.
bool MatchFoundPopup::IsGrimoireMatch() const {
    MatchManager* match = Match();
    if (match == nullptr || !match->RuntimeConfig()) return false;
    return match->IsGrimoireMatch();
}

// Puts the state of an earlier opening back to its start, since the same popup can be opened
// again.
void MatchFoundPopup::OnOpen() {
    IsCloseAfterMatchSuccess = false;
    handedOver_ = false;
    // OnUpdate compares the active scene with this name to notice that the change to the match has
    // begun.
    openedScene_ = GetEngine().Scenes().GetActiveScene().Name();
    PopupBase::OnOpen();
    // PlayVoice stands for all three hooks: when it is set none of them is touched, so
    // replacements survive the opening.
    if (!Hooks::PlayVoice) Hooks::Reset();
    if (::MatchFoundStadium* stadium = MatchFoundStadium.Get()) stadium->GetGameObject().SetActive(false);
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        const std::string address = AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Ingame);
        // The atlas is requested early and the callback only reports a failure. It captures its
        // own copy of the address, as it may run after OnOpen has returned.
        atlases->RequestAtlas(address, [address](std::shared_ptr<engine::SpriteAtlas> atlas) {
            if (!atlas) rk::Log::Error("Atlas_Ingame 아틀라스 로딩 오류 : {}", address);
        });
    }
    // Opening again must not leave two copies of a sequence running, so both are stopped before
    // they start from the beginning.
    StopRoutine("image");
    StopRoutine("sound");
    StartRoutine(ImageSequence(), "image");
    StartRoutine(SoundSequence(), "sound");
}

void MatchFoundPopup::OnUpdate() {
    // The presentation ends with the lobby around it: once the scene change to the match has
    // begun, the popup goes (else it would stay over the match and the result screens).
    if (handedOver_ && GetEngine().Scenes().GetActiveScene().Name() != openedScene_) Close();
}

void MatchFoundPopup::OnClose() {
    handedOver_ = false;
    // The model is moved back under its home object before the renderer is released, so it is no
    // longer the renderer's child by then and the next opening finds it in place.
    if (engine::GameObject* grimoire = GrimoireObject.Get())
        if (engine::GameObject* home = OriginalGrimoireParent.Get()) grimoire->SetParent(home, false);
    if (::ModelRenderer* renderer = ModelRenderer.Get()) renderer->Release();
    // An image routine left running would still start loading the match after the popup has
    // closed.
    StopRoutine("image");
    StopRoutine("sound");
    PopupBase::OnClose();
}

// Counted from the opening: the alert shows at once, the grimoire model at 0.5 seconds if the
// match has one, the posters' stage begins at 2 seconds, and the hand-over comes at 6 seconds.
engine::Routine MatchFoundPopup::ImageSequence() {
    const bool grimoire = IsGrimoireMatch();
    if (engine::GameObject* alert = MatchFoundAlert.Get()) alert->SetActive(true);
    const engine::Color tint = grimoire ? GrimoireMatchBackgroundColor : engine::Color::White();
    if (engine::Image* b = MatchFoundBackground1.Get()) b->SetColor(tint);
    if (engine::Image* b = MatchFoundBackground2.Get()) b->SetColor(tint);
    co_await engine::WaitForSeconds(0.5);
    if (grimoire) {
        if (::ModelRenderer* renderer = ModelRenderer.Get()) {
            renderer->GetGameObject().SetActive(true);
            renderer->Initialize(true);
            if (engine::GameObject* model = GrimoireObject.Get()) {
                model->SetActive(true);
                // Position and scale below are local, so they are set after the parent has
                // changed. If the renderer offers no transform, the model stays under its home
                // object and is still shown.
                if (engine::Transform* at = renderer->ModelTransform()) model->SetParent(&at->GetGameObject(), false);
                model->GetTransform().SetLocalPosition({0, -2, -10});
                model->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
            }
        }
    }
    co_await engine::WaitForSeconds(1.5);
    if (engine::GameObject* alert = MatchFoundAlert.Get()) alert->SetActive(false);
    // This also runs in an ordinary match, where the model is already inactive.
    if (engine::GameObject* model = GrimoireObject.Get()) model->SetActive(false);
    ShowUnitPanel();
    co_await engine::WaitForSeconds(4.0);
    // Set before the loading hook is called, so OnUpdate reacts even if the scene changes during
    // that call.
    handedOver_ = true;
    // The music is removed in the callback after loading, so it is not cut off at the hand-over.
    Hooks::LoadingAndStartGame([] { BackgroundMusic::RemoveLastBackgroundMusic(); });
}

// Counted from the opening: the match voice at 0.5 seconds, the music at 1 second and the selected
// pilot's voice at 2.4 seconds, which is 0.3 seconds before the first poster appears at 2.7.
// Changing a wait here or in the image routines shifts the two against each other.
engine::Routine MatchFoundPopup::SoundSequence() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // The pilot is copied before the first wait, so a later change in the session does not alter
    // which voice is played.
    const std::optional<PilotData> pilot = session != nullptr && session->Pilot ? session->Pilot->Selected() : std::nullopt;
    co_await engine::WaitForSeconds(0.5);
    Hooks::PlayVoice(IsGrimoireMatch() ? "MatchGrimoire" : "Match");
    co_await engine::WaitForSeconds(0.5);
    Hooks::PlayMatchFoundMusic();
    co_await engine::WaitForSeconds(1.4);
    // The voice key is the pilot type's enum name followed by "OutgameSig", so renaming an enum
    // value also changes the key.
    if (pilot) Hooks::PlayVoice(rk::EnumToString(static_cast<Sim::PilotType>(pilot->Id)) + "OutgameSig");
    else rk::Log::Warning("[MatchFoundPopup] no selected pilot: no signature voice");
}

// Moves the entry with the same playerUID to the front and keeps the order of the others: [A, B,
// own] becomes [own, A, B]. Other fields of item are not looked at, empty entries never match, and
// the list stays as it is when the player is missing or already first.
void MatchFoundPopup::MoveItemToFront(MatchManager::TeamPlayers& list, const PlayerGameInfo& item) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const std::optional<PlayerGameInfo>& e) {
        return e && e->playerUID == item.playerUID;
    });
    if (it == list.end() || it == list.begin()) return;
    // The entry is moved out first because erase destroys it and makes the iterator invalid.
    std::optional<PlayerGameInfo> moved = std::move(*it);
    list.erase(it);
    list.insert(list.begin(), std::move(moved));
}

void MatchFoundPopup::ShowUnitPanel() {
    ::MatchFoundStadium* stadium = MatchFoundStadium.Get();
    if (stadium == nullptr) return;
    // The stadium must be active before ShowPosters, which starts its reveal routine on it.
    // Without team data it gets an empty list and shows no poster.
    stadium->GetGameObject().SetActive(true);
    MatchManager* match = Match();
    std::vector<MatchFoundStadium::UnitPanelData> datas;
    if (match != nullptr && match->TeamInfo) {
        // A reference, not a copy: the reordering below also changes the match manager's own list.
        MatchManager::TeamPlayers& team = *match->TeamInfo;
        SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        const std::int64_t own = session != nullptr && session->Basic ? session->Basic->UID : 0;
        if (team.size() > 1) {
            // Serves only as a search key, so nothing but the UID is filled in.
            PlayerGameInfo me;
            me.playerUID = own;
            MoveItemToFront(team, me);
        }
        for (const auto& entry : team) {
            if (!entry) {
                rk::Log::Warning("[MatchFoundPopup.ShowUnitPanel] an empty team entry is left out");
                continue;
            }
            datas.push_back(MatchFoundStadium::UnitPanelData::From(*entry));
        }
    }
    stadium->ShowPosters(datas);
}

// ---- prefab -----------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;

}  // namespace

// Registration also resets the hooks, so replacements have to be installed after this call.
void RegisterMatchFoundPopup() {
    MatchFoundPopup::Hooks::Reset();
    engine::RegisterPrefab(MatchFoundPopup::ResourcePath, [](engine::GameObject& root) {
        auto& rect = root.MakeRect();
        // Anchors from corner to corner with a size delta of zero make the root fill its parent at
        // whatever size that has.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        auto& popup = root.AddComponent<MatchFoundPopup>();
        popup.UseBackgroundDim = true;
        // Full-screen backgrounds from the content (plain colours without it).
        auto background = [&](const char* name, const char* sprite, engine::Vector2 at, engine::Vector2 size) -> engine::Image& {
            engine::GameObject& go = Box(root, name, at, size);
            auto& image = go.AddComponent<engine::Image>();
            image.SetRaycastTarget(false);
            image.SetSprite(InstancePool::GetCachedResource<engine::Sprite>(sprite));
            return image;
        };
        engine::Image& back1 = background("MatchFoundBackground1", "Sprites/MatchFound/MatchFound_Background_01.png", {0, 0}, {1280, 720});
        engine::Image& back2 = background("MatchFoundBackground2", "Sprites/MatchFound/MatchFound_Background_02.png", {0, -40}, {1280, 373});
        popup.MatchFoundBackground1 = engine::Ref<engine::Image>(&back1);
        popup.MatchFoundBackground2 = engine::Ref<engine::Image>(&back2);
        engine::GameObject& alert = Box(root, "MatchFoundAlert", {0, 40}, {933, 160});
        Label(alert, "Text", {0, 0}, 73, {933, 160}).SetText(Strings::Get("MatchFound_Title"));
        popup.MatchFoundAlert = engine::Ref<engine::GameObject>(&alert);
        // The model's resting place: the image sequence may move the model under the renderer, and
        // OnClose brings it back here.
        engine::GameObject& home = Box(root, "OriginalGrimoireParent", {0, 0}, {7, 7});
        popup.OriginalGrimoireParent = engine::Ref<engine::GameObject>(&home);
        engine::GameObject& grimoire = Box(home, "GrimoireObject", {0, 0}, {200, 200});
        Fill(grimoire, engine::Color::FromBytes(150, 80, 220)).SetRaycastTarget(false);
        grimoire.SetActive(false);
        popup.GrimoireObject = engine::Ref<engine::GameObject>(&grimoire);
        engine::GameObject& renderer = Box(root, "ModelRenderer", {0, 0}, {400, 400});
        popup.ModelRenderer = engine::Ref<::ModelRenderer>(&renderer.AddComponent<::ModelRenderer>());
        // Stays off until the image sequence switches it on for a grimoire match.
        renderer.SetActive(false);
        engine::GameObject& stadium = Box(root, "MatchFoundStadium", {0, -27}, {1200, 507});
        auto& group = stadium.AddComponent<engine::CanvasGroup>();
        auto& posters = stadium.AddComponent<MatchFoundStadium>();
        posters.CanvasGroup = engine::Ref<engine::CanvasGroup>(&group);
        // Three posters: the own player in the middle, the teammates beside.
        const engine::Vector2 places[] = {{0, 10}, {-290, -10}, {290, -10}};
        // The order of the elements decides both place and reveal: index 0 is in the middle,
        // appears first and gets the own player, whom ShowUnitPanel moves to the front. The loop
        // count must match the number of places.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& go = Box(stadium, "Poster" + std::to_string(i), places[i], {230, 340});
            auto& poster = BuildPoster(go, {230, 340});
            auto& profile = BuildProfileIcon(Box(go, "ProfileIcon", {-84, 138}, {52, 52}), {52, 52});
            posters.PosterElements.push_back({engine::Ref<Poster>(&poster), engine::Ref<ProfileIcon>(&profile)});
            go.SetActive(false);
        }
        stadium.SetActive(false);
        popup.MatchFoundStadium = engine::Ref<MatchFoundStadium>(&posters);
        // The back key and a tap on the blocker press this button, which does nothing: the
        // presentation runs to its hand-over.
        engine::GameObject& guard = Box(root, "BackKeyGuard", {0, 0}, {0, 0});
        auto& inert = guard.AddComponent<engine::Button>();
        guard.AddComponent<BackButtonOverrideHandler>().Button = engine::Ref<engine::Button>(&inert);
    });
}
