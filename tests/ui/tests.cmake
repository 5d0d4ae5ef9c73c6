add_executable(ui_tests ${CMAKE_CURRENT_LIST_DIR}/HudTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EndScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EndGameParticlesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CharacterChoiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HubControlsTest.cpp)
target_link_libraries(ui_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(ui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(ui_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(ui_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
