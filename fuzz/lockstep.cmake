# Decoders of the lock-step kit that read bytes from elsewhere: frame snapshots and bit streams.
rk_fuzz(fuzz_lockstep_snapshot SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_lockstep_snapshot.cpp DEPS rk_platform_lockstep)
