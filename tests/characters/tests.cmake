add_executable(characters_types_tests
    ${CMAKE_CURRENT_LIST_DIR}/CharacterTypesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CharacterCoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PossessionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TriggerRelaysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StateRelaysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShootingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RestartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CharacterRulesTest.cpp
)
target_link_libraries(characters_types_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(characters_types_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(characters_types_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(characters_types_tests DISCOVERY_TIMEOUT 60)
