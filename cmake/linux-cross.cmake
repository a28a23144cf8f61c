# The common part of the toolchain files that cross-build beangen for Linux
# on another processor with Debian's cross compilers (g++-TRIPLET) and run
# what they build under qemu-user (qemu-user), so that ctest tests the build
# on this machine. The including file sets beangen_triplet,
# beangen_processor and beangen_qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${beangen_processor})

set(CMAKE_C_COMPILER ${beangen_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${beangen_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${beangen_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The emulator finds the target's C library and loader under -L.
find_program(BEANGEN_QEMU ${beangen_qemu})
if(BEANGEN_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BEANGEN_QEMU} -L /usr/${beangen_triplet})
endif()
