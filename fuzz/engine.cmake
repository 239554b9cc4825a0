# Engine readers of outside bytes: asset headers (PNG, WAV, Ogg) and rich-text markup.
rk_fuzz(fuzz_engine_assets SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_engine_assets.cpp DEPS rk_platform_engine)
