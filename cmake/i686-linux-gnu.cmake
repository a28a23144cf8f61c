# Cross-builds beangen for 32-bit x86 with Debian's g++-i686-linux-gnu, and
# runs the built programs under qemu-i386, so that ctest tests the build on
# this machine:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake \
#         -DBEANGEN_GTEST_SOURCE_DIR=/usr/src/googletest
set(beangen_triplet i686-linux-gnu)
set(beangen_processor i686)
set(beangen_qemu qemu-i386)
# qemu-i386 hangs in a dynamically linked program's threads: the unit
# tests are linked statically (tests/CMakeLists.txt).
set(BEANGEN_STATIC_TESTS ON)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
