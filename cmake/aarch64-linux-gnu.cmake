# Cross-builds beangen for 64-bit ARM (AArch64) with Debian's
# g++-aarch64-linux-gnu, and runs the built programs under qemu-aarch64, so
# that ctest tests the build on this machine:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DBEANGEN_GTEST_SOURCE_DIR=/usr/src/googletest
set(beangen_triplet aarch64-linux-gnu)
set(beangen_processor aarch64)
set(beangen_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
