add_executable(animation_tests
    ${CMAKE_CURRENT_LIST_DIR}/AnimationAssetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnimatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnimationIKTest.cpp
)
target_link_libraries(animation_tests PRIVATE hr_animation GTest::gtest GTest::gtest_main)
target_compile_definitions(animation_tests PRIVATE
    ANIM_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
gtest_discover_tests(animation_tests DISCOVERY_TIMEOUT 60)
