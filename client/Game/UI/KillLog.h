#pragma once
// The kill log: at most ten lines (killer icon and name, kill or knockdown mark, victim icon and
// name), newest at the bottom, each fading in over 0.1 s, held 2.9 s and faded out over 0.5 s.
// Fed with the simulation's kill-log events; a side that is none of the danger zone, a player,
// an NPC or the train gives no line and no sound.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

namespace Sim {
class Frame;
}

class KillLog;

class KillLogItem : public engine::Component {
public:
    // One side of a line. TeamType: None 0, Own 1, Ally 2, Enemy 3.
    struct Item {
        std::shared_ptr<engine::Sprite> Icon;
        std::string IconName;
        std::int32_t TeamType = 0;
        std::string Name;
    };
    static constexpr engine::Color OwnColor{142 / 255.0f, 228 / 255.0f, 120 / 255.0f, 1};
    static constexpr engine::Color AllyColor{100 / 255.0f, 217 / 255.0f, 1, 1};

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::Image> LeftIcon, RightIcon, MarkImage;
    engine::Ref<engine::Text> LeftText, RightText;
    engine::Ref<KillLog> Pool;

    void Set(const Item& killer, const Item& victim, std::int32_t type);
    static void SetColor(engine::Text& text, std::int32_t teamType);
    // The mark's sprite name last set.
    const std::string& MarkName() const { return markName_; }

    void OnEnable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::string markName_;
    float elapsed_ = 0;
};

class KillLog : public engine::Component, public IKillLog {
public:
    static constexpr std::size_t MaxLines = 10;
    // The template of one line (inactive; a KillLogItem on it).
    engine::Ref<engine::GameObject> ItemSource;

    // A line from a kill-log event (predicted frame): Kill 0, Knockdown 1.
    void Add(const lockstep::Frame& frame, lockstep::EntityRef source, lockstep::EntityRef target, std::int32_t type) override;
    void Add(const KillLogItem::Item& killer, const KillLogItem::Item& victim, std::int32_t type);
    // The icon and name of an entity of the four kinds; false (no icon, empty name) otherwise.
    static bool TryGetResourcesFromEntityRef(Sim::Frame& frame, lockstep::EntityRef entity, KillLogItem::Item& out);
    // Lines on screen, oldest first.
    std::vector<KillLogItem*> ActiveLines() const;
    void Return(KillLogItem& line);
    // The sound played with the last line (its path), for tests and logs.
    const std::string& LastSoundPath() const { return lastSound_; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override { ItemSource = map.Remap(ItemSource); }

private:
    std::vector<engine::Ref<KillLogItem>> lines_;
    std::string lastSound_;
};
