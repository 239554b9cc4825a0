# The trophy road page and the unit pages' popups (power stones, level-up confirm, power-shot
# exchange, the selectable power-shot list, ascension and awakening).
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Trophy rk_client_Lobby_Popup_PowerStonePopup
                      rk_client_Lobby_Popup_LevelUpConfirmPopup rk_client_Lobby_Popup_ExchangePopup
                      rk_client_Lobby_Popup_SelectablePowershotPopup rk_client_Lobby_Popup_AscensionPopup
                      rk_client_Lobby_Popup_AwakeningPopup)

# Screenshots of the named sample account under a window: the trophy road (the lobby's trophy
# panel, then the account's road), the power-stone popup and the level-up confirm popup (each
# shown by --open-popup for the account's highest pilot). Skipped without a display.
if(TARGET rk_fake_servers AND TARGET rakmoor_check_lobby_text)
  set(trophy_script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json)
  add_test(NAME rakmoor_client_trophy_road_screenshot
    COMMAND rk_fake_servers --script ${trophy_script} --
            $<TARGET_FILE:rakmoor> client --server {game} --frames 560
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/trophy-road.input
            --screenshot ${CMAKE_CURRENT_BINARY_DIR}/trophy-road.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-trophy-road-data)
  set_tests_properties(rakmoor_client_trophy_road_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_trophy_road)
  add_test(NAME rakmoor_client_trophy_road_screenshot_check
           # title, the header's trophies, a step's threshold
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/trophy-road.png
                   380,65,200,35 830,135,70,25 355,290,45,20)
  set_tests_properties(rakmoor_client_trophy_road_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_trophy_road)
  foreach(popup PowerStonePopup LevelUpConfirmPopup)
    add_test(NAME rakmoor_client_${popup}_screenshot
      COMMAND rk_fake_servers --script ${trophy_script} --
              $<TARGET_FILE:rakmoor> client --server {game} --frames 320 --open-popup Prefabs/UI/Popup/${popup}
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/${popup}.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-${popup}-data)
    set_tests_properties(rakmoor_client_${popup}_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_${popup})
  endforeach()
  add_test(NAME rakmoor_client_PowerStonePopup_screenshot_check
           # title, the locked slot's level, the hint
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/PowerStonePopup.png
                   400,60,160,30 468,172,54,18 565,145,200,22)
  set_tests_properties(rakmoor_client_PowerStonePopup_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_PowerStonePopup)
  add_test(NAME rakmoor_client_LevelUpConfirmPopup_screenshot_check
           # title, the current level, the hit points, the price
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/LevelUpConfirmPopup.png
                   425,90,110,30 412,142,46,28 405,190,60,24 470,386,46,22)
  set_tests_properties(rakmoor_client_LevelUpConfirmPopup_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_LevelUpConfirmPopup)
endif()

# Headless: a claim on the account's trophy road reaches the fake server, whose reply's reward
# reveal opens the box popup.
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_trophy_claim
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --headless --server {game} --frames 700
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/trophy-claim.input --data ${CMAKE_CURRENT_BINARY_DIR}/client-trophy-claim-data)
  set_tests_properties(rakmoor_client_trophy_claim PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "page TrophyScreen.*popup BoxOpenPopup")
endif()
