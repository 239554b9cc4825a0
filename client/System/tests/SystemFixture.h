#pragma once
// A fresh engine and settings per test, a Language table of the rows given, nobody signed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/System/GameSettings.h"
#include "client/System/Prefs.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Scheduler.h"
#include "tables/Columns.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"

namespace systemtest {

// A row with the English, Korean and Thai texts (the other columns empty).
inline LanguageTableRow Text(std::string key, std::string english, std::string korean = {}, std::string thai = {}) {
    LanguageTableRow row;
    row.Key = std::move(key);
    row.English = std::move(english);
    row.Korean = std::move(korean);
    row.Thai = std::move(thai);
    return row;
}

class SystemFixture : public ::testing::Test {
protected:
    SystemFixture() {
        tasks::Scheduler::Main().BindMainThread();
        GameSettings::Unload();
        Prefs::SetPlayerIdProvider(nullptr);
    }
    ~SystemFixture() override {
        GameSettings::Unload();
        Prefs::SetPlayerIdProvider(nullptr);
        Tables::Clear();
    }
    static void LoadLanguage(const std::vector<LanguageTableRow>& rows) {
        const auto file = rk::tables::WriteTableFile<LanguageTableRow>(rows);
        Tables::Load_Seperate(file, LanguageTable::FileName);
    }
    engine::StoredSettings& Store() { return eng.Settings(); }
    engine::Engine eng;
};

}  // namespace systemtest
