# The crowd, the cheerleaders, the seats, the spinners and the crowd switch.
add_executable(crowd_tests
    ${CMAKE_CURRENT_LIST_DIR}/AudiencesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CelebrationTest.cpp
)
target_link_libraries(crowd_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(crowd_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(crowd_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(crowd_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
