# Cross build with one of Debian's cross toolchains (g++-TRIPLE), for the
# machine that GOWS_CROSS_TRIPLE names (i686-linux-gnu, aarch64-linux-gnu,
# s390x-linux-gnu, ...). Where GOWS_CROSS_QEMU names a qemu-user program,
# the tests run the built gows through it, and the probe with every command
# gows runs as programs of the building machine; without one (or with
# GOWS_CROSS_NATIVE, where the kernel runs them), the programs run here as
# they are.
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

# GOWS_CROSS_NATIVE: the programs run here as they are where this kernel
# runs them (i386 on an x86_64 kernel with IA32 emulation), and through
# GOWS_CROSS_QEMU where it does not.
option(GOWS_CROSS_NATIVE "Run the target's programs here as they are, where the kernel can" OFF)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GOWS_CROSS_NATIVE GOWS_CROSS_RUNS_HERE)
if(GOWS_CROSS_NATIVE AND NOT DEFINED GOWS_CROSS_RUNS_HERE)
  set(probe "${CMAKE_BINARY_DIR}/gows-cross-runs-here")
  file(WRITE "${probe}.c" "int main(void) { return 0; }\n")
  execute_process(COMMAND ${GOWS_CROSS_TRIPLE}-gcc -static "${probe}.c" -o "${probe}" RESULT_VARIABLE built)
  set(ran 1)
  if(built EQUAL 0)
    execute_process(COMMAND "${probe}" RESULT_VARIABLE ran OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(ran EQUAL 0)
    set(GOWS_CROSS_RUNS_HERE ON CACHE INTERNAL "")
  else()
    set(GOWS_CROSS_RUNS_HERE OFF CACHE INTERNAL "")
    message(STATUS "This kernel does not run ${GOWS_CROSS_TRIPLE} programs: they run through ${GOWS_CROSS_QEMU}")
  endif()
endif()
if(GOWS_CROSS_RUNS_HERE)
  set(GOWS_CROSS_QEMU "")
endif()

if(GOWS_CROSS_QEMU)
  # By its full path: the tests' harness starts it without a search. With no
  # -L: a static gows needs none, and with it qemu-user's getcwd fails in a
  # working directory deeper than PATH_MAX. The dynamic test programs find
  # the target's libraries through QEMU_LD_PREFIX, which the presets set for
  # the build (test discovery runs them) and for the tests.
  find_program(GOWS_QEMU_PROGRAM ${GOWS_CROSS_QEMU} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${GOWS_QEMU_PROGRAM}")
endif()
if(GOWS_CROSS_NATIVE OR NOT GOWS_CROSS_QEMU)
  # Run here as they are, the test programs cannot find the target's shared
  # libraries, which Debian's cross packages keep under /usr/TRIPLE: they
  # are linked statically, as gows is. The same where qemu-i386 runs them:
  # it loses a dynamic i386 program's child processes (qemu 7.2, glibc 2.36).
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()
