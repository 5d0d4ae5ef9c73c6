# The protocol alone, then the real server process with protocol-level peers on loopback.
add_executable(net_tests ${CMAKE_CURRENT_LIST_DIR}/../platform/net/ProtocolTest.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/../platform/net/TransportTest.cpp)
target_link_libraries(net_tests PRIVATE hr_net GTest::gtest GTest::gtest_main)
target_include_directories(net_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(net_tests DISCOVERY_TIMEOUT 60)

add_executable(server_tests ${CMAKE_CURRENT_LIST_DIR}/ServerTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/ServerHarness.cpp)
target_link_libraries(server_tests PRIVATE hr_net GTest::gtest GTest::gtest_main)
target_include_directories(server_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(server_tests PRIVATE HR_SERVER_BINARY="$<TARGET_FILE:hooprumble-server>")
add_dependencies(server_tests hooprumble-server)
gtest_discover_tests(server_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)
