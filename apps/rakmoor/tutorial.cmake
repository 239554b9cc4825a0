# The tutorial match played by scripted keys through the HUD's keyboard bindings: its steps
# advance from Ready to End (the controller logs each), the completion popup closes by itself and
# the name entry follows.
add_test(NAME rakmoor_client_tutorial_steps
         COMMAND rakmoor client --headless --rules 9000 --map Tutorial --frames 3000 --until SetName
         --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/tutorial.input --data ${CMAKE_CURRENT_BINARY_DIR}/client-tutorial-data)
set_tests_properties(rakmoor_client_tutorial_steps PROPERTIES TIMEOUT 180
  PASS_REGULAR_EXPRESSION "step 1 \\(Move\\).*step 2 \\(ItemLoot\\).*way blocker .* sinks at step 2.*step 3 \\(PowerUp\\).*step 4 \\(KillMobNPC\\).*step 5 \\(End\\).*popup TutorialCompletePopup.*scene SetName")
