/*
 * Reports the player tokens that are on screen, one text line each. VisiblePlayers goes from the
 * verified frame's players to their views and keeps those with a visible sprite inside the
 * camera's picture; Write saves the lines.
 */
#include "client/Game/MatchViewReport.h"

#include <cmath>
#include <fstream>

#include "client/Game/Character.h"
#include "client/Game/MatchViewHub.h"
#include "platform/base/Format.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "sim/model/Frame.h"

namespace MatchViewReport {

std::vector<std::string> VisiblePlayers() {
    std::vector<std::string> lines;
    engine::Camera* camera = engine::Camera::Main();
    const Sim::Frame* frame = MatchViewHub::Current().VerifiedFrame();
    lockstepview::EntityViewUpdater* updater = MatchViewHub::Current().Updater();
    if (camera == nullptr || frame == nullptr || updater == nullptr) return lines;
    const float height = camera->PixelHeight();
    const float width = camera->PixelWidth();
    // A return inside this lambda skips one player only, not the walk.
    frame->FilterWithoutCulling<Sim::Player>().Each([&](lockstep::EntityRef entity, const Sim::Player*) {
        lockstepview::EntityView* view = updater->TryGetView(entity);
        Character* character = view ? view->GetGameObject().GetComponent<Character>() : nullptr;
        if (character == nullptr || !character->IsVisible() || !character->PrefabRoot) return;
        const engine::SpriteRenderer* token = character->PrefabRoot->GetComponentInChildren<engine::SpriteRenderer>();
        if (token == nullptr || !token->IsVisible() || !token->sprite) return;
        // The view's own position is tested, not the sprite's outline, so a token partly in the
        // picture can be left out.
        const engine::Vector3 s = camera->WorldToScreenPoint(view->GetTransform().Position());
        if (s.x < 0 || s.y < 0 || s.x >= width || s.y >= height) return;
        // The height is flipped to count from the opposite edge: at height 1080, a y of 1000 is
        // written as 80.
        lines.push_back(rk::net::Format("player {0}:{1} {2} {3} {4}", entity.Index, entity.Version, static_cast<int>(std::floor(s.x)),
                                        static_cast<int>(std::floor(height - s.y)), token->sprite->Path()));
    });
    return lines;
}

bool Write(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    // Tells a missing camera apart from a picture without players, which gives an empty file.
    if (engine::Camera::Main() == nullptr) out << "camera none\n";
    for (const std::string& line : VisiblePlayers()) out << line << '\n';
    return static_cast<bool>(out);
}

}  // namespace MatchViewReport
