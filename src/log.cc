#include "log.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "errors.h"

namespace gows {
namespace {

// "YYYY/MM/DD hh:mm:ss " holds 20 bytes; this is room for six fields of
// any value, signs included.
constexpr std::size_t kStampMax = 96;

char* putDigits(char* out, long long value, int width) {
  char buf[24];
  int n = 0;
  bool negative = value < 0;
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                : static_cast<unsigned long long>(value);
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n < width) buf[n++] = '0';
  if (negative) *out++ = '-';
  while (n > 0) *out++ = buf[--n];
  return out;
}

// Writes the line's date, time and the space after them into `out`, which
// holds kStampMax bytes; returns their length.
std::size_t formatStamp(const std::tm& t, char* out) {
  // Added in a wider type: the fields may hold any int.
  char* p = putDigits(out, 1900LL + t.tm_year, 4);
  *p++ = '/';
  p = putDigits(p, 1LL + t.tm_mon, 2);
  *p++ = '/';
  p = putDigits(p, t.tm_mday, 2);
  *p++ = ' ';
  p = putDigits(p, t.tm_hour, 2);
  *p++ = ':';
  p = putDigits(p, t.tm_min, 2);
  *p++ = ':';
  p = putDigits(p, t.tm_sec, 2);
  *p++ = ' ';
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::tm localTime(std::time_t t) {
  // The time-zone data is read here, on the first line, and never by a run
  // that logs nothing.
  std::tm local{};
  ::localtime_r(&t, &local);
  return local;
}

std::string formatLogLine(const std::tm& t, std::string_view message) {
  char stamp[kStampMax];
  std::size_t n = formatStamp(t, stamp);
  std::string line;
  line.reserve(n + message.size() + 1);
  line.append(stamp, n);
  line.append(message);
  if (message.empty() || message.back() != '\n') line += '\n';
  return line;
}

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor, as some parents leave standard error,
      // that is full for now: a line is only worth anything whole.
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
      return;
    }
    // A write that takes nothing would take nothing the next time too.
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void logLine(std::string_view message) {
  writeAll(STDERR_FILENO, formatLogLine(localTime(std::time(nullptr)), message));
}

void logFatal(std::string_view message) {
  logLine(message);
  ::_exit(1);
}

void logFatalOutOfMemory() {
  char line[kStampMax + 128];
  std::size_t n = formatStamp(localTime(std::time(nullptr)), line);
  n += errnoText(ENOMEM, std::span<char>(line + n, sizeof line - n - 1)).size();
  line[n++] = '\n';
  writeAll(STDERR_FILENO, {line, n});
  ::_exit(1);
}

}  // namespace gows
