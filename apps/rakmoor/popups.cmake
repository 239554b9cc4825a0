# The popup gallery: every popup, toast and blocker of the road and the match in a hidden window
# on the built sample content (skipped without a display, like the other window tests).
rk_tests_wanted(rk_popup_gallery_wanted)
if(rk_popup_gallery_wanted AND TARGET rk_client_Tutorial)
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
if(rk_popup_gallery_wanted)
  function(rk_scene_images_test)
    get_target_property(libs rakmoor LINK_LIBRARIES)
    get_target_property(defs rakmoor COMPILE_DEFINITIONS)
    add_executable(rakmoor_scene_images ${CMAKE_CURRENT_SOURCE_DIR}/tests/SceneImagesTest.cpp
                   ${CMAKE_CURRENT_SOURCE_DIR}/ClientSetup.cpp)
    target_link_libraries(rakmoor_scene_images PRIVATE ${libs} GTest::gtest GTest::gtest_main)
    target_compile_definitions(rakmoor_scene_images PRIVATE ${defs})
    target_compile_options(rakmoor_scene_images PRIVATE ${RK_WARNINGS})
    add_dependencies(rakmoor_scene_images content_sample)
    gtest_discover_tests(rakmoor_scene_images WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "RK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 300 DISCOVERY_TIMEOUT 60)
  endfunction()
  cmake_language(DEFER CALL rk_scene_images_test)
endif()
