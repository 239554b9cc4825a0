#pragma once
// The resource path attached to a class or to a constant of an enumeration.
//
// A class names its resource with a constant of its own:
//
//   class PopupManager : public SuperObject::Behaviour<PopupManager> {
//   public:
//       static constexpr std::string_view ResourcePath = "Prefabs/System/PopupManager";
//   };
//
// An enumeration names the paths of its constants with a table, a specialisation of
// EnumPathTable with a static `Entries` array of (constant, path) pairs:
//
//   template <> struct EnumPathTable<PopupType> {
//       static constexpr std::pair<PopupType, std::string_view> Entries[] = {
//           {PopupType::Common, "Prefabs/Popup/Common"}};
//   };
//
// Lookups are cached per class and per (enumeration, constant) for the life of the process; a
// class or constant without a path is cached as "none" too. Main thread only.
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

// Specialised by an enumeration that names paths for its constants.
template <typename E>
struct EnumPathTable;

namespace rk::client::detail {
template <typename T>
concept HasResourcePath = requires {
    { T::ResourcePath } -> std::convertible_to<std::string_view>;
};
template <typename E>
concept HasEnumPathTable = requires { EnumPathTable<E>::Entries; };
}  // namespace rk::client::detail

class PathAttribute {
public:
    using Path = std::optional<std::string_view>;

    // The path of T's class, or none.
    template <typename T>
    static Path GetPath() {
        auto& cache = TypePathCache();
        const std::type_index type(typeid(T));
        if (auto it = cache.find(type); it != cache.end()) return it->second;
        Path path;
        if constexpr (rk::client::detail::HasResourcePath<T>) path = std::string_view(T::ResourcePath);
        cache.emplace(type, path);
        return path;
    }

    // The path of one constant of an enumeration, or none (also for an enumeration without a
    // table, and for a value that is no constant of its table).
    template <typename E>
        requires std::is_enum_v<E>
    static Path GetPath(E value) {
        auto& cache = EnumPathCache();
        const auto key = std::make_pair(std::type_index(typeid(E)), static_cast<std::int64_t>(value));
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        Path path;
        if constexpr (rk::client::detail::HasEnumPathTable<E>) {
            for (const auto& [constant, entry] : EnumPathTable<E>::Entries)
                if (constant == value) {
                    path = std::string_view(entry);
                    break;
                }
        }
        cache.emplace(key, path);
        return path;
    }

    // Entries cached so far (classes and enumeration constants), for diagnostics.
    static std::size_t CachedCount() { return TypePathCache().size() + EnumPathCache().size(); }

private:
    static std::map<std::type_index, Path>& TypePathCache();
    static std::map<std::pair<std::type_index, std::int64_t>, Path>& EnumPathCache();
};
