# The shop page and its popups, registered from RegisterClientScenes().
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Shop rk_client_Lobby_Popup_ShopRefreshPopup
                      rk_client_Lobby_Popup_FilterSelectPopup rk_client_Lobby_Popup_PackageBuyPopup
                      rk_client_Lobby_Popup_ConditionalShopPopup rk_client_Lobby_Popup_EncouragePackagePopup
                      rk_client_Lobby_Popup_RewardInfoPopup)

# The shop of the named sample account in a window, reached through the lobby: the Home tab with
# its bundles, the Skins tab with the unit filter open, the package buy popup and the lobby's
# conditional offers; a pixel check of a few text boxes in each. Skipped without a display.
if(TARGET rk_fake_servers AND TARGET rakmoor_check_lobby_text)
  # name, frames, text boxes (x,y,w,h from the top left of the 960 x 540 picture)
  set(shop_shots
      "home|480|440,65,80,30|400,185,90,20|250,362,80,18"
      "skin-filter|600|400,60,160,25|272,100,40,14|565,452,25,16"
      "package|580|458,80,45,22|255,143,100,16|540,328,130,18"
      "conditional|320|472,80,180,22|96,268,50,14|338,143,100,16")
  foreach(shot IN LISTS shop_shots)
    string(REPLACE "|" ";" parts "${shot}")
    list(POP_FRONT parts name frames)
    add_test(NAME rakmoor_client_shop_${name}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
              $<TARGET_FILE:rakmoor> client --server {game} --frames ${frames}
              --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/shop-${name}.input
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/shop-${name}.png
              --data ${CMAKE_CURRENT_BINARY_DIR}/client-shop-${name}-data)
    set_tests_properties(rakmoor_client_shop_${name}_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_shop_${name})
    add_test(NAME rakmoor_client_shop_${name}_screenshot_check
             COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/shop-${name}.png --min-light 10 ${parts})
    set_tests_properties(rakmoor_client_shop_${name}_screenshot_check PROPERTIES LABELS window
                         FIXTURES_REQUIRED rakmoor_client_shop_${name})
  endforeach()
endif()

# Headless, end to end: the shop opened from the lobby, the free daily item bought with one tap
# on the fake game server and its reward revealed.
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_shop_purchase
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --headless --server {game} --frames 760
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/shop-buy.input --data ${CMAKE_CURRENT_BINARY_DIR}/client-shop-purchase-data)
  set_tests_properties(rakmoor_client_shop_purchase PROPERTIES TIMEOUT 120
                       PASS_REGULAR_EXPRESSION "page ShopScreen.*popup BoxOpenPopup.*popup ItemClaimingPopup_Currencies")
endif()
