target_link_libraries(rakmoor PRIVATE rk_protocol_C2G rk_protocol_server)

# The inspection command end to end: a body from JSON, a body back to JSON with the session
# token redacted, and the non-zero exit of a malformed body and of an id without a class.
add_test(NAME rakmoor_msg_encode
         COMMAND rakmoor msg encode C2G.SelectRobotReq "{\"robotMasterID\":201}")
set_tests_properties(rakmoor_msg_encode PROPERTIES PASS_REGULAR_EXPRESSION "^92 CE 00 0F 42 4B CC C9\n$")
add_test(NAME rakmoor_msg_decode COMMAND rakmoor msg decode 1000044 "93 CE 00 0F 42 6C A3 74 30 6B 2A")
set_tests_properties(rakmoor_msg_decode PROPERTIES
                     PASS_REGULAR_EXPRESSION "\"token\": \"\\[redacted\\]\",\n  \"playerUID\": 42"
                     FAIL_REGULAR_EXPRESSION "t0k")
add_test(NAME rakmoor_msg_decode_malformed COMMAND rakmoor msg decode 1000011 "92 A1 78")
add_test(NAME rakmoor_msg_decode_unknown_id COMMAND rakmoor msg decode 5 "91 00")
set_tests_properties(rakmoor_msg_decode_malformed rakmoor_msg_decode_unknown_id PROPERTIES WILL_FAIL TRUE)

# The server channels' classes are filed too.
add_test(NAME rakmoor_msg_encode_server
         COMMAND rakmoor msg encode G2GL.TSTeamStartMatchmakingSig "{\"leaderPlayerUID\":9}")
set_tests_properties(rakmoor_msg_encode_server PROPERTIES PASS_REGULAR_EXPRESSION "^93 CE 00 1E 87 7D C0 09\n$")
add_test(NAME rakmoor_msg_decode_server COMMAND rakmoor msg decode 2000852 "93 CE 00 1E 87 D4 00 02")
set_tests_properties(rakmoor_msg_decode_server PROPERTIES PASS_REGULAR_EXPRESSION "\"FinalScore\": 2\\.0")
