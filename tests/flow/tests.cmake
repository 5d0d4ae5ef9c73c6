add_executable(flow_tests ${CMAKE_CURRENT_LIST_DIR}/LaunchTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CourtSetupTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayTimeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PracticeMissionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PracticeChallengerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MissionAssetsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayoffsTest.cpp)
target_link_libraries(flow_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(flow_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(flow_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(flow_tests DISCOVERY_TIMEOUT 60)
