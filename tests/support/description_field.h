// Reading one field out of a one-line description such as the help
// viewer's ("window=1 active=1 topic=2 ... back=0 title=Thermeon! Help").
#pragma once

#include <string>

// The word after `key=` ("topic=2" gives "2" for "topic"); the title, which
// comes last, is the rest of the line. Empty when the key is missing.
inline std::string Field(const std::string& description, const std::string& key) {
  const size_t at = description.find(key + "=");
  if (at == std::string::npos) return {};
  const size_t start = at + key.size() + 1;
  if (key == "title") return description.substr(start);
  return description.substr(start, description.find(' ', start) - start);
}
