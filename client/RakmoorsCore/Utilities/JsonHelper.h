#pragma once
// JSON arrays wrapped in an object: {"data": [...]}. T needs nlohmann's to_json / from_json.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

struct JsonHelper {
    template <typename T>
    struct Wrapper {
        std::vector<T> data;
    };

    // The array in member "data" of a JSON object. Throws nlohmann::json::exception on text
    // that is not JSON, has no "data" array, or holds elements that are no T.
    template <typename T>
    static std::vector<T> FromJson(std::string_view json) {
        const nlohmann::json doc = nlohmann::json::parse(json);
        return doc.at("data").get<std::vector<T>>();
    }
    template <typename T>
    static std::string ToJson(const std::vector<T>& array) {
        nlohmann::json doc = nlohmann::json::object();
        doc["data"] = array;
        return doc.dump();
    }
};
