#pragma once
// A colour palette document for the lobby tests (unavailable text is grey 0.5), handed out by a
// resource provider that knows no other path.
#include <memory>
#include <string>

#include "client/UI/UIColorPalette.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace lobbytest {

inline std::string PaletteDocument() {
    std::string s = "{";
    for (const char* g : {"Grade_None", "Grade_Normal", "Grade_Rare", "Grade_Epic", "Grade_Limited"})
        s += "\"" + std::string(g) + "\": [1, 1, 1, 1],";
    for (int k = 1; k <= 8; ++k) s += "\"Skin_BG_0" + std::to_string(k) + "\": [0, 0, 0, 1],";
    return s + "\"Text_Unavailable\": [0.5, 0.5, 0.5, 1], \"Text_Currency_Gold\": [1, 0.8, 0, 1], \"Text_Currency_Diamond\": [0, 0.8, 1, 1]}";
}

class PaletteProvider : public engine::ResourceProvider {
public:
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        if (path != UIColorPalette::ResourcePath) return nullptr;
        return std::make_shared<engine::TextAsset>(PaletteDocument());
    }
};

inline void InstallPalette(engine::Engine& eng) {
    UIColorPalette::Reset();
    eng.GetResources().SetProvider(std::make_shared<PaletteProvider>());
}

}  // namespace lobbytest
