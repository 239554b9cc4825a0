# The client's receive path for game-server frames (on protocol/core only, with its own classes).
rk_fuzz(fuzz_client_framing SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_client_framing.cpp DEPS rk_client_System_Managers)
