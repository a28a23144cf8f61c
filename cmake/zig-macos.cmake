# Cross-builds beangen for macOS with zig's compiler driver, which carries
# macOS's headers and the stubs of its system library (PyPI's ziglang):
#   cmake -S . -B build-macos-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/zig-macos.cmake \
#     -DBEANGEN_MACOS_ARCH=arm64
# BEANGEN_MACOS_ARCH is arm64 (the default) or x86_64; BEANGEN_ZIG the
# command that runs zig (default: python3 -m ziglang). The programs are
# built and checked here, not run: no Mac runs them.
set(CMAKE_SYSTEM_NAME Darwin)
if(NOT BEANGEN_MACOS_ARCH)
  set(BEANGEN_MACOS_ARCH arm64)
endif()
set(CMAKE_SYSTEM_PROCESSOR ${BEANGEN_MACOS_ARCH})
# The oldest macOS each runs on: the first of Apple's processors, and three
# releases back on Intel.
if(BEANGEN_MACOS_ARCH STREQUAL "arm64")
  set(zig_target aarch64-macos.11.0)
else()
  set(zig_target x86_64-macos.10.15)
endif()
if(NOT BEANGEN_ZIG)
  set(BEANGEN_ZIG "python3 -m ziglang")
endif()
# Each tool a script, as CMake wants one program for each.
set(zig_tools ${CMAKE_BINARY_DIR}/zig-tools)
file(MAKE_DIRECTORY ${zig_tools})
foreach(tool cc c++ ar ranlib)
  set(arguments "${tool}")
  if(tool STREQUAL "cc" OR tool STREQUAL "c++")
    set(arguments "${tool} -target ${zig_target}")
  endif()
  file(WRITE ${zig_tools}/zig-${tool} "#!/bin/sh\nexec ${BEANGEN_ZIG} ${arguments} \"$@\"\n")
  file(CHMOD ${zig_tools}/zig-${tool} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_C_COMPILER ${zig_tools}/zig-cc)
set(CMAKE_CXX_COMPILER ${zig_tools}/zig-c++)
set(CMAKE_AR ${zig_tools}/zig-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${zig_tools}/zig-ranlib CACHE FILEPATH "")
# The linker's LC_UUID depends on the objects it linked (their paths, their
# times): the stripped program gets one derived from its content instead,
# and its ad-hoc signature anew, so that two builds give the same bytes.
set(BEANGEN_MACHO_IDENTITY ${CMAKE_CURRENT_LIST_DIR}/macho_identity.py)
# GNU strip knows no Mach-O: LLVM's strips it and signs it again.
find_program(BEANGEN_LLVM_STRIP NAMES llvm-strip llvm-strip-16 llvm-strip-15 llvm-strip-14)
if(BEANGEN_LLVM_STRIP)
  set(CMAKE_STRIP ${BEANGEN_LLVM_STRIP} CACHE FILEPATH "")
else()
  set(CMAKE_STRIP "" CACHE FILEPATH "")
endif()
set(CMAKE_OSX_ARCHITECTURES "" CACHE STRING "")
set(CMAKE_OSX_SYSROOT "" CACHE PATH "")
set(CMAKE_OSX_DEPLOYMENT_TARGET "" CACHE STRING "")
set(BEANGEN_TESTS OFF CACHE STRING "The programs are not run here")
set(BEANGEN_BENCH OFF CACHE BOOL "The programs are not run here")
