# Cross build for arm64 Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu), run under qemu-user (qemu-user): the unit tests as
# they are, the built gows through the emulator, with the probe and every
# command it runs built for the machine that runs the tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# By its full path: the tests' harness starts it without a search.
find_program(GOWS_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GOWS_QEMU_AARCH64}" -L /usr/aarch64-linux-gnu)
