add_executable(navigation_tests
    ${CMAKE_CURRENT_LIST_DIR}/NavMeshTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NavAgentTest.cpp
)
target_link_libraries(navigation_tests PRIVATE hr_navigation GTest::gtest GTest::gtest_main)
gtest_discover_tests(navigation_tests DISCOVERY_TIMEOUT 60)
