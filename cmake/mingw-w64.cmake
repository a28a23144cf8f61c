# Cross-builds beangen.exe for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix), and runs the built programs under Wine, so
# that ctest tests the Windows build on Linux:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DBEANGEN_GTEST_SOURCE_DIR=/usr/src/googletest
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(BEANGEN_WINE NAMES wine wine64 wine-stable)
# Wine fails about one process start in 5,000 ("failed to map the shared
# user data", exit 1) where the address space is laid out at random: its
# programs run with that turned off, where setarch can.
find_program(BEANGEN_SETARCH setarch)
if(BEANGEN_WINE AND BEANGEN_SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BEANGEN_SETARCH} x86_64 -R ${BEANGEN_WINE})
elseif(BEANGEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BEANGEN_WINE})
endif()
