#pragma once
// The mailbox: one row per mail the server holds for the account, the list's last mail on top,
// each with its title, text, registration date and a receive button. Entering asks for the list;
// every new list rebuilds the rows. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/OutgameCore/UIController.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/Mail.h"

class ReceivedMailElement : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Mailbox/ReceivedMailElement";
    engine::Ref<engine::Text> TitleText, DescriptionText, RegisteredDate;
    engine::Ref<engine::Button> MailReceiveButton;

    void Setup(const C2G::PMailInfo& mail);
    std::int64_t MailID() const { return mailId_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::int64_t mailId_ = 0;
};

class MailBoxScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/MailBoxScreen";
    struct Data : ScreenBase::Data {};

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> EmptyListText;

    void OnEnter() override;
    void OnExit() override;
    void Reload();
    const std::vector<engine::Ref<ReceivedMailElement>>& Rows() const { return receivedMailElements; }

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<ReceivedMailElement>> receivedMailElements;
    rk::Event<>::Link updateLink_;
};

// "MM/dd/yyyy HH:mm:ss" (the general date and time of the invariant culture) of the value's own
// clock reading; "" for a value outside the calendar.
std::string MailDateText(const rk::proto::Timestamp& date);

// Registers the screen's and the row's prefabs and the screen at its path.
void RegisterMailBoxScreen();
