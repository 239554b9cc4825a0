# bench_user: the account model's handlers of long server lists (the event history and its
# stored marks, event mission counts, conditional offers and packages) at growing lengths; the
# reported complexity shows the time growing linearly with the list.
if(TARGET rk_client_User)
  rk_bench(bench_user SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_user.cpp DEPS rk_client_User rk_client_System_Managers_Match)
  target_link_libraries(bench_user PRIVATE benchmark::benchmark_main)
endif()
