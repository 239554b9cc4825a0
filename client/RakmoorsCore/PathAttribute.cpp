/*
 * Keeps both lookup caches as function-local statics, built on first use and shared by all
 * instantiations of the header's templates.
 */
#include "client/RakmoorsCore/PathAttribute.h"

std::map<std::type_index, PathAttribute::Path>& PathAttribute::TypePathCache() {
    static std::map<std::type_index, Path> cache;
    return cache;
}

std::map<std::pair<std::type_index, std::int64_t>, PathAttribute::Path>& PathAttribute::EnumPathCache() {
    static std::map<std::pair<std::type_index, std::int64_t>, Path> cache;
    return cache;
}
