#include "log.h"

#include <unistd.h>

#include <cerrno>

namespace gows {
namespace {

void appendDigits(std::string& out, long value, int width) {
  char buf[24];
  int n = 0;
  bool negative = value < 0;
  unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n < width) buf[n++] = '0';
  if (negative) out += '-';
  while (n > 0) out += buf[--n];
}

}  // namespace

std::string formatLogLine(const std::tm& t, std::string_view message) {
  std::string line;
  line.reserve(20 + message.size() + 1);
  appendDigits(line, 1900L + t.tm_year, 4);
  line += '/';
  appendDigits(line, t.tm_mon + 1, 2);
  line += '/';
  appendDigits(line, t.tm_mday, 2);
  line += ' ';
  appendDigits(line, t.tm_hour, 2);
  line += ':';
  appendDigits(line, t.tm_min, 2);
  line += ':';
  appendDigits(line, t.tm_sec, 2);
  line += ' ';
  line.append(message);
  if (message.empty() || message.back() != '\n') line += '\n';
  return line;
}

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void logLine(std::string_view message) {
  // The time-zone data is read here, on the first line, and never by a run
  // that logs nothing.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  writeAll(STDERR_FILENO, formatLogLine(local, message));
}

void logFatal(std::string_view message) {
  logLine(message);
  ::_exit(1);
}

}  // namespace gows
