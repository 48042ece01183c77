# Window benchmarks: start-up against a bare Qt program, key latency against a bare label.
if(TARGET calvorex_window)
  add_executable(calvorex_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/ui_bare_window.cpp)
  target_link_libraries(calvorex_bare_window PRIVATE Qt6::Widgets)

  find_package(X11 QUIET)
  if(X11_FOUND)
    add_executable(calvorex_startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/ui_startup_runner.cpp)
    target_link_libraries(calvorex_startup_bench PRIVATE X11::X11 calvorex_options)
    add_dependencies(calvorex_startup_bench calvorex calvorex_bare_window)
    add_custom_target(calvorex_startup_bench_run
      COMMAND calvorex_startup_bench $<TARGET_FILE:calvorex> $<TARGET_FILE:calvorex_bare_window>
      DEPENDS calvorex_startup_bench USES_TERMINAL)
  endif()

  add_executable(calvorex_latency_bench ${CMAKE_CURRENT_SOURCE_DIR}/ui_latency_bench.cpp)
  target_include_directories(calvorex_latency_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(calvorex_latency_bench PRIVATE calvorex_window benchmark::benchmark calvorex_options)
endif()
