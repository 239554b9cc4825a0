#pragma once
// The projectile templates, as 2D stand-ins:
//   "Prefabs/Views/Projectiles/<kind>"    an EntityView (predicted, following the entity, its
//                                         objects reused) and the kind's view script, for every
//                                         kind script
//   "Prefabs/Projectiles/<name>.prefab"   a model per Projectile row PrefabName, per skin
//                                         projectile replacement and per name the views fix: the
//                                         picture "Prefabs/Projectiles/<name>.png" lying flat, a
//                                         short trail and the client data; the breath ends by
//                                         its emission component, the bandage has its tip, the
//                                         boomerang its "State" animator, the hook its "geo_grp"
// The models of the loaded tables are registered when this is called and again whenever a
// match scene is built (new rows after a table reload); registering is idempotent.
#include <string>
#include <vector>

void RegisterProjectilePrefabs();

namespace ProjectilePrefabs {
inline constexpr const char* kViewPrefix = "Prefabs/Views/Projectiles/";
// The model names fixed by the views, beside the tables' ones.
const std::vector<std::string>& FixedModelNames();
// Every model name the loaded tables give (rows and skin replacements) and the fixed ones.
std::vector<std::string> ModelNames();
}  // namespace ProjectilePrefabs
