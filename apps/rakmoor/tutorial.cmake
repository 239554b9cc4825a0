# The tutorial match played by scripted keys through the HUD's keyboard bindings: its steps
# advance from Ready to End (the controller logs each), the completion popup closes by itself and
# the name entry follows; offline no name can be sent, so it says so and goes on to the lobby.
add_test(NAME rakmoor_client_tutorial_steps
         COMMAND rakmoor client --headless --rules 9000 --map Tutorial --frames 3600 --until Lobby
         --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/tutorial.input --data ${CMAKE_CURRENT_BINARY_DIR}/client-tutorial-data)
set_tests_properties(rakmoor_client_tutorial_steps PROPERTIES TIMEOUT 180
  PASS_REGULAR_EXPRESSION "step 1 \\(Move\\).*step 2 \\(ItemLoot\\).*way blocker .* sinks at step 2.*step 3 \\(PowerUp\\).*step 4 \\(KillMobNPC\\).*step 5 \\(End\\).*popup TutorialCompletePopup.*the name cannot be sent.*scene SetName.*scene Lobby")

# The battle royale's road out with a game server: at Reward the scripted server pushes the
# player's result, so the road goes to "Result" (placing 9, no gains) and its "Lobby" button back
# to the lobby (tests/client-result.sh; the match's room is held by apps/roomserver).
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_result_from_server
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/client-result.sh $<TARGET_FILE:roomserver> $<TARGET_FILE:rakmoor>
            $<TARGET_FILE:rk_fake_servers> ${CMAKE_CURRENT_BINARY_DIR}/client-result)
  set_tests_properties(rakmoor_client_result_from_server PROPERTIES TIMEOUT 240)
endif()
