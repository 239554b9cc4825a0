# Decoders of message bodies and frames from the game server.
rk_fuzz(fuzz_protocol SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_protocol.cpp DEPS rk_protocol_C2G)
target_link_libraries(fuzz_protocol PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,rk_protocol_server>")  # the server classes file themselves
