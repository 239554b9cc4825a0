# The room's frames, payload values and the lock-step input message (docs/room.md).
rk_fuzz(fuzz_room_frames SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_room_frames.cpp DEPS rk_platform_room rk_platform_lockstep)
