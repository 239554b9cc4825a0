// The "Lobby" scene built in code: a canvas holding the page controller (its root page the lobby
// page, whose prefab the controller copies), the currency bar over the pages, and the controller.
#include "client/Lobby/LobbyScene.h"

#include "client/Lobby/LobbyController.h"
#include "client/Lobby/LobbyHeadUpDisplay.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsContentUI/RewardParticles.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UIBuild.h"

#include <tuple>

namespace {

using engine::Color;
using engine::GameObject;
using engine::uibuild::Box;
using engine::uibuild::Fill;

// Declared ahead because BuildLobby calls it before its body appears further down in the same
// unnamed namespace.
void BuildRewardFlights(GameObject& canvas);

// How one currency group looks on the bar. The four groups sit at x -190, 10, 210 and 410, so they
// are 200 apart; with a group width of 190 that leaves a gap of 10. A changed width or offset has
// to keep that spacing. The pointers are not owned and are filled from string literals.
struct CurrencyLook {
    const char* name;
    Color color;
    float x;
    const char* sprite;  // in the outgame atlas
    const char* letter;  // shown on the plain icon when the atlas has no sprite
};

// Builds one group: a dark plate with a button, an icon, the amount text and a hidden tooltip
// below it. The returned object belongs to the bar, so the caller keeps a Ref and does not delete
// it. The amount reads "0" until real data is written.
GameObject& CurrencyGroupObject(GameObject& bar, const CurrencyLook& look, const std::string& tipKey) {
    GameObject& group = Box(bar, look.name, {look.x, 0}, {190, 48});
    Fill(group, Color::FromBytes(16, 24, 38, 220));
    group.AddComponent<engine::Button>();
    GameObject& icon = Box(group, "Icon", {-70, 0}, {34, 34});
    engine::Image& image = Fill(icon, look.color);
    // Taps on the icon pass through to the plate behind it, which carries the button.
    image.SetRaycastTarget(false);
    std::shared_ptr<engine::Sprite> sprite;
    // The bar can also be built under a parent other than the lobby canvas, so this asks for an
    // existing atlas manager first and falls back to the plain icon when there is none.
    if (AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr)
        sprite = atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Outgame, look.sprite, false);
    if (sprite) {
        // The tint goes back to white because an image's colour multiplies its sprite; keeping
        // look.color here would stain the picture.
        image.SetSprite(sprite);
        image.SetColor(Color::White());
    } else {
        // Without a sprite the icon stays a square in look.color, and the letter tells the
        // currencies apart.
        engine::uibuild::Label(icon, "Letter", {0, 0}, 18, {34, 34}).SetText(look.letter);
    }
    engine::Text& text = engine::uibuild::Label(group, "Text", {20, 0}, 24, {130, 44});
    text.SetAlignment(engine::Text::Anchor::MiddleRight);
    text.SetText("0");
    GameObject& tip = Box(group, "ToolTip", {0, -56}, {220, 48});
    Fill(tip, Color::FromBytes(10, 10, 10, 230));
    engine::uibuild::Label(tip, "Text", {0, 0}, 16, {210, 44}).SetText(Strings::Get(tipKey));
    tip.SetActive(false);
    return group;
}

void BuildLobby(engine::Scene) {
    // Every lobby page takes its pictures from the atlases: the atlas manager lives from here on
    // (pages ask whether it exists rather than make it in the middle of a layout).
    AtlasManager::Instance();
    // Child order on this canvas is drawing order. The currency bar is created before the reward
    // layer, so the flying icons pass over the bar; swapping the two calls would hide them behind
    // it.
    GameObject& canvas = GameObject::Create("LobbyCanvas");
    canvas.SetTag("MainCanvas");
    canvas.MakeRect();
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    // A value of 1 scales by height alone. A 1920x1080 screen gets a scale of 1080 / 720 = 1.5 and
    // is 1280 units wide; a 2400x1080 screen has the same scale and is 1600 units wide. Layouts
    // can rely on 720 units of height, but not on a fixed width.
    scaler.matchWidthOrHeight = 1;
    canvas.AddComponent<engine::GraphicRaycaster>();
    canvas.AddComponent<GraphicRaycasterController>();
    BuildLobbyHeadUpDisplay(canvas);

    BuildRewardFlights(canvas);

    GameObject& host = GameObject::Create("UIController");
    auto& ui = host.AddComponent<UIController>();
    GameObject& rootTemplate = GameObject::Create("LobbyScreenRoot");
    // Switched off before the page component is added, so this object does not come alive as a
    // page of its own while it serves as the controller's root template.
    rootTemplate.SetActive(false);
    ui.RootPage = engine::Ref<ScreenBase>(&rootTemplate.AddComponent<LobbyScreen>());

    GameObject& controllerGo = GameObject::Create("LobbyController");
    auto& controller = controllerGo.AddComponent<LobbyController>();
    engine::Resources& resources = engine::Engine::Current().GetResources();
    // The clip is optional: when the resource is absent the controller gets null instead of a
    // failed load.
    controller.MatchFoundAudioClip = resources.Has("Audios/BGM_MatchFound.wav") ? resources.Load<engine::AudioClip>("Audios/BGM_MatchFound.wav") : nullptr;
}

