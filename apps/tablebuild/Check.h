#pragma once
// The content validator of tablebuild --check.
#include <filesystem>

// Checks a built content folder (Table/*.bytes and DBJson.json): prints "ok" and returns 0, or
// prints each error and returns 1.
int CheckContent(const std::filesystem::path& dir);
