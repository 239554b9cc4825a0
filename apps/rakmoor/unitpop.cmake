# The unit select popup and the trial page's skin panel, registered from RegisterClientScenes().
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_UnitSelectPopup)
