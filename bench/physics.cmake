add_executable(hr_physics_bench ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp)
target_link_libraries(hr_physics_bench PRIVATE hr_physics benchmark::benchmark benchmark::benchmark_main)
