rk_fuzz(fuzz_content_catalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_content_catalogue.cpp DEPS rk_platform_content)
