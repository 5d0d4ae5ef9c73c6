add_executable(physics_tests ${CMAKE_CURRENT_LIST_DIR}/PhysicsTest.cpp)
target_link_libraries(physics_tests PRIVATE hr_physics GTest::gtest GTest::gtest_main)
target_include_directories(physics_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(physics_tests DISCOVERY_TIMEOUT 60)
