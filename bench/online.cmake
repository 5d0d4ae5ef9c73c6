add_executable(hr_online_bench ${CMAKE_CURRENT_LIST_DIR}/OnlineBench.cpp)
target_compile_definitions(hr_online_bench PRIVATE
    HR_SERVER_BINARY="$<TARGET_FILE:hooprumble-server>" HR_GAME_BINARY="$<TARGET_FILE:hooprumble>")
add_dependencies(hr_online_bench hooprumble-server hooprumble)
