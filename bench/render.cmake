add_executable(hr_render_bench ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(hr_render_bench PRIVATE hr_game benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(hr_render_bench PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
