# The season pass popups, the ranked game page and the ranked reward popups.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_NewSeason rk_client_Lobby_Popup_PassPointPurchase
                      rk_client_Lobby_Popup_PremiumPassActive rk_client_Lobby_Popup_BattlePassLevelSkip
                      rk_client_Lobby_Screen_RankGame rk_client_Lobby_Popup_RankGameRewardGuide rk_client_Lobby_Popup_RankReward)
