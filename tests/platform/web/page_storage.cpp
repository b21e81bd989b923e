/*
 * The C functions and the tests work on the same map through PageStorage(), so an entry written by
 * either side is seen by the other at once.
 */
#include "platform/web/page_storage.h"

#include <cstdlib>
#include <cstring>

#include "platform/web/web_canvas.h"

namespace vials::testing {

std::map<std::string, std::string>& PageStorage() {
  static std::map<std::string, std::string> entries;
  return entries;
}

}  // namespace vials::testing

namespace {

// A copy the caller frees, as the page's strings are.
char* Copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

extern "C" {

char* vials_storage_get(const char* key) {
  const auto& entries = vials::testing::PageStorage();
  const auto found = entries.find(key);
  // Null means there is no such key; an entry holding an empty text still gives a copy.
  return found == entries.end() ? nullptr : Copy(found->second);
}

int vials_storage_set(const char* key, const char* value) {
  vials::testing::PageStorage()[key] = value;
  return 1;
}

void vials_storage_remove(const char* key) { vials::testing::PageStorage().erase(key); }

char* vials_storage_keys() {
  std::string keys;
  // Every key ends in a newline, the last one too; no entries give an empty string, not null.
  for (const auto& [key, value] : vials::testing::PageStorage()) keys += key + "\n";
  return Copy(keys);
}

}  // extern "C"
