# The skin and unit purchase popups and the reward previews, opened by path (the presenter, the
# reward slots). The claiming popups of every reward kind live in the reveal's libraries linked
# in lobby.cmake.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_PurchasePreview rk_client_Lobby_Popup_RewardPreview)

# The reveal and the previews in a window on the sample account (skipped without a display):
# the reward mail's pilot reveal, then its skin reveal, and the season pass reward's preview.
# Each run keeps its screenshot; the checks look for light text where the names are drawn.
if(TARGET rk_fake_servers AND TARGET rakmoor_check_lobby_text)
  # name; input script; frames; the boxes of white text: the unit's name and the letter of its
  # model; the skin's name, its unit and its icon; the pilot's name and the preview's two buttons.
  foreach(shot IN ITEMS "unit;reveal-mail;720;415,470,130,26;430,270,100,110"
                        "collection;reveal-collection;980;100,400,160,30;145,368,70,20;130,175,100,60"
                        "preview;reveal-preview;720;255,160,105,30;270,348,75,22;295,408,30,22")
    list(GET shot 0 name)
    list(GET shot 1 script)
    list(GET shot 2 frames)
    # Every run starts from an empty device profile: the pass page's new-season notice shows once
    # per profile, and the preview's script closes it.
    add_test(NAME rakmoor_client_reveal_${name}_fresh_profile
             COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_CURRENT_BINARY_DIR}/client-reveal-${name}-data)
    set_tests_properties(rakmoor_client_reveal_${name}_fresh_profile PROPERTIES LABELS window
                         FIXTURES_SETUP rakmoor_reveal_${name}_fresh_profile)
    add_test(NAME rakmoor_client_reveal_${name}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
              $<TARGET_FILE:rakmoor> client --server {game} --frames ${frames}
              --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/${script}.input
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/reveal-${name}.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-reveal-${name}-data)
    set_tests_properties(rakmoor_client_reveal_${name}_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_reveal_${name}_screenshot
                         FIXTURES_REQUIRED rakmoor_reveal_${name}_fresh_profile)
    list(SUBLIST shot 3 -1 boxes)
    add_test(NAME rakmoor_client_reveal_${name}_screenshot_check
             COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/reveal-${name}.png ${boxes})
    set_tests_properties(rakmoor_client_reveal_${name}_screenshot_check PROPERTIES LABELS window
                         FIXTURES_REQUIRED rakmoor_reveal_${name}_screenshot)
  endforeach()
endif()

# The unit purchase popup drawn in a hidden window on the built sample content (no page of this
# build opens it yet: the shop and the unit pages do).
rk_tests_wanted(rk_reveal_gallery_wanted)
if(rk_reveal_gallery_wanted AND TARGET rk_client_Lobby_Popup_PurchasePreview)
  add_executable(rakmoor_reveal_gallery ${CMAKE_CURRENT_SOURCE_DIR}/tests/RevealGalleryTest.cpp
                 ${PROJECT_SOURCE_DIR}/platform/engine/window/tests/SystemLeaks.cpp)
  target_link_libraries(rakmoor_reveal_gallery PRIVATE rk_client_Lobby_Popup_PurchasePreview rk_platform_engine_window
                        GTest::gtest GTest::gtest_main)
  target_compile_options(rakmoor_reveal_gallery PRIVATE ${RK_WARNINGS})
  target_compile_definitions(rakmoor_reveal_gallery PRIVATE RK_BUILT_CONTENT_DIR="${PROJECT_BINARY_DIR}/content/sample")
  add_dependencies(rakmoor_reveal_gallery content_sample)
  gtest_discover_tests(rakmoor_reveal_gallery WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "RK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS window DISCOVERY_TIMEOUT 60)
endif()
