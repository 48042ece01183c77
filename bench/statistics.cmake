# Statistics keys over a long list against strtold of the same lines.
add_executable(calvorex_statistics_bench ${CMAKE_CURRENT_LIST_DIR}/statistics_bench.cpp)
target_link_libraries(calvorex_statistics_bench PRIVATE calvorex_engine benchmark::benchmark)
