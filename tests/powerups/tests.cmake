add_executable(powerups_tests
    ${CMAKE_CURRENT_LIST_DIR}/SpawnTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EffectsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RocketTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OffScreenIndicatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PowerUpAssetsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PowerUpLookTest.cpp
)
target_link_libraries(powerups_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(powerups_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests
    ${CMAKE_SOURCE_DIR}/tests/platform)
target_compile_definitions(powerups_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(powerups_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
