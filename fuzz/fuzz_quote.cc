// Quoting of names in messages.
#include <string>

#include "fuzz_common.h"
#include "quote.h"
#include "unquote.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  std::string q = gows::quote(in);
  FUZZ_CHECK(q.size() >= 2 && q.front() == '"' && q.back() == '"');
  for (unsigned char c : q) FUZZ_CHECK(c >= 0x20 && c != 0x7f);
  std::optional<std::string> back = gows::unquote(q);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(*back == in);
  // Whatever unquote accepts quotes back to something it reads the same way.
  if (std::optional<std::string> u = gows::unquote(in)) {
    FUZZ_CHECK(gows::unquote(gows::quote(*u)) == u);
  }
  return 0;
}
