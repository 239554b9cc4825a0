#pragma once
// A label that shows the text of a fixed key: each time it becomes active it records the text
// language and sets its text component to Strings::Get(Key). A key that resolves to the empty
// string keeps the previous text. ChangeKey only stores the key; the text follows on the next
// activation (or SetText).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Device.h"

class LocaleText final : public engine::Component {
public:
    std::string Key;
    engine::SystemLanguage systemLanguage = engine::SystemLanguage::Unknown;

    void SetText();
    void ChangeKey(std::string key) {
        if (key != Key) Key = std::move(key);
    }

protected:
    void OnEnable() override;
};
