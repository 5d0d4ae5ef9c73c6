# Off-screen drawing through EGL (Mesa's surfaceless platform), the interface and the stick.
add_executable(render_tests
    ${CMAKE_CURRENT_LIST_DIR}/RenderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InterfaceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StickTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IconTest.cpp
)
target_link_libraries(render_tests PRIVATE hr_platform GTest::gtest GTest::gtest_main)
# The shipped match scene, drawn.
add_executable(render_level_tests ${CMAKE_CURRENT_LIST_DIR}/LevelRenderTest.cpp)
target_link_libraries(render_level_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_compile_definitions(render_level_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
foreach(t render_tests render_level_tests)
    target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/platform)
    gtest_discover_tests(${t} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
endforeach()
