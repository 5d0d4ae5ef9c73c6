# The types test first: its suite loads the shot curves from its own folder, and curves are kept
# by name for the whole process.
add_executable(ball_types_tests ${CMAKE_CURRENT_LIST_DIR}/BallTypesTest.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/BallControllerTest.cpp)
target_link_libraries(ball_types_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(ball_types_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(ball_types_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(ball_types_tests DISCOVERY_TIMEOUT 60)
