# Cross-builds beangen for big-endian 64-bit IBM Z (s390x) with Debian's
# g++-s390x-linux-gnu, and runs the built programs under qemu-s390x, so that
# ctest tests the build on this machine:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake \
#         -DBEANGEN_GTEST_SOURCE_DIR=/usr/src/googletest
set(beangen_triplet s390x-linux-gnu)
set(beangen_processor s390x)
set(beangen_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
