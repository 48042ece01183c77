# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles the Qt-free layers for 64-bit Windows with MinGW-w64 (where long double is also
# 80-bit), so the engine stays portable.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# libgcc, libstdc++ and winpthread linked in: a clean Windows has none of their DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Tests and generators built here run under wine when it is installed.
find_program(CALVOREX_WINE wine)
if(CALVOREX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CALVOREX_WINE})
endif()
