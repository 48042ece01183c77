# SPDX-License-Identifier: GPL-3.0-or-later
# Runs GENERATOR and fails unless what it writes is byte for byte the checked-in file EXPECTED,
# so a change to the generator or a hand edit of its output cannot slip through.
execute_process(COMMAND ${GENERATOR} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ACTUAL} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} is not what ${GENERATOR} writes (its output: ${ACTUAL})")
endif()
