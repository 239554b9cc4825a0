#pragma once
// The sprite atlases of the UI and the sprites handed out of them. One of the global managers:
// it loads the atlases by content address, hands out sprites by atlas type and name and caches
// every sprite it hands out (also a miss) until the cache is released, which every scene change
// does. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "client/RakmoorsCore/SuperObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "protocol/enums/ProtocolEnums.h"

class AtlasManager : public SuperObject::Behaviour<AtlasManager> {
public:
    enum class eAtlasTypes : std::int32_t {
        UI_Emoticon = 0,
        UI_Profile = 1,
        UI_UnitFrame = 2,
        UI_UnitSkin = 3,
        UI_Ingame = 4,
        UI_Outgame = 5,
        UI_SkillIcon = 6,
        BG_Ch = 7,
        BG_Lobby = 8,
        BG_Mode = 9,
        BG_Skill = 10,
    };
    using AtlasCallback = std::function<void(std::shared_ptr<engine::SpriteAtlas>)>;
    using SpriteCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;

    // The finished load of an asset by address (loads complete at once headless).
    template <typename T>
    struct LoadHandle {
        std::string address;
        std::shared_ptr<T> result;
        bool Succeeded() const { return result != nullptr; }
    };
    using AtlasLoadHandle = LoadHandle<engine::SpriteAtlas>;

    // The content address of an atlas type; a value outside the table gives the common atlas.
    static std::string GetAtlasAddress(eAtlasTypes inAtlas);
    // The type's name for logs ("UI_Outgame"; a value outside the table as its number).
    static std::string AtlasTypeName(eAtlasTypes inAtlas);

    // Loads the atlas of the key unless the key has an entry, waiting for the load, and stores
    // the result, also when the load produced nothing (so a missing atlas is not loaded again on
    // every request); then calls the callback with GetSpriteAtlas(key).
    void RequestAtlas(const std::string& inKey, const AtlasCallback& inCallback);
    // Whether the key holds a loaded atlas (a failed load's entry holds none).
    bool ExistSpriteAtlas(const std::string& inKey) const;
    std::shared_ptr<engine::SpriteAtlas> GetSpriteAtlas(const std::string& inKey) const;

    // The sprite of that name in the type's atlas, or null. The name is looked up after its last
    // "\" and "/" ("IconSmall/IconSmall_Gold" finds "IconSmall_Gold"); the result, a miss too, is
    // cached under the name as passed, so a miss is logged once until the cache is released.
    std::shared_ptr<engine::Sprite> GetSpriteFromAtlasType(eAtlasTypes inAtlasType, const std::string& inSpriteName,
                                                           bool inIsErrorLog = true);
    // The same with the atlas the reward type shows its pictures from.
    std::shared_ptr<engine::Sprite> GetSpriteFromRewardType(RewardType inRewardType, const std::string& inSpriteName,
                                                            bool inIsErrorLog = true);
    static eAtlasTypes AtlasTypeOfReward(RewardType inRewardType, std::string_view inSpriteName);

    // Loads the type's atlas through the content system, then looks the name up as given (no
    // stripping, no cache) and hands it to onLoadSprite; onAtlasLoad gets the load handle.
    void LoadSpriteFromAtlas(eAtlasTypes inAtlasType, const std::string& inSpriteName, const SpriteCallback& onLoadSprite,
                             const std::function<void(const AtlasLoadHandle&)>& onAtlasLoad = {});
    AtlasLoadHandle LoadAtlas(const std::string& atlasAddress, const std::function<void(const AtlasLoadHandle&)>& onComplete);
    template <typename T>
    LoadHandle<T> LoadAssetAsync(const std::string& address, const std::function<void(const LoadHandle<T>&)>& onComplete) {
        LoadHandle<T> handle{address, LoadTyped<T>(address)};
        if (onComplete) onComplete(handle);
        return handle;
    }
    template <typename T>
    static void Release(LoadHandle<T>& aoh) {
        aoh.result.reset();
    }
    template <typename T>
    static void CheckFileValid(const LoadHandle<T>&, const std::string&) {}

    // Empties the sprite cache (of one type), then reclaims unused memory (nothing to reclaim
    // headless: released sprites go with their last holder).
    void ReleaseSpriteCache();
    void ReleaseSpriteCache(eAtlasTypes inAtlasType);
    std::size_t SpriteCacheCount() const { return spriteCache_.size(); }
    // How many sprite lookups went to an atlas (cache misses); tests read it.
    std::size_t AtlasLookups() const { return atlasLookups_; }

protected:
    void OnCreate() override;

private:
    template <typename T>
    static std::shared_ptr<T> LoadTyped(const std::string& address) {
        engine::Engine* eng = engine::Engine::CurrentOrNull();
        if (eng == nullptr) return nullptr;
        try {
            return eng->GetResources().Load<T>(address);
        } catch (const std::exception& e) {
            LogLoadFailure(address, e.what());
            return nullptr;
        }
    }
    static void LogLoadFailure(const std::string& address, const char* what);

    std::map<std::string, std::shared_ptr<engine::SpriteAtlas>, std::less<>> DicSpriteAtlas;
    // Ordered by type, then name; looked up by a name's view, so that a cached sprite is found
    // without a copy of its name.
    struct SpriteKeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            if (a.first != b.first) return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    std::map<std::pair<eAtlasTypes, std::string>, std::shared_ptr<engine::Sprite>, SpriteKeyLess> spriteCache_;
    std::size_t atlasLookups_ = 0;
};

// Installs the scene change's sprite-cache release (SceneBridge::ReleaseSpriteCache): it empties
// the atlas manager's cache when the manager lives. Called at start-up.
void RegisterSystemUtilities();
