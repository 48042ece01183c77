# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD=folder -DTREE=folder -P install_tree.cmake: a fresh installation of BUILD into TREE.
file(REMOVE_RECURSE ${TREE})
set(ENV{DESTDIR} "")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${TREE} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed (${rc})")
endif()
