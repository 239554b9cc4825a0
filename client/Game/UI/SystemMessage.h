#pragma once
// The one-line message strip of the match HUD: a queue of timed messages shown one after the
// other in one display item, which fades in with the first and out a second after the last. A
// message that forces a change empties the queue and shows at once. The ping strip is one such
// strip with a PingMessageItem, which adds the sender's portrait and the ping's coloured text.
#include <deque>
#include <memory>

#include "client/Game/UI/HudFade.h"
#include "client/Game/UI/MessageData.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

class SystemMessageItem : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::Text> MessageText;
    virtual void SetMessage(const MessageData& message);
    void OnCloned(const engine::CloneMap& map) override {
        CanvasGroup = map.Remap(CanvasGroup);
        MessageText = map.Remap(MessageText);
    }
};

class PingMessageItem : public SystemMessageItem {
public:
    engine::Ref<engine::Image> PilotIcon;
    // The text key and colour of a ping type's line; false outside 1..4.
    static bool TryGetLine(std::int32_t pingType, const char*& key, engine::Color& color);
    void SetMessage(const MessageData& message) override;
    // The portrait's resource path last asked for ("Sprites/" + the pilot's icon).
    const std::string& PortraitPath() const { return portraitPath_; }
    void OnCloned(const engine::CloneMap& map) override {
        SystemMessageItem::OnCloned(map);
        PilotIcon = map.Remap(PilotIcon);
    }

private:
    std::string portraitPath_;
};

class SystemMessage : public engine::Component {
public:
    engine::Ref<SystemMessageItem> Item;

    // Queues a message (fade-in of the item over `duration` when it is the only one); ignored
    // while the strip is not active in the hierarchy.
    void AddMessage(std::shared_ptr<const MessageData> message, float duration);
    bool HasMessages() const { return !queue_.empty(); }
    std::size_t QueuedCount() const { return queue_.size(); }

    void OnStart() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Item = map.Remap(Item); }

private:
    void ShowFront();
    std::deque<std::shared_ptr<const MessageData>> queue_;
    HudFade fade_;
    bool displaying_ = false;
    float wait_ = 0;
};
