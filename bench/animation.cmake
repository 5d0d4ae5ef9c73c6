add_executable(hr_anim_bench ${CMAKE_CURRENT_LIST_DIR}/AnimationBench.cpp)
target_link_libraries(hr_anim_bench PRIVATE hr_animation benchmark::benchmark
                      benchmark::benchmark_main)
