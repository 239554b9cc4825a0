# Decoders of the shared payload records (the account snapshot and everything it nests).
rk_fuzz(fuzz_protocol_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_protocol_records.cpp DEPS rk_protocol_records)
