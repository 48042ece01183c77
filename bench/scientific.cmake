# calvorex-accuracy: per scientific function, the largest and the median error against MPFR
# in units in the last place (the sweep the accuracy test holds to its limits).
if(TARGET calvorex_accuracy_sweep)
  add_executable(calvorex-accuracy ${CMAKE_CURRENT_LIST_DIR}/accuracy_report.cpp)
  target_link_libraries(calvorex-accuracy PRIVATE calvorex_accuracy_sweep)
endif()
