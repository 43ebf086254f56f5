// The settings file reader and editor on arbitrary bytes. Beyond not
// crashing, every edit must read back as written, keep the bytes outside it,
// and leave every other key the program uses reading as before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_keys.h"
#include "win16/kernel/ini_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the key to write and its value; the rest is the file.
  const SettingsKey& target = kSettingsKeys[data[0] % std::size(kSettingsKeys)];
  const std::string value = std::to_string((data[0] * 257u) % 65536u);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::optional<std::string_view> before[std::size(kSettingsKeys)];
  for (size_t i = 0; i < std::size(kSettingsKeys); ++i) {
    before[i] = IniFindValue(text, kSettingsKeys[i].szSection, kSettingsKeys[i].szKey);
    if (before[i]) IniParseUnsigned(*before[i]);
  }

  Check(IniCanWrite(target.szSection, target.szKey, value));
  const IniEdit edit = IniPlanWrite(text, target.szSection, target.szKey, value);

  Check(edit.offset + edit.erase <= text.size());
  const std::string after = IniApply(text, edit);
  Check(after.compare(0, edit.offset, text, 0, edit.offset) == 0);
  const size_t tail = text.size() - edit.offset - edit.erase;
  Check(after.compare(after.size() - tail, tail, text, text.size() - tail, tail) == 0);

  for (size_t i = 0; i < std::size(kSettingsKeys); ++i) {
    const std::optional<std::string_view> now =
        IniFindValue(after, kSettingsKeys[i].szSection, kSettingsKeys[i].szKey);
    if (&kSettingsKeys[i] == &target) {
      Check(now && *now == value && IniParseUnsigned(*now).has_value());
    } else {
      Check(now == before[i]);
    }
  }
  return 0;
}
