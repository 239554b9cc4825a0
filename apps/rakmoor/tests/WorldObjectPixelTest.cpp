// The sample bot match in "Scenes/Battleground" drawn in a hidden window, set up as
// `rakmoor run --window --scene Scenes/Battleground` sets it up (match views, world objects,
// HUD). The followed human stands idle at its spawn and sees none of the world objects, so the
// test moves the match camera over each kind as soon as the match has one to show: an item, a
// crate, the locomotive, and an air drop's ground marker once its ring is mostly drawn. Each
// one's picture colour must be drawn around the pixel the main camera projects it to. The colour
// is the most common opaque colour of the stand-in's picture in the content folder, so a model
// that is missing, hidden, drawn under the floor or somewhere else fails.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "client/Game/Character.h"
#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/IngameCamera.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/IngameCanvas/IngameHud.h"
#include "client/Game/Views/AirDropViews.h"
#include "client/Game/Views/ItemViews.h"
#include "client/Game/Views/TrainViews.h"
#include "client/Game/Views/WorldObjectPrefabs.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/window/tests/WindowTestKit.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/tween/EngineTweens.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"
#ifdef RK_UNIT_MODELS
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"
#endif

namespace {

using Rgb = std::array<int, 3>;

// The most common opaque colour of a picture, quantised to 16 levels per channel (the centre
// of its bucket); false when the picture cannot be read or has no opaque pixel.
bool PictureColour(const std::string& path, Rgb& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw == nullptr) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (s == nullptr) return false;
    std::map<unsigned, int> counts;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* c = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (c[3] >= 250) ++counts[(unsigned(c[0] >> 4) << 8) | (unsigned(c[1] >> 4) << 4) | unsigned(c[2] >> 4)];
        }
    SDL_FreeSurface(s);
    if (counts.empty()) return false;
    const auto best = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    out = {int(best->first >> 8) * 16 + 8, int((best->first >> 4) & 15) * 16 + 8, int(best->first & 15) * 16 + 8};
    return true;
}

// What a world object shows: its position and the picture its stand-in draws.
struct Shown {
    engine::Vector3 position;
    std::string picture;  // content path of the picture
};

// The first visible sprite under an object, with its picture's content path.
const engine::SpriteRenderer* VisibleSprite(engine::GameObject* root) {
    if (root == nullptr || !root->ActiveInHierarchy()) return nullptr;
    for (engine::SpriteRenderer* s : root->GetComponentsInChildren<engine::SpriteRenderer>())
        if (s->IsVisible() && s->sprite && s->color.a > 0.99f) return s;
    return nullptr;
}

class WorldObjectPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterMatchViews();
#ifdef RK_UNIT_MODELS
        UnitModelTemplates::RegisterUnitModelViews();
#endif
        RegisterWorldObjectPrefabs();
        RegisterGameUIMatch();
        RegisterIngameHud();
    }

    void SetUp() override {
        RK_NEED_DISPLAY();
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
        clienttest::RegisterCoreOnce();
        tween::Manager::Global().Clear();
        tween::InstallDriver(win.eng);
        engine::window::InstallSampleContent(win.eng, RK_SAMPLE_CONTENT_DIR);
        ASSERT_TRUE(win.backend) << win.error;
        ASSERT_FALSE(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty());
    }
    void TearDown() override {
        lockstepview::DefaultRunner::ShutdownAll();
        tween::Manager::Global().Clear();
    }

    // Draws one frame and keeps its pixels.
    void Draw() {
        win.FrameAndPresent();
        win.Frame();
        px = win.backend->ReadPixels(w, h);
    }
    Rgb At(int x, int y) const {  // engine screen point, origin bottom-left
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels of the colour (each channel within 24) in a square of half-size `radius` pixels
    // around the screen point of `world`.
    int CountAround(const engine::Vector3& world, int radius, const Rgb& colour) const {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        int n = 0;
        for (int y = static_cast<int>(s.y) - radius; y <= static_cast<int>(s.y) + radius; ++y)
            for (int x = static_cast<int>(s.x) - radius; x <= static_cast<int>(s.x) + radius; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const Rgb c = At(x, y);
                if (std::abs(c[0] - colour[0]) <= 24 && std::abs(c[1] - colour[1]) <= 24 && std::abs(c[2] - colour[2]) <= 24) ++n;
            }
        return n;
    }

    // The window as `rakmoor run --window` opens it (hidden, no audio): SDL's default renderer.
    // SDL's software renderer is not used here: it crashes drawing the map floor of this scene
    // (a 2240 x 1600 picture spread far past the window's edges).
    struct MatchWindow {
        engine::Engine eng;
        std::unique_ptr<engine::window::WindowBackend> backend;
        std::string error;
        MatchWindow() {
            engine::window::WindowOptions options;
            options.hidden = true;
            options.audio = false;
            backend = engine::window::WindowBackend::Open(eng, options, &error);
            if (backend) eng.SetBackend(backend.get());
        }
        void Frame() {
            backend->PollEvents(eng);
            eng.Step(1.0 / 30);
            backend->BeginFrame(eng);
            backend->Draw(eng);
        }
        void FrameAndPresent() {
            Frame();
            backend->Present(eng);
        }
    } win;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
};

