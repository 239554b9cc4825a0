/*
 * Forbidden words are kept in a tree with one child per upper-cased UTF-16 unit, held in one
 * process-wide state that Filter fills on demand. Filter then walks the text from left to right,
 * asks LongestMatch at each position it has not yet masked and overwrites the matched units.
 */
#include "client/System/Filter/StringFilter.h"

#include "platform/base/Text.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"

namespace {

struct FilterState {
    StringFilter::SlangNode root;
    bool initialized = false;
};

FilterState& State() {
    static FilterState state;
    return state;
}

void AddWord(StringFilter::SlangNode& root, std::string_view word) {
    const std::u16string upper = rk::text::ToUpperUnits(rk::text::ToUtf16(word));
    // An empty row would otherwise mark the root itself as a word end.
    if (upper.empty()) return;
    StringFilter::SlangNode* node = &root;
    for (const char16_t unit : upper) {
        std::unique_ptr<StringFilter::SlangNode>& child = node->slangNodes[unit];
        if (!child) child = std::make_unique<StringFilter::SlangNode>();
        node = child.get();
    }
    node->IsLeafNode = true;
}

void LoadWhenNeeded() {
    FilterState& state = State();
    if (state.initialized) return;
    const auto& table = Tables::StringFilter();
    if (!table) return;  // nothing to filter with yet; read the table on a later call
    for (const StringFilterTableRow& row : *table) AddWord(state.root, row.WordFilter);
    // Set only after a table was read, an empty one included, so a missing table is tried again.
    state.initialized = true;
}

}  // namespace

const StringFilter::SlangNode& StringFilter::Root() { return State().root; }
bool StringFilter::IsInitialized() { return State().initialized; }

void StringFilter::Reset() {
    // Only the children go; the root object stays, so a reference from Root() remains valid.
    State().root.slangNodes.clear();
    State().root.IsLeafNode = false;
    State().initialized = false;
}

std::size_t StringFilter::LongestMatch(std::u16string_view upper, std::size_t position) {
    const SlangNode* node = &State().root;
    std::size_t longest = 0;
    for (std::size_t i = position; i < upper.size(); ++i) {
        const auto next = node->slangNodes.find(upper[i]);
        if (next == node->slangNodes.end()) break;
        node = next->second.get();
        // A word end does not stop the walk: with AB and ABCD, "ABCX" reaches C, fails at X and
        // returns 2.
        if (node->IsLeafNode) longest = i - position + 1;
    }
    return longest;
}

std::string StringFilter::Filter(std::string_view originalString) {
    LoadWhenNeeded();
    if (State().root.slangNodes.empty()) return std::string(originalString);
    std::u16string output = rk::text::ToUtf16(originalString);
    const std::u16string upper = rk::text::ToUpperUnits(output);
    bool changed = false;
    for (std::size_t p = 0; p < upper.size();) {
        const std::size_t n = LongestMatch(upper, p);
        if (n == 0) {
            ++p;
            continue;
        }
        for (std::size_t i = p; i < p + n; ++i) output[i] = u'*';
        changed = true;
        p += n;
    }
    // Text without a match is returned from the original bytes, without the round trip through
    // UTF-16.
    return changed ? rk::text::ToUtf8(output) : std::string(originalString);
}
