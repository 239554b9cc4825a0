#pragma once
// The rows of a table in file order, with the arena their string and array columns view
// (TableString.h). A table keeps its RowArray for its whole life; moving one keeps every view
// valid. It converts both ways with std::vector<Row>: rows built in code own their bytes.
#include <utility>
#include <vector>

#include "tables/TableArena.h"

namespace rk::tables {

template <typename Row>
class RowArray : public std::vector<Row> {
public:
    using Base = std::vector<Row>;
    RowArray() = default;
    RowArray(Base rows) : Base(std::move(rows)) {}
    RowArray(std::initializer_list<Row> rows) : Base(rows) {}
    RowArray(const RowArray& o) : Base(o) {}  // the copied rows own their bytes
    RowArray(RowArray&&) noexcept = default;
    RowArray& operator=(const RowArray& o) {
        if (this != &o) *this = RowArray(o);
        return *this;
    }
    RowArray& operator=(RowArray&&) noexcept = default;

    TableArena& Arena() noexcept { return arena_; }
    const TableArena& Arena() const noexcept { return arena_; }

private:
    // Declared after the rows' storage would be wrong: the rows (views) die before the arena
    // either way, as a view's destruction touches nothing.
    TableArena arena_;
};

}  // namespace rk::tables
