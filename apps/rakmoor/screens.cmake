# The popup gallery: every popup, toast and blocker of the road and the match in a hidden window
# on the built sample content (skipped without a display, like the other window tests).
rk_tests_wanted(rk_screen_tests_wanted)
if(rk_screen_tests_wanted AND TARGET rk_client_Tutorial)
  add_executable(rakmoor_popup_gallery ${CMAKE_CURRENT_SOURCE_DIR}/tests/PopupGalleryTest.cpp
                 ${PROJECT_SOURCE_DIR}/platform/engine/window/tests/SystemLeaks.cpp)
  target_link_libraries(rakmoor_popup_gallery PRIVATE rk_client_System_Popup rk_client_Tutorial rk_platform_engine_window
                        GTest::gtest GTest::gtest_main)
  target_compile_options(rakmoor_popup_gallery PRIVATE ${RK_WARNINGS})
  target_compile_definitions(rakmoor_popup_gallery PRIVATE RK_BUILT_CONTENT_DIR="${PROJECT_BINARY_DIR}/content/sample")
  add_dependencies(rakmoor_popup_gallery content_sample)
  gtest_discover_tests(rakmoor_popup_gallery WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "RK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS window DISCOVERY_TIMEOUT 60)
endif()

# The shown images of the road's scenes, the result scene and a running match's HUD all have
# pictures (headless, on the built sample content). It links what the client links, once every
# part of the client's link list is known.
if(rk_screen_tests_wanted)
  function(rk_scene_images_test)
    get_target_property(libs rakmoor LINK_LIBRARIES)
    get_target_property(defs rakmoor COMPILE_DEFINITIONS)
    add_executable(rakmoor_scene_images ${CMAKE_CURRENT_SOURCE_DIR}/tests/SceneImagesTest.cpp
                   ${CMAKE_CURRENT_SOURCE_DIR}/ClientSetup.cpp ${PROJECT_SOURCE_DIR}/platform/engine/window/tests/SystemLeaks.cpp)
    target_link_libraries(rakmoor_scene_images PRIVATE ${libs} GTest::gtest GTest::gtest_main)
    target_compile_definitions(rakmoor_scene_images PRIVATE ${defs})
    target_compile_options(rakmoor_scene_images PRIVATE ${RK_WARNINGS})
    add_dependencies(rakmoor_scene_images content_sample)
    gtest_discover_tests(rakmoor_scene_images WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "RK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 300 LABELS window DISCOVERY_TIMEOUT 60)
  endfunction()
  cmake_language(DEFER CALL rk_scene_images_test)
endif()

# The end-to-end runs fail on any text key the client asks for that the sample's Language table
# lacks (Strings logs "no Language row for key '...'" once per key): a missing key is found here,
# not by a player. Set once every part has added its tests.
function(rk_missing_text_keys_fail)
  foreach(t rakmoor_client_road_to_lobby rakmoor_client_road_over_http rakmoor_client_road_to_tutorial
            rakmoor_client_offline_trial rakmoor_client_offline_battle_royale rakmoor_client_tutorial_steps
            rakmoor_client_find_match_room rakmoor_client_result_from_server rakmoor_client_input_script)
    if(TEST ${t})
      set_property(TEST ${t} APPEND PROPERTY FAIL_REGULAR_EXPRESSION "no Language row for key")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL rk_missing_text_keys_fail)
