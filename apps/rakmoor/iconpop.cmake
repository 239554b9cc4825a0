# The own profile's icon choice, and the developer tools' command, debug and server popups.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_ProfileIconSelect)
foreach(tool rk_client_Lobby_Popup_CheatCommand rk_client_Lobby_Popup_DebugHelper)
  if(TARGET ${tool})
    target_link_libraries(rakmoor PRIVATE ${tool})
  endif()
endforeach()
