# Cross build with one of Debian's cross toolchains (g++-TRIPLE), for the
# machine that GOWS_CROSS_TRIPLE names (i686-linux-gnu, aarch64-linux-gnu,
# s390x-linux-gnu, ...). Where GOWS_CROSS_QEMU names a qemu-user program,
# the tests run the built gows through it, and the probe with every command
# gows runs as programs of the building machine; without one, the programs
# run here as they are (i386 on x86_64).
set(GOWS_CROSS_TRIPLE "" CACHE STRING "The target's GNU triple, as Debian's cross toolchain names it")
set(GOWS_CROSS_QEMU "" CACHE STRING "The qemu-user program that runs the target's programs, or empty")
if(NOT GOWS_CROSS_TRIPLE)
  message(FATAL_ERROR "set GOWS_CROSS_TRIPLE, or use a workflow preset (cmake --list-presets=workflow)")
endif()
# try_compile's projects read this file too, and need the same answers.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GOWS_CROSS_TRIPLE GOWS_CROSS_QEMU)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${GOWS_CROSS_TRIPLE}")
set(CMAKE_C_COMPILER ${GOWS_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GOWS_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${GOWS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(GOWS_CROSS_QEMU)
  # By its full path: the tests' harness starts it without a search. With no
  # -L: a static gows needs none, and with it qemu-user's getcwd fails in a
  # working directory deeper than PATH_MAX. The dynamic test programs find
  # the target's libraries through QEMU_LD_PREFIX, which the presets set for
  # the build (test discovery runs them) and for the tests.
  find_program(GOWS_QEMU_PROGRAM ${GOWS_CROSS_QEMU} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${GOWS_QEMU_PROGRAM}")
else()
  # Run here as they are, the test programs cannot find the target's shared
  # libraries, which Debian's cross packages keep under /usr/TRIPLE: they
  # are linked statically, as gows is.
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()
