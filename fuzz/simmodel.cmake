# Decoders of the simulation model that read bytes from peers and the game server.
rk_fuzz(fuzz_sim_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_sim_model.cpp DEPS rk_sim_model)
rk_fuzz(fuzz_sim_assets SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_sim_assets.cpp DEPS rk_sim_model)
