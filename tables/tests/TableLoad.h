#pragma once
// Loads rows into the holder through a table file written by the table-file writer, the way
// the loading road does (tests only).
#include <memory>
#include <vector>

#include "tables/Columns.h"
#include "tables/Tables.h"

namespace rk::tables::testing {

template <typename T>
std::shared_ptr<const T> LoadRows(const std::vector<typename T::Row>& rows) {
    const std::vector<std::uint8_t> file = WriteTableFile<typename T::Row>(rows);
    Tables::Load_Seperate(file, T::FileName);
    return TableSlot<T>::value;
}

}  // namespace rk::tables::testing
