add_executable(ai_tests
    ${CMAKE_CURRENT_LIST_DIR}/DynamicDiffucultyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NPCControllerTest.cpp
)
target_link_libraries(ai_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(ai_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(ai_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(ai_tests DISCOVERY_TIMEOUT 60)