// The reward flights of the first enter after a match: one icon template per flight kind and the
// "+N" label, on a layer over the pages and the currency bar.
void BuildRewardFlights(GameObject& canvas) {
    GameObject& go = canvas.CreateChild("RewardParticleEffectManager");
    // The object stays inactive while it is filled and is switched on at the end, so the manager
    // becomes active with its label and icon lists complete.
    go.SetActive(false);
    go.MakeRect();
    auto& manager = go.AddComponent<RewardParticleEffectManager>();
    GameObject& layer = canvas.CreateChild("RewardEffects");
    layer.MakeRect().StretchToParent();
    GameObject& label = Box(layer, "Amount", {0, 0}, {120, 30});
    engine::uibuild::Label(label, "Text", {0, 0}, 22, {120, 30});
    label.SetActive(false);
    manager.AmountText = engine::Ref<GameObject>(&label);
    using Type = RewardParticleEffectManager::ParticleType;
    // Keys and Values run in parallel: the icon at an index belongs to the type at the same index.
    // Both are pushed in the same pass, and a new flight kind needs one more tuple here.
    for (auto [type, name, color] : {std::tuple{Type::Gold, "GoldIcon", Color::FromBytes(240, 200, 60)},
                                     std::tuple{Type::Trophy, "TrophyIcon", Color::FromBytes(250, 170, 40)},
                                     std::tuple{Type::PassPoint, "PassPointIcon", Color::FromBytes(80, 220, 160)},
                                     std::tuple{Type::Diamond, "DiamondIcon", Color::FromBytes(90, 200, 240)}}) {
        GameObject& icon = Box(layer, name, {0, 0}, {26, 26});
        Fill(icon, color).SetRaycastTarget(false);
        // The icons are templates, so they stay hidden themselves.
        icon.SetActive(false);
        manager.Keys.push_back(type);
        manager.Values.push_back({engine::Ref<GameObject>(&icon), nullptr});
    }
    go.SetActive(true);
}

}  // namespace

LobbyHeadUpDisplay& BuildLobbyHeadUpDisplay(GameObject& parent) {
    GameObject& bar = parent.CreateChild("HeadUpDisplay");
    auto& rect = bar.MakeRect();
    // Both anchors sit at the middle of the top edge, so the bar stays there at any canvas width.
    // With a centred pivot, y -36 and height 56 place it from 8 to 64 units below the edge.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetAnchoredPosition({0, -36});
    rect.SetSizeDelta({1000, 56});
    auto& hud = bar.AddComponent<LobbyHeadUpDisplay>();
    const CurrencyLook gold{"Gold", Color::FromBytes(200, 160, 30), 10, "IconSmall_Gold", "G"};
    const CurrencyLook diamond{"FreeDiamond", Color::FromBytes(60, 160, 210), 210, "IconSmall_Diamond", "D"};
    const CurrencyLook token{"BattleToken", Color::FromBytes(200, 90, 50), 410, "IconSmall_BattleToken", "T"};
    const CurrencyLook grimoire{"Grimoire", Color::FromBytes(140, 90, 200), -190, "IconSmall_Grimoire", "Gr"};
    engine::Resources& resources = engine::Engine::Current().GetResources();
    // Loaded once and shared by the groups that addCurrency makes; null when the resource is
    // absent.
    const auto stack = resources.Has("Audios/Common/sfx_stack_gold.ogg") ? resources.Load<engine::AudioClip>("Audios/Common/sfx_stack_gold.ogg") : nullptr;
    // The group is filled completely before it is pushed, because the list stores a copy and later
    // changes to the local would be lost.
    auto addCurrency = [&](const CurrencyLook& look, CurrencyType type, const char* tip) {
        LobbyHeadUpDisplay::CurrencyGroup group;
        group.CurrencyType = type;
        group.CommonElement.GameObj = engine::Ref<GameObject>(&CurrencyGroupObject(bar, look, tip));
        group.CommonElement.StackupSfx = stack;
        hud.Currencies.push_back(group);
    };
    addCurrency(gold, CurrencyType::Gold, "Currency_Gold_Desc");
    addCurrency(diamond, CurrencyType::FreeDiamond, "Currency_Diamond_Desc");
    addCurrency(token, CurrencyType::BattleToken, "Currency_BattleToken_Desc");
    // The grimoire has a currency type of its own and goes into a separate list, which is why
    // addCurrency cannot build it.
    LobbyHeadUpDisplay::DunmothCurrencyGroup grimoireGroup;
    grimoireGroup.DunmothCurrencyType = DunmothCurrencyType::Grimoire;
    grimoireGroup.CommonElement.GameObj = engine::Ref<GameObject>(&CurrencyGroupObject(bar, grimoire, "Currency_Grimoire_Desc"));
    hud.DunmothCurrencies.push_back(grimoireGroup);
    return hud;
}

void RegisterLobbyScene() {
    // The page is registered before the scene whose root it is, so the scene cannot be entered
    // without it.
    RegisterLobbyScreen();
    // Replaces the start-up's placeholder of the same name without the warning of a second
    // registration.
    engine::SceneRegistry::Global().Unregister("Lobby");
    engine::RegisterScene("Lobby", BuildLobby, 60);
}
