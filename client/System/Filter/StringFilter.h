#pragma once
// The word filter: masks every forbidden word of the word-filter table with asterisks. Words are
// matched without regard to case (each UTF-16 unit upper-cased on its own, so positions in the
// upper-cased text are positions in the given text); at each position the longest word wins and
// matches never overlap. The replaced units become one "*" each; the rest keeps its own case.
//
//   const std::string shown = StringFilter::Filter(message);
#include <map>
#include <memory>
#include <string>
#include <string_view>

class StringFilter {
public:
    struct SlangNode {
        std::map<char16_t, std::unique_ptr<SlangNode>> slangNodes;
        bool IsLeafNode = false;
    };

    // The text with every forbidden word masked; the given text itself when none is found. Loads
    // the word list on first use; while no word table is loaded every text passes (and the list
    // is loaded on a later call). Never fails.
    static std::string Filter(std::string_view originalString);

    // The root of the word tree (built on first use of Filter).
    static const SlangNode& Root();
    static bool IsInitialized();
    // Forgets the word tree, so the next Filter reads the table again (a new table; tests).
    static void Reset();

    // Length in UTF-16 units of the longest word starting at `position` of the upper-cased text,
    // 0 when none.
    static std::size_t LongestMatch(std::u16string_view upper, std::size_t position);
};
