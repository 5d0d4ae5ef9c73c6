add_executable(scenario_tests ${CMAKE_CURRENT_LIST_DIR}/WholeMatchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuFlowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PracticeHubTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureModeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayoffsRunTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatchLookTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FirstMatchesTest.cpp)
target_link_libraries(scenario_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(scenario_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(scenario_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(scenario_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900)
