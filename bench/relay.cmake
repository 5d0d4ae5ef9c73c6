pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
add_executable(hr_relay_bench ${CMAKE_CURRENT_LIST_DIR}/RelayBench.cpp)
# The bench holds a bare ENet echo server as the baseline, so it alone uses ENet directly.
target_link_libraries(hr_relay_bench PRIVATE hr_net PkgConfig::ENET)
target_compile_definitions(hr_relay_bench PRIVATE HR_SERVER_BINARY="$<TARGET_FILE:hooprumble-server>")
add_dependencies(hr_relay_bench hooprumble-server)
