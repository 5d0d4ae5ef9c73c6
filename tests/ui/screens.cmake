# The match HUD and the end-of-match screen, drawn off screen.
add_executable(ui_screen_tests ${CMAKE_CURRENT_LIST_DIR}/ScreenshotTest.cpp)
target_link_libraries(ui_screen_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(ui_screen_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/platform)
target_compile_definitions(ui_screen_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(ui_screen_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
