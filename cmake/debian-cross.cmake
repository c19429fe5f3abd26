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
# The C library and the C++ runtime: the architecture's own Debian packages
# (libc6-dev:ARCH, libstdc++-12-dev:ARCH, with libgcc-12-dev:ARCH and
# linux-libc-dev:ARCH for the rest of what the compiler sees), which get
# the archive's updates, where they are installed: in the dpkg root
# GOWS_CROSS_LIBRARIES/ARCH (tools/cross-libraries fills one), or with no
# GOWS_CROSS_LIBRARIES, on this machine as multiarch packages. Elsewhere,
# the cross toolchain's own copies (libc6-dev-ARCH-cross, ...), which
# Debian built once for its release.
set(GOWS_CROSS_LIBRARIES "$ENV{GOWS_CROSS_LIBRARIES}" CACHE PATH
    "A directory of dpkg roots, one per Debian architecture, holding each one's C library and C++ runtime (empty: this machine's multiarch packages)")
set(GOWS_CROSS_RUNTIME auto CACHE STRING
    "auto: the architecture's own Debian packages where they are installed, the cross toolchain's otherwise; cross: the cross toolchain's")
set_property(CACHE GOWS_CROSS_RUNTIME PROPERTY STRINGS auto cross)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GOWS_CROSS_LIBRARIES GOWS_CROSS_RUNTIME GOWS_DEBIAN_ARCH)
if(NOT GOWS_CROSS_RUNTIME MATCHES "^(auto|cross)$")
  message(FATAL_ERROR "GOWS_CROSS_RUNTIME is ${GOWS_CROSS_RUNTIME}: auto or cross")
endif()
execute_process(COMMAND ${GOWS_CROSS_TRIPLE}-g++ -dumpversion OUTPUT_VARIABLE gcc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GOWS_CROSS_TRIPLE}-g++ -print-file-name=include OUTPUT_VARIABLE gccInclude
                OUTPUT_STRIP_TRAILING_WHITESPACE)
# The packages' directories are named by the multiarch tuple (i386-linux-gnu
# for i686-linux-gnu), GCC's own by the triple.
execute_process(COMMAND ${GOWS_CROSS_TRIPLE}-g++ -print-multiarch OUTPUT_VARIABLE tuple OUTPUT_STRIP_TRAILING_WHITESPACE)
set(root /)
if(GOWS_CROSS_LIBRARIES)
  set(root "${GOWS_CROSS_LIBRARIES}/${GOWS_DEBIAN_ARCH}/")
endif()
set(own "")
foreach(file usr/lib/${tuple}/libc.a usr/include/${tuple}/bits/libc-header-start.h
             usr/lib/gcc/${GOWS_CROSS_TRIPLE}/${gcc}/libstdc++.a usr/include/c++/${gcc}/vector
             usr/include/${tuple}/c++/${gcc}/bits/c++config.h usr/include/linux/limits.h)
  if(NOT EXISTS "${root}${file}")
    set(own "${root}${file}")
    break()
  endif()
endforeach()
get_property(said GLOBAL PROPERTY GOWS_CROSS_RUNTIME_SAID)
set_property(GLOBAL PROPERTY GOWS_CROSS_RUNTIME_SAID ON)
if(GOWS_CROSS_RUNTIME STREQUAL "cross" OR own)
  if(NOT said AND GOWS_CROSS_RUNTIME STREQUAL "cross")
    message(STATUS "gows links the cross toolchain's C library and C++ runtime (GOWS_CROSS_RUNTIME is cross)")
  elseif(NOT said)
    message(STATUS "gows links the cross toolchain's C library and C++ runtime: "
                   "${GOWS_DEBIAN_ARCH}'s own libc6-dev and libstdc++-${gcc}-dev are not installed (no ${own})")
  endif()
else()
  if(NOT said)
    message(STATUS "gows links ${GOWS_DEBIAN_ARCH}'s own libc6-dev and libstdc++-${gcc}-dev, installed in ${root}")
  endif()
  # Headers and libraries from the same packages: none of the cross
  # toolchain's, whose directories its compiler searches first, but its
  # own headers. -B puts the startup files and libraries (libc.a, crt1.o;
  # libstdc++.a, libgcc.a, crtbeginT.o) ahead of the cross copies.
  set(flags -nostdinc -isystem ${root}usr/include/c++/${gcc} -isystem ${root}usr/include/${tuple}/c++/${gcc}
            -isystem ${root}usr/include/c++/${gcc}/backward -isystem ${gccInclude}
            -isystem ${root}usr/include/${tuple} -isystem ${root}usr/include
            -B${root}usr/lib/${tuple}/ -B${root}usr/lib/gcc/${GOWS_CROSS_TRIPLE}/${gcc}/)
  if(NOT root STREQUAL "/")
    # The same gows whether the packages are installed or unpacked here.
    list(APPEND flags -ffile-prefix-map=${root}=/)
  endif()
  list(JOIN flags " " flags)
  string(APPEND CMAKE_C_FLAGS_INIT " ${flags}")
  string(APPEND CMAKE_CXX_FLAGS_INIT " ${flags}")
  # Every program static: the root holds no shared libraries to run with,
  # and where the packages are installed on this machine, qemu's
  # QEMU_LD_PREFIX would give a dynamic program the cross toolchain's
  # loader with the packages' libc.so.6, two builds that must not mix.
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()

if(GOWS_CROSS_NATIVE OR NOT GOWS_CROSS_QEMU)
  # Run here as they are, the test programs cannot find the target's shared
  # libraries, which Debian's cross packages keep under /usr/TRIPLE: they
  # are linked statically, as gows is. The same where qemu-i386 runs them:
  # it loses a dynamic i386 program's child processes (qemu 7.2, glibc 2.36).
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()
