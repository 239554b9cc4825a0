rk_fuzz(fuzz_tables_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_tables_reader.cpp DEPS rk_tables)
rk_fuzz(fuzz_tables_json SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_tables_json.cpp DEPS rk_tables)
