#pragma once
// The sub-object templates, as 2D stand-ins:
//   "Prefabs/Views/SubObjects/<type>"   an EntityView (predicted, following the entity) and the
//                                       type's view script (paired by name; the chain bomb and
//                                       other script-less types get the plain base), with the
//                                       named children the scripts look for ("Shadow", the
//                                       chain's line linker, the fox's guide); the view
//                                       objects are reused (EntityView::ReuseObject)
//   the Dryad turret model at its pilot path ("InGame" → "SkillObj_02"), with the animator
//   triggers "Attack" and "Disappear"
#include <string>
#include <vector>

void RegisterSubObjectPrefabs();

namespace SubObjectPrefabs {
inline constexpr const char* kViewPrefix = "Prefabs/Views/SubObjects/";
// Every sub-object type name that has a template.
const std::vector<std::string>& TypeNames();
}  // namespace SubObjectPrefabs
