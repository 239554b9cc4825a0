# The collection page and its panels, the all-pilots, linked-account picture, unlink, grimoire
# and level-up popups.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Collection rk_client_Lobby_Popup_AllRakmoor
                      rk_client_Lobby_Popup_DunmothProfileSelect rk_client_Lobby_Popup_DunmothDisconnect
                      rk_client_Lobby_Popup_GrimoireSend rk_client_Lobby_Popup_LevelUp rk_client_Lobby_Screen_SuperRakmoor)

# The collection page of the named sample account in a window, one run per tab (the menu at
# frame 320, its Collection entry at 360, the tab at 720): light text where the page's title,
# the chosen item's name and the equip area (or the slot captions) are drawn. Skipped without a
# display.
if(TARGET rk_fake_servers)
  # tab: the boxes of its texts (x,y,w,h from the top-left of the 960 x 540 window)
  set(collection_tab0 "400,65,160,30 530,438,125,24 555,484,75,20")   # title, "Star badge", "Equipped"
  set(collection_tab1 "400,65,160,30 128,160,60,16 90,410,140,18")   # title, "In match", the automatic slots' caption
  set(collection_tab2 "400,65,160,30 556,440,72,20 555,484,75,20")   # title, "Sword", "Equipped"
  set(collection_tab3 "400,65,160,30 530,438,128,24 555,484,75,20")   # title, "Rare frame", "Equipped"
  foreach(tab 0 1 2 3)
    add_test(NAME rakmoor_client_collection_tab${tab}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
              $<TARGET_FILE:rakmoor> client --server {game} --frames 820
              --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/collection-tab${tab}.input
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/collection-tab${tab}.png
              --data ${CMAKE_CURRENT_BINARY_DIR}/client-collection-tab${tab}-data)
    set_tests_properties(rakmoor_client_collection_tab${tab}_screenshot PROPERTIES TIMEOUT 120
                         PASS_REGULAR_EXPRESSION "screenshot written to" SKIP_REGULAR_EXPRESSION "cannot open a window"
                         LABELS window FIXTURES_SETUP rakmoor_collection_tab${tab})
    separate_arguments(boxes UNIX_COMMAND "${collection_tab${tab}}")
    add_test(NAME rakmoor_client_collection_tab${tab}_screenshot_check
             COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/collection-tab${tab}.png ${boxes})
    set_tests_properties(rakmoor_client_collection_tab${tab}_screenshot_check PROPERTIES LABELS window
                         FIXTURES_REQUIRED rakmoor_collection_tab${tab})
  endforeach()
endif()
