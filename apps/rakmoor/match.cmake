target_link_libraries(rakmoor PRIVATE rk_sim_flow rk_tables rk_platform_content rk_platform_lockstepnet)
# The default content folder of `rakmoor match`: the sample content this build makes.
target_compile_definitions(rakmoor PRIVATE RK_SAMPLE_CONTENT_DIR="${CMAKE_BINARY_DIR}/content/sample")

# The runner end to end on the sample content: a short match, a refused start (exit 2), a
# recording replayed to the same checksums and, with one input altered, the tick that differs
# (exit 4), the sync test through a whole short match.
add_executable(rakmoor_alter_recording ${CMAKE_CURRENT_SOURCE_DIR}/tests/AlterRecording.cpp)
target_link_libraries(rakmoor_alter_recording PRIVATE rk_platform_lockstep)
target_compile_options(rakmoor_alter_recording PRIVATE ${RK_WARNINGS})
add_test(NAME rakmoor_match
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/match.sh $<TARGET_FILE:rakmoor> $<TARGET_FILE:rakmoor_alter_recording>
          ${CMAKE_CURRENT_BINARY_DIR}/match)
