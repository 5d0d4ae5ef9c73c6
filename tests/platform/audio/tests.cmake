add_executable(audio_tests
    ${CMAKE_CURRENT_LIST_DIR}/SoundRecipeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioSourceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PeakLimiterTest.cpp
)
target_link_libraries(audio_tests PRIVATE hr_platform GTest::gtest GTest::gtest_main)
target_include_directories(audio_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(audio_tests PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
gtest_discover_tests(audio_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")

# OpenAL picks its back end once per process: the wave writer's tests have their own executable,
# which points the writer at a file of its own.
add_executable(audio_wave_tests ${CMAKE_CURRENT_LIST_DIR}/WaveOutputTest.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/MasterOutputTest.cpp)
target_link_libraries(audio_wave_tests PRIVATE hr_platform GTest::gtest GTest::gtest_main)
target_include_directories(audio_wave_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(audio_wave_tests DISCOVERY_TIMEOUT 60)
