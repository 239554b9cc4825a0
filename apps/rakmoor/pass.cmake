# The season pass popups, the ranked game page and the ranked reward popups.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_NewSeason rk_client_Lobby_Popup_PassPointPurchase
                      rk_client_Lobby_Popup_PremiumPassActive rk_client_Lobby_Popup_BattlePassLevelSkip
                      rk_client_Lobby_Screen_RankGame rk_client_Lobby_Popup_RankGameRewardGuide rk_client_Lobby_Popup_RankReward)

# Screenshots through the real client on the fake servers (skipped without a display), each with a
# check that its texts were drawn (boxes in pixels of the 960 x 540 window, from the top left).
if(TARGET rk_fake_servers)
  function(rakmoor_pass_screenshot name script frames input)
    set(args client --server {game} --frames ${frames})
    if(input)
      list(APPEND args --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/${input})
    endif()
    # Every run starts from an empty device profile: the lobby's guides store what they showed, and
    # a later guide would cover the taps.
    add_test(NAME rakmoor_client_${name}_fresh_profile
             COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_CURRENT_BINARY_DIR}/client-${name}-data)
    set_tests_properties(rakmoor_client_${name}_fresh_profile PROPERTIES LABELS window FIXTURES_SETUP rakmoor_${name}_fresh_profile)
    add_test(NAME rakmoor_client_${name}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/${script} -- $<TARGET_FILE:rakmoor> ${args}
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/${name}.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-${name}-data)
    set_tests_properties(rakmoor_client_${name}_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_RETURN_CODE 77 LABELS window FIXTURES_SETUP rakmoor_${name}_screenshot
                         FIXTURES_REQUIRED rakmoor_${name}_fresh_profile)
    add_test(NAME rakmoor_client_${name}_screenshot_check COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/${name}.png ${ARGN})
    set_tests_properties(rakmoor_client_${name}_screenshot_check PROPERTIES LABELS window FIXTURES_REQUIRED rakmoor_${name}_screenshot)
  endfunction()
  # The ranked page after a weekly claim went to the server and came back done: season "Season 1",
  # the gauge's points, the rank "57th", the weekly timer.
  rakmoor_pass_screenshot(rank-game named-account-solo.json 900 rank-game.input 45,138,110,24 180,352,60,14 185,380,50,22
                          570,163,200,18)
  # The ranked reward guide's tier tab: title, the first and the last tier's gold.
  rakmoor_pass_screenshot(rank-guide named-account-solo.json 900 rank-guide.input 335,55,290,26 395,172,40,16 395,442,45,16)
  # The season reward popup in the reward time: title, tier "Gold", rank "57th".
  rakmoor_pass_screenshot(rank-reward named-account-reward-time.json 420 "" 385,100,190,24 455,266,50,22 455,305,50,20)
  # The pass track: season name, the step gauge's text, the step points under the columns, and the
  # letter of two rewards' pictures (the fourth column's premium and free cells; a cell without
  # its picture is a plain square there). The track opens at its start: the first step to claim,
  # the second, cannot be centred.
  rakmoor_pass_screenshot(pass-track named-account.json 660 pass-track.input 232,52,105,22 700,65,50,16 483,420,32,14
                          435,178,30,26 435,342,30,26)
  # The premium pass popup: title, the two tracks' names.
  rakmoor_pass_screenshot(pass-premium named-account.json 700 pass-premium.input 320,70,320,24 250,132,140,20 540,132,180,20)
endif()
