add_executable(assets_tests ${CMAKE_CURRENT_LIST_DIR}/AssetsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BadFilesTest.cpp)
target_link_libraries(assets_tests PRIVATE hr_assets GTest::gtest GTest::gtest_main)
target_include_directories(assets_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(assets_tests DISCOVERY_TIMEOUT 60)
