add_executable(hr_match_bench ${CMAKE_CURRENT_LIST_DIR}/MatchBench.cpp)
target_link_libraries(hr_match_bench PRIVATE hr_game)
target_compile_definitions(hr_match_bench PRIVATE HR_SOURCE_ASSETS="${HR_SOURCE_ASSETS}")
