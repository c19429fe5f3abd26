// Linked as gows is, prints the C library and the C++ runtime that such a
// program holds, in the words of gows's package note: glibc as it reports
// its own version when it runs; the C++ runtime as its headers give it,
// libstdc++ to the compiler's full version only where GCC, whose runtime
// it is, compiles it.
#include <cstdio>
#include <version>
#ifdef __GLIBC__
#include <gnu/libc-version.h>
#endif

int main() {
#ifdef __GLIBC__
  std::printf("libc=glibc %s\n", gnu_get_libc_version());
#else
  std::printf("libc=\n");
#endif
#if defined(_LIBCPP_VERSION)
  std::printf("cxxRuntime=libc++ %d.%d.%d\n", _LIBCPP_VERSION / 10000, _LIBCPP_VERSION / 100 % 100,
              _LIBCPP_VERSION % 100);
#elif defined(_GLIBCXX_RELEASE) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ == _GLIBCXX_RELEASE
  std::printf("cxxRuntime=libstdc++ %d.%d.%d\n", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#elif defined(_GLIBCXX_RELEASE)
  std::printf("cxxRuntime=libstdc++ %d\n", _GLIBCXX_RELEASE);
#else
  std::printf("cxxRuntime=\n");
#endif
  return 0;
}
