add_executable(ball_types_tests ${CMAKE_CURRENT_LIST_DIR}/BallTypesTest.cpp)
target_link_libraries(ball_types_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(ball_types_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(ball_types_tests DISCOVERY_TIMEOUT 60)
