# The account model's handlers over any decodable body of the messages it follows.
if(TARGET rk_client_User)
  rk_fuzz(fuzz_account_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_account_model.cpp DEPS rk_client_User)
endif()
