# Decoders of the lock-step kit that read bytes from elsewhere: frame snapshots, bit streams, the
# asset database, input recordings, inputs and commands.
rk_fuzz(fuzz_lockstep_snapshot SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_lockstep_snapshot.cpp DEPS rk_platform_lockstep)
rk_fuzz(fuzz_lockstep_assets SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_lockstep_assets.cpp DEPS rk_platform_lockstep)
rk_fuzz(fuzz_lockstep_inputs SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_lockstep_inputs.cpp DEPS rk_platform_lockstep)
