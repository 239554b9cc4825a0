target_link_libraries(rakmoor PRIVATE rk_tables)
# Failing content folders: the failed name is reported whole (length, control bytes escaped).
add_test(NAME rakmoor_tables_errors
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/tables-errors.sh $<TARGET_FILE:rakmoor>
          ${CMAKE_CURRENT_BINARY_DIR}/tables-errors)
