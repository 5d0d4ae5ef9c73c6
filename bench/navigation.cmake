add_executable(hr_nav_bench ${CMAKE_CURRENT_LIST_DIR}/NavigationBench.cpp)
target_link_libraries(hr_nav_bench PRIVATE hr_navigation benchmark::benchmark benchmark::benchmark_main)
