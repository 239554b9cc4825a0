/*
 * Runs a strip of timed messages through one display item. AddMessage queues a message and shows
 * it at once if it is alone; OnUpdate counts its time down, removes it and shows the next. The
 * message on display stays at the front of the queue until its time is up, so displaying_ is true
 * exactly while the queue holds something.
 */
#include "client/Game/UI/SystemMessage.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "platform/engine/Engine.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

void SystemMessageItem::SetMessage(const MessageData& message) {
    if (engine::Text* text = MessageText.Get()) text->SetText(message.Message);
}

bool PingMessageItem::TryGetLine(std::int32_t pingType, const char*& key, engine::Color& color) {
    switch (pingType) {
        case 1: key = "PingLog_Combat", color = {1, 0.34f, 0.4f, 1}; return true;
        case 2: key = "PingLog_Assemble", color = {0.156f, 0.69f, 1, 1}; return true;
        case 3: key = "PingLog_Retreat", color = {0, 0.92f, 0.17f, 1}; return true;
        case 4: key = "PingLog_Help", color = {1, 0.91f, 0.15f, 1}; return true;
        // The outputs stay untouched here, so callers must check the result before using them.
        default: return false;
    }
}

void PingMessageItem::SetMessage(const MessageData& message) {
    // The message's own text goes in first and remains when the ping type has no line of its own.
    SystemMessageItem::SetMessage(message);
    const auto* ping = dynamic_cast<const PingMessageData*>(&message);
    if (!ping) return;
    const auto& pilots = Tables::Pilot();
    if (const PilotTableRow* row = pilots ? (*pilots)[ping->PilotId] : nullptr) {
        portraitPath_ = "Sprites/" + row->Icon;
        if (engine::Image* icon = PilotIcon.Get())
            if (auto sprite = InstancePool::GetCachedResource<engine::Sprite>(portraitPath_)) icon->SetSprite(std::move(sprite));
    }
    const char* key = nullptr;
    engine::Color color;
    if (!TryGetLine(static_cast<std::int32_t>(ping->PingType), key, color)) return;
    if (engine::Text* text = MessageText.Get()) {
        text->SetText(Strings::Get(key));
        text->SetColor(color);
    }
}

void SystemMessage::OnStart() {
    if (SystemMessageItem* item = Item.Get())
        if (engine::CanvasGroup* g = item->CanvasGroup.Get()) g->SetAlpha(0);
}

void SystemMessage::AddMessage(std::shared_ptr<const MessageData> message, float duration) {
    if (!message || !GetGameObject().ActiveInHierarchy()) return;
    // With an empty queue there is nothing to cut short, and the normal path below already shows
    // the message at once.
    if (!queue_.empty() && message->IsForceChange) {
        displaying_ = false;
        queue_.clear();
        fade_.Kill();
    }
    queue_.push_back(std::move(message));
    // A size above 1 means another message is on display; OnUpdate will reach this one in turn.
    if (queue_.size() != 1) return;
    // The last message's fade-out may still be running and must not work against the new fade-in.
    fade_.Kill();
    SystemMessageItem* item = Item.Get();
    fade_.Start(item ? item->CanvasGroup.Get() : nullptr, 1, duration);
    ShowFront();
}

void SystemMessage::ShowFront() {
    displaying_ = true;
    // The wait restarts in full for each message, so time overrun by the previous one is not taken
    // from the next.
    wait_ = queue_.front()->MinDurationSec;
    if (SystemMessageItem* item = Item.Get()) item->SetMessage(*queue_.front());
}

void SystemMessage::OnUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    fade_.Step(dt);
    if (!displaying_) return;
    wait_ -= dt;
    if (wait_ > 0) return;
    // Safe to pop, since displaying_ implies a front element.
    queue_.pop_front();
    if (!queue_.empty()) {
        ShowFront();
        return;
    }
    displaying_ = false;
    SystemMessageItem* item = Item.Get();
    fade_.Start(item ? item->CanvasGroup.Get() : nullptr, 0, 1);
}
