# SPDX-License-Identifier: GPL-3.0-or-later
# Gathers the window with everything it needs to run into STAGE, and writes LIST: the NSIS lines
# that remove exactly those files again. Run as cmake -P with STAGE, PROGRAM, WINDEPLOYQT, QT_BIN,
# OBJDUMP (MinGW's, which reads the DLLs a PE file imports) and LIST defined; SYSTEM_DIR, where
# Windows' own DLLs are (left out), is %SystemRoot%\System32 unless given. The installer puts
# the help pages beside it itself.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${PROGRAM} DESTINATION ${STAGE})
get_filename_component(_exe ${PROGRAM} NAME)
execute_process(COMMAND ${WINDEPLOYQT} --release --no-translations ${STAGE}/${_exe} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "windeployqt failed (${_rc})")
endif()

# windeployqt copies Qt's libraries and plugins; the DLLs a MinGW Qt itself was linked with
# (ICU, zlib, freetype, ...) come from beside it.
if(NOT SYSTEM_DIR)
  file(TO_CMAKE_PATH "$ENV{SystemRoot}/System32" SYSTEM_DIR)
endif()
file(GLOB_RECURSE _libraries ${STAGE}/*.dll)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${STAGE}/${_exe}
  LIBRARIES ${_libraries}
  DIRECTORIES ${QT_BIN} ${SYSTEM_DIR}
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  RESOLVED_DEPENDENCIES_VAR _needed
  UNRESOLVED_DEPENDENCIES_VAR _missing)
string(TOLOWER "${SYSTEM_DIR}/" _system)
foreach(dll IN LISTS _needed)
  string(TOLOWER "${dll}" _path)
  string(FIND "${_path}" "${_system}" _at)
  if(_at EQUAL 0)
    continue()
  endif()
  get_filename_component(_name ${dll} NAME)
  if(NOT EXISTS ${STAGE}/${_name})
    file(COPY ${dll} DESTINATION ${STAGE})
  endif()
endforeach()
if(_missing)
  message(WARNING "Found neither beside Qt nor in the system folder: ${_missing}")
endif()

# Files first, then their folders, deepest first.
file(GLOB_RECURSE _files RELATIVE ${STAGE} ${STAGE}/*)
file(GLOB_RECURSE _all LIST_DIRECTORIES true RELATIVE ${STAGE} ${STAGE}/*)
set(_lines "")
set(_folders "")
foreach(f IN LISTS _all)
  if(IS_DIRECTORY ${STAGE}/${f})
    list(APPEND _folders ${f})
  endif()
endforeach()
foreach(f IN LISTS _files)
  string(REPLACE "/" "\\" f ${f})
  string(APPEND _lines "  Delete \"$INSTDIR\\${f}\"\n")
endforeach()
list(SORT _folders)
list(REVERSE _folders)
foreach(d IN LISTS _folders)
  string(REPLACE "/" "\\" d ${d})
  string(APPEND _lines "  RMDir \"$INSTDIR\\${d}\"\n")
endforeach()
file(WRITE ${LIST} "${_lines}")
