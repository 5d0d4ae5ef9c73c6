# The room handler and the runner on the real server: in this process, then as game processes.
add_executable(online_tests ${CMAKE_CURRENT_LIST_DIR}/NetworkHandlerTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/LocalOnlineCourtTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/OnlineProcessTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/../server/ServerHarness.cpp)
target_link_libraries(online_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(online_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(online_tests PRIVATE
    HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}"
    HR_SERVER_BINARY="$<TARGET_FILE:hooprumble-server>"
    HR_GAME_BINARY="$<TARGET_FILE:hooprumble>")
add_dependencies(online_tests hooprumble-server hooprumble)
gtest_discover_tests(online_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "ALSOFT_DRIVERS=null")

# Each peer's own part of the online match, in this process: the client peer's handling of the
# master client's messages, against the master client's own.
add_executable(online_branch_tests ${CMAKE_CURRENT_LIST_DIR}/ClientBranchesTest.cpp)
target_link_libraries(online_branch_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(online_branch_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(online_branch_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(online_branch_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT "ALSOFT_DRIVERS=null")

# One phone's engine in a room of the real server with a scripted peer as the other phone: the
# set-up of the online scene, the networked ball, power-ups and players, and the online screens.
add_executable(online_room_tests ${CMAKE_CURRENT_LIST_DIR}/OnlineSetupTest.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/OnlineScreensTest.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/../server/ServerHarness.cpp)
target_link_libraries(online_room_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(online_room_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(online_room_tests PRIVATE
    HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}"
    HR_SERVER_BINARY="$<TARGET_FILE:hooprumble-server>")
add_dependencies(online_room_tests hooprumble-server)
gtest_discover_tests(online_room_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "ALSOFT_DRIVERS=null")
