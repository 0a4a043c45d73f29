#include "input/key_config.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/host_path.h"
#include "core/report_log.h"

KeyConfig PlayerKeyConfig{};

void DefaultKeyConfig(KeyConfig* config) {
  static constexpr std::array<std::uint16_t, kKeyBindingCount> kCodes = {37, 39, 38, 40, 'Z', 'X',
                                                                        'C', 'V', 'A', 'S', 'D', 'F'};
  *config = KeyConfig{};
  for (int i = 0; i < kKeyBindingCount; ++i) {
    config->bindings[i] = KeyBinding{kKeyboardDevice, kCodes[static_cast<std::size_t>(i)], 0};
  }
  config->bindingCount = kKeyBindingCount;
  config->joystickCount = 1;
  config->inUse = 0;
}

int LoadKeyConfig(const char* path, KeyConfig* config) {
  if (path == nullptr || config == nullptr) return 0;
  const std::string hostPath = HostPathForRead(path);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      hostPath.empty() ? nullptr : std::fopen(hostPath.c_str(), "rb"), &std::fclose);
  if (file == nullptr) {
    Log("%s: none to read; the built-in keys are played", path);
    return 0;
  }
  // The record is the file's first bytes; whatever follows them is not looked at. A file cut short
  // still fills the record as far as it goes when it reaches the in-use flag's first byte, the
  // record's last field: every binding is then whole and the flag says whether they play. One
  // that stops before that byte would leave half a record's bindings under the old flag; it is
  // refused whole, the built-in configuration taking its place. A short or missing file is
  // written to the report log, though play goes on: a player whose keys came back as the
  // built-in ones finds why.
  unsigned char bytes[sizeof(KeyConfig)];
  const std::size_t read = std::fread(bytes, 1, sizeof bytes, file.get());
  if (read <= offsetof(KeyConfig, inUse)) {
    Log("%s: %zu bytes where a key configuration has %zu; the built-in keys are played", path, read,
        sizeof(KeyConfig));
    return 0;
  }
  if (read < sizeof(KeyConfig)) {
    Log("%s: %zu bytes where a key configuration has %zu; read as far as it goes", path, read, sizeof(KeyConfig));
  }
  std::memcpy(config, bytes, read);
  return 1;
}
