# The sound effects player; its wave-writer tests need a process of their own.
add_executable(presentation_sound_tests ${CMAKE_CURRENT_LIST_DIR}/MakeNoiseTest.cpp)
target_link_libraries(presentation_sound_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(presentation_sound_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(presentation_sound_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(presentation_sound_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")

add_executable(presentation_sound_wave_tests ${CMAKE_CURRENT_LIST_DIR}/MakeNoiseWaveTest.cpp)
target_link_libraries(presentation_sound_wave_tests PRIVATE hr_game GTest::gtest GTest::gtest_main)
target_include_directories(presentation_sound_wave_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(presentation_sound_wave_tests PRIVATE
                           HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(presentation_sound_wave_tests DISCOVERY_TIMEOUT 60)