TEST_F(WorldObjectPixels, ItemCrateTrainAndAirDropMarkerShowTheirColoursWhereTheCameraPutsThem) {
    win.eng.Scenes().LoadScene("Scenes/Battleground");
    IngameController* controller = nullptr;
    auto views = [&] { return controller->EntityViewUpdater; };

    // The candidates of each kind, looked up on the predicted frame: visible stand-ins, away
    // from every player (a unit drawn over an object would hide it).
    std::vector<engine::Vector3> players;
    auto farFromPlayers = [&](const engine::Vector3& p, float distance) {
        for (const engine::Vector3& q : players)
            if (std::hypot(p.x - q.x, p.z - q.z) < distance) return false;
        return true;
    };
    std::map<std::string, std::function<bool(Shown&)>> finders;
    auto frame = [&] {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? static_cast<const Sim::Frame*>(runner->PredictedFrame()) : nullptr;
    };
    finders["item"] = [&](Shown& out) {
        bool found = false;
        frame()->FilterWithoutCulling<Sim::Item>().Each([&](lockstep::EntityRef e, const Sim::Item*) {
            lockstepview::EntityView* view = views()->TryGetView(e);
            const Item* item = view ? view->GetGameObject().GetComponent<Item>() : nullptr;
            const engine::SpriteRenderer* s = item && item->IsPickable() ? VisibleSprite(item->Model()) : nullptr;
            if (found || s == nullptr || !farFromPlayers(view->GetTransform().Position(), 3)) return;
            out = {view->GetTransform().Position(), s->sprite->Path()};
            found = true;
        });
        return found;
    };
    finders["crate"] = [&](Shown& out) {
        bool found = false;
        frame()->FilterWithoutCulling<Sim::ItemCrateAppearance>().Each([&](lockstep::EntityRef e, const Sim::ItemCrateAppearance*) {
            lockstepview::EntityView* view = views()->TryGetView(e);
            const ItemCrate* crate = view ? view->GetGameObject().GetComponent<ItemCrate>() : nullptr;
            const engine::SpriteRenderer* s = crate && !crate->IsOpened() ? VisibleSprite(crate->Model()) : nullptr;
            if (found || s == nullptr || !farFromPlayers(view->GetTransform().Position(), 3)) return;
            out = {view->GetTransform().Position(), s->sprite->Path()};
            found = true;
        });
        return found;
    };
    finders["train"] = [&](Shown& out) {
        bool found = false;
        frame()->FilterWithoutCulling<Sim::Train>().Each([&](lockstep::EntityRef e, const Sim::Train* t) {
            lockstepview::EntityView* view = views()->TryGetView(e);
            const Train* train = view ? view->GetGameObject().GetComponent<Train>() : nullptr;
            const engine::SpriteRenderer* s = train && t->Index == 0 ? VisibleSprite(train->Model()) : nullptr;
            if (found || s == nullptr) return;
            out = {view->GetTransform().Position(), s->sprite->Path()};
            found = true;
        });
        return found;
    };
    finders["air-drop marker"] = [&](Shown& out) {
        bool found = false;
        frame()->FilterWithoutCulling<Sim::AirDropBox>().Each([&](lockstep::EntityRef e, const Sim::AirDropBox* b) {
            lockstepview::EntityView* view = views()->TryGetView(e);
            AirDropBox* box = view ? view->GetGameObject().GetComponent<AirDropBox>() : nullptr;
            if (found || box == nullptr || b->DropBoxState != Sim::AirDropBoxState::Ready) return;
            const engine::SpriteRenderer* outline = box->AirDropBoxMarker.Outline.Get();
            if (outline == nullptr || !outline->IsVisible() || outline->color.a < 0.99f || !outline->sprite) return;
            // Shown in full: its opening growth is over, and the ring (cut away by "_Arc1"
            // degrees, fewer as the drop nears) is at least three quarters drawn.
            const GroundMarker& marker = box->AirDropBoxMarker;
            if (!marker.BaseScale || std::abs(marker.Root->GetTransform().LocalScale().x - marker.BaseScale->x) > 1e-3f) return;
            if (!box->OutlineMaterial() || box->OutlineMaterial()->GetFloat("_Arc1") > 90) return;
            if (!farFromPlayers(view->GetTransform().Position(), 3)) return;
            out = {view->GetTransform().Position(), outline->sprite->Path()};
            found = true;
        });
        return found;
    };

    // Play (headless steps) and check each kind as soon as it has a candidate: the camera rig
    // stops following the human and is put over the object, one frame is drawn, and the
    // picture's colour must be found around the object's projected position. The air drop is
    // announced about half a minute in.
    std::set<std::string> checked;
    IngameCamera* camera = nullptr;
    for (int i = 0; i < 90 * 30 && checked.size() < finders.size(); ++i) {
        win.eng.Step(1.0 / 30);
        controller = IngameController::Instance();
        ASSERT_NE(controller, nullptr);
        if (frame() == nullptr || i % 15 != 0) continue;
        players.clear();
        frame()->FilterWithoutCulling<Sim::Player>().Each([&](lockstep::EntityRef e, const Sim::Player*) {
            if (lockstepview::EntityView* view = views()->TryGetView(e)) players.push_back(view->GetTransform().Position());
        });
        for (auto& [kind, find] : finders) {
            Shown what;
            if (checked.count(kind) || !find(what)) continue;
            checked.insert(kind);
            SCOPED_TRACE(kind + " " + what.picture + " at frame " + std::to_string(i));
            Rgb colour{};
            ASSERT_TRUE(PictureColour(std::string(RK_SAMPLE_CONTENT_DIR) + "/" + what.picture, colour)) << "cannot read the picture";
            if (camera == nullptr) {
                const auto cameras = win.eng.FindObjectsOfType<IngameCamera>();
                ASSERT_FALSE(cameras.empty());
                camera = cameras.front();
                camera->SetEnabled(false);
            }
            camera->GetTransform().SetPosition({what.position.x, 0, what.position.z});
            Draw();
            ASSERT_EQ(w, 640);
            ASSERT_NE(engine::Camera::Main(), nullptr);
            // The drawn frame moved the match on a little (the train travels): the position now.
            Shown now = what;
            ASSERT_TRUE(find(now));
            const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(now.position);
            EXPECT_NEAR(s.x, w / 2.0f, 40);
            EXPECT_NEAR(s.y, h / 2.0f, 40);
            // Pixels per world unit of the orthographic camera; the search covers about a unit
            // around the object (the marker's ring lies further out).
            const float perUnit = static_cast<float>(h) / (2 * engine::Camera::Main()->orthographicSize);
            const int radius = static_cast<int>(perUnit * (kind == "air-drop marker" ? 1.4f : 0.8f));
            const int found = CountAround(now.position, radius, colour);
            EXPECT_GE(found, 12) << "colour (" << colour[0] << ", " << colour[1] << ", " << colour[2] << ") found at " << found
                                 << " pixels around (" << s.x << ", " << s.y << ")";
            if (found < 12) {
                const auto out = std::filesystem::temp_directory_path() / ("world-object-" + std::to_string(checked.size()) + ".png");
                engine::window::testing::SavePng(px, w, h, out);
                ADD_FAILURE() << "the drawn frame is " << out;
            }
        }
    }
    for (const auto& [kind, find] : finders) EXPECT_TRUE(checked.count(kind)) << "no " << kind << " to look at within 90 s";
    GameContent::SetAssets(nullptr);
    Tables::Clear();
}

}  // namespace

