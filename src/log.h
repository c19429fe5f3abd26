#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace gows {

// "YYYY/MM/DD hh:mm:ss message" for the broken-down time `t`, with a newline
// added unless the message already ends in one.
std::string formatLogLine(const std::tm& t, std::string_view message);

// The broken-down local time of `t`, in the zone that TZ names.
std::tm localTime(std::time_t t);

// Writes one log line with the current local time to standard error, in a
// single write so that concurrent writers never interleave within it.
void logLine(std::string_view message);

// Writes the log line, then ends the process at once with status 1.
[[noreturn]] void logFatal(std::string_view message);

// Writes the fatal line for memory that could not be had, then ends the
// process with status 1. Allocates nothing, so it can serve as the handler
// that operator new calls when it fails.
[[noreturn]] void logFatalOutOfMemory();

// Writes all of `text` to `fd`, retrying short and interrupted writes and
// waiting while a non-blocking `fd` is full; an error or a write that takes
// nothing ends it, as nothing better can be done.
void writeAll(int fd, std::string_view text);

}  // namespace gows
