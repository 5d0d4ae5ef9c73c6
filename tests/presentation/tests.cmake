# The camera director and the particle effects.
add_executable(presentation_camera_tests
    ${CMAKE_CURRENT_LIST_DIR}/CamDirectorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CamClearanceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleSystemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleEffectsTest.cpp
)
target_link_libraries(presentation_camera_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(presentation_camera_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(presentation_camera_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(presentation_camera_tests DISCOVERY_TIMEOUT 60)

# Match effects, score keeping, slow motion and music.
add_executable(effects_tests ${CMAKE_CURRENT_LIST_DIR}/EffectsTest.cpp)
target_link_libraries(effects_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(effects_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(effects_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(effects_tests DISCOVERY_TIMEOUT 60)
