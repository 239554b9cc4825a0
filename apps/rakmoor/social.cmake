# The social and account pages: friends, profile, battle log, settings, their popups and the
# lobby's chat panel.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Friend rk_client_Lobby_Popup_FriendDelete rk_client_Lobby_Screen_Setting
                      rk_client_Lobby_Popup_TextLanguage rk_client_Lobby_Popup_VoiceLanguage rk_client_Lobby_Screen_Profile
                      rk_client_Lobby_Popup_UsernameChange rk_client_Lobby_Screen_BattleLog rk_client_UI_Lobby_Chatting)

# Each page on the named sample account in a window, reached from the lobby by its input script;
# the check finds light text in the given boxes (pixels of the 960 x 540 screenshot from the top
# left). Skipped without a display.
if(TARGET rk_fake_servers AND TARGET rakmoor_check_lobby_text)
  function(rakmoor_social_screenshot name frames)
    add_test(NAME rakmoor_client_${name}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
              $<TARGET_FILE:rakmoor> client --server {game} --frames ${frames}
              --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/${name}.input --screenshot ${CMAKE_CURRENT_BINARY_DIR}/${name}.png
              --data ${CMAKE_CURRENT_BINARY_DIR}/client-${name}-data)
    set_tests_properties(rakmoor_client_${name}_screenshot PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_${name}_screenshot)
    add_test(NAME rakmoor_client_${name}_screenshot_check
             COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/${name}.png --min-light 15 ${ARGN})
    set_tests_properties(rakmoor_client_${name}_screenshot_check PROPERTIES LABELS window
                         FIXTURES_REQUIRED rakmoor_client_${name}_screenshot)
  endfunction()
endif()
if(COMMAND rakmoor_social_screenshot)
  # title, a friend's name, the own row's trophies, the requests tab
  rakmoor_social_screenshot(social-friends 500 420,65,120,35 205,235,60,25 525,240,35,22 330,125,80,20)
  # title, name, tag, trophies
  rakmoor_social_screenshot(social-profile 500 430,65,100,35 160,325,40,25 150,375,60,22 565,122,40,25)
  # title, the bot's name and the first board's mode, the duo board's mode
  rakmoor_social_screenshot(social-battlelog 500 400,65,160,35 380,270,40,20 105,122,45,22 105,340,45,22)
  # title, the music row, the text language
  rakmoor_social_screenshot(social-settings 500 415,65,130,35 150,180,55,22 515,443,65,22)
  # the support code row and the logout button of the account tab
  rakmoor_social_screenshot(social-settings-account 600 150,218,110,22 512,368,60,22)
  # the own message after the server's echo, the friend's answer, the room title
  rakmoor_social_screenshot(social-chat 480 235,228,145,22 105,342,150,22 220,125,40,25)
endif()
# The developer cheat panel (RK_DEVELOPER_TOOLS only).
if(TARGET rk_client_Lobby_Popup_Cheat)
  target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_Cheat)
endif()
