/*
 * Gathers the table types from compile-time chunks into one list, built on first use, and runs
 * loading, name lookup and clearing through it. A load finds the type by name, wraps the bytes in
 * a reader and passes that to the type's own load function; the stream overload first drains the
 * stream into a buffer, then takes the same path. The property accessors return their table's slot
 * directly, without consulting the list.
 */
#include "tables/Tables.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <streambuf>

#include "platform/base/Log.h"
#include "tables/AllTables.h"
#include "tables/TableCatalogue.h"
#include "tables/TableCatalogueChunk.h"
#include "tables/TableNames.h"

namespace rk::tables {
namespace {

template <std::size_t... K>
std::vector<TableType> CollectChunks(std::index_sequence<K...>) {
    std::vector<catalogue::IndexedTableType> indexed;
    (catalogue::AddChunk<K>(indexed), ...);
    // Chunks append in chunk order, so sorting by index makes the final order independent of which
    // chunk holds a table.
    std::sort(indexed.begin(), indexed.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    std::vector<TableType> types;
    types.reserve(indexed.size());
    for (auto& t : indexed) types.push_back(t.type);
    return types;
}

const std::vector<TableType>& Catalogue() {
    static const std::vector<TableType> types = CollectChunks(std::make_index_sequence<catalogue::kChunks>{});
    return types;
}

}  // namespace

std::span<const TableType> DeclaredTables() { return Catalogue(); }

// Compares exact names one by one. The returned pointer stays valid because the list never changes
// once built.
const TableType* FindDeclaredTable(std::string_view name) {
    for (const TableType& t : Catalogue())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace rk::tables

rk::tables::TableRandom& Tables::Random() { return rk::tables::SharedTableRandom(); }

// The assertion stops compilation when a table's FileName differs from its property name.
#define RK_TABLES_PROPERTY_(Name)                                          \
    const std::shared_ptr<const Name##Table>& Tables::Name() {             \
        static_assert(Name##Table::FileName == #Name, "file name matches"); \
        return rk::tables::TableSlot<Name##Table>::value;                  \
    }
RK_DECLARED_TABLES(RK_TABLES_PROPERTY_)
#undef RK_TABLES_PROPERTY_

rk::tables::LoadResult Tables::Load_Seperate(std::span<const std::uint8_t> file, std::string_view fileName) {
    using namespace rk::tables;
    if (const TableType* type = FindDeclaredTable(fileName)) {
        TableReader reader(file, type->name);
        return {LoadOutcome::Loaded, type->load(reader)};
    }
    if (IsTableName(fileName)) {
        rk::Log::Warning("{}The columns of table {} are not declared yet; skipped",
                         rk::Log::Prefix("Tables", "Load_Seperate"), fileName);
        return {LoadOutcome::NotDeclared, 0};
    }
    return {LoadOutcome::Unknown, 0};
}

rk::tables::LoadResult Tables::Load_Seperate(std::istream& stream, std::string_view fileName) {
    // An undeclared name returns before any bytes are needed, so an empty span will do and the
    // stream is left unread.
    if (!IsDeclared(fileName)) return Load_Seperate(std::span<const std::uint8_t>(), fileName);
    // Read into one buffer: sized once when the stream can tell how much is left, then taken in
    // large pieces to its end (all of it so when the stream cannot seek).
    std::vector<std::uint8_t> bytes;
    if (!stream.rdbuf()) return Load_Seperate(std::span<const std::uint8_t>(bytes), fileName);
    std::streambuf& in = *stream.rdbuf();
    const auto here = in.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here != std::streampos(-1)) {
        const auto end = in.pubseekoff(0, std::ios::end, std::ios::in);
        // Measuring moved the read position to the end; without this step the loop would find
        // nothing to read.
        in.pubseekpos(here, std::ios::in);
        if (end != std::streampos(-1) && end > here) bytes.resize(static_cast<std::size_t>(end - here));
    }
    std::size_t size = 0;
    for (;;) {
        // A full buffer may already hold everything. sgetc peeks without consuming, so an exactly
        // sized buffer stops here without growing; otherwise an empty one grows to 65536 bytes,
        // then 131072.
        if (size == bytes.size()) {
            if (std::streambuf::traits_type::eq_int_type(in.sgetc(), std::streambuf::traits_type::eof())) break;
            bytes.resize(std::max<std::size_t>(bytes.size() * 2, 1 << 16));
        }
        const std::streamsize got =
            in.sgetn(reinterpret_cast<char*>(bytes.data() + size), static_cast<std::streamsize>(bytes.size() - size));
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
    }
    // Cuts off the unfilled tail, so the reader sees only bytes that came from the stream.
    bytes.resize(size);
    return Load_Seperate(std::span<const std::uint8_t>(bytes), fileName);
}

bool Tables::IsDeclared(std::string_view fileName) { return rk::tables::FindDeclaredTable(fileName) != nullptr; }

void Tables::Clear() {
    for (const auto& t : rk::tables::DeclaredTables()) t.clear();
}
