# Cross-builds beangen for 32-bit ARM with hardware floating point (armhf)
# with Debian's g++-arm-linux-gnueabihf, and runs the built programs under
# qemu-arm, so that ctest tests the build on this machine:
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake \
#         -DBEANGEN_GTEST_SOURCE_DIR=/usr/src/googletest
set(beangen_triplet arm-linux-gnueabihf)
set(beangen_processor arm)
set(beangen_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
