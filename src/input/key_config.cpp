#include "input/key_config.h"

#include <array>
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
  // The record is the file's first bytes; whatever follows them is not looked at. Reading what
  // a shorter file holds over the record and leaving the rest as it was, all zero at start-up,
  // would leave the buttons past the cut answering to no key, so such a file is refused whole
  // and the built-in keys are played. The two report lines say so: a player whose keys came
  // back as the built-in ones finds why.
  unsigned char bytes[sizeof(KeyConfig)];
  const std::size_t read = std::fread(bytes, 1, sizeof bytes, file.get());
  if (read != sizeof(KeyConfig)) {
    Log("%s: %zu bytes where a key configuration has %zu; the built-in keys are played", path, read,
        sizeof(KeyConfig));
    return 0;
  }
  std::memcpy(config, bytes, sizeof(KeyConfig));
  return 1;
}
