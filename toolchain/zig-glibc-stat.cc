// Linked into every program of a zig build for glibc before 2.33, where
// stat and its kin were not yet functions of the C library but wrappers
// around __xstat and its kin, linked in from libc_nonshared.a. zig 0.11's
// own wrappers make the system call themselves and set an errno of their
// own, not the C library's: a failed stat leaves errno as it was, and a
// missing file looks like any other failure. These call the C library.

// Both sets are defined under their own names here, which the build's
// 64-bit file offsets would make one.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS
#include <sys/stat.h>

extern "C" {
int __xstat(int version, const char* path, struct stat* st);
int __lxstat(int version, const char* path, struct stat* st);
int __fxstat(int version, int fd, struct stat* st);
int __fxstatat(int version, int dirfd, const char* path, struct stat* st, int flags);
int __xstat64(int version, const char* path, struct stat64* st);
int __lxstat64(int version, const char* path, struct stat64* st);
int __fxstat64(int version, int fd, struct stat64* st);
int __fxstatat64(int version, int dirfd, const char* path, struct stat64* st, int flags);

// The structure's version that x86_64's glibc has always used.
constexpr int kStatVersion = 1;

int stat(const char* path, struct stat* st) { return __xstat(kStatVersion, path, st); }
int lstat(const char* path, struct stat* st) { return __lxstat(kStatVersion, path, st); }
int fstat(int fd, struct stat* st) { return __fxstat(kStatVersion, fd, st); }
int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
  return __fxstatat(kStatVersion, dirfd, path, st, flags);
}
// What the calls become with _FILE_OFFSET_BITS=64, as gows is built.
int stat64(const char* path, struct stat64* st) { return __xstat64(kStatVersion, path, st); }
int lstat64(const char* path, struct stat64* st) { return __lxstat64(kStatVersion, path, st); }
int fstat64(int fd, struct stat64* st) { return __fxstat64(kStatVersion, fd, st); }
int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
  return __fxstatat64(kStatVersion, dirfd, path, st, flags);
}
}
