/*
 * Loads sound effects into slots of buffers on one mixer and plays them. g_library holds the mixer
 * (the shared device, or one given offline) and the slot and name tables DS_LoadSounds registers.
 * Each slot has one buffer made from a wave file, plus duplicates made from it. DS_Play cycles
 * through these so repeated plays can overlap. Every DS_ call does nothing while no mixer is set,
 * and DS_UnInit releases every registered slot before stopping the device it opened.
 */
#include "sound/sound_effects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/game_requests.h"
#include "core/report_log.h"
#include "platform/sound/audio_output.h"
#include "sound/cursor_sound.h"
#include "sound/wave_file.h"

cVector<SoundSlot> SoundSlots;
cVector<SoundNameRow> SoundNameRows;

namespace {

struct SoundLibrary {
  // Set by DS_Init or DS_InitOffline.
  platform::SoundMixer* mixer = nullptr;  // null: no sound device, every operation does nothing
  // Only then does DS_UnInit stop the shared device.
  bool ownsDevice = false;
  cVector<SoundSlot>* slots = nullptr;
  cVector<SoundNameRow>* rows = nullptr;
};
SoundLibrary g_library;

// Gives null for a missing slot, an index out of range, or an empty handle.
platform::SoundBuffer* BufferAt(SoundSlot* slot, std::int32_t index) {
  if (slot == nullptr || index < 0 || static_cast<std::size_t>(index) >= slot->buffers.size()) return nullptr;
  platform::SoundBuffer& buffer = slot->buffers[static_cast<std::size_t>(index)];
  return buffer ? &buffer : nullptr;
}

}  // namespace

std::intptr_t PlaySE(std::int32_t id) {
  // The cast through 32 bits keeps a negative id from sign-extending: -1 is sent as 0xFFFFFFFF,
  // not as every bit set.
  return SendToMainWindow(kRequestSound, static_cast<std::uintptr_t>(static_cast<std::uint32_t>(id)), 0);
}

void PlayUserSE(std::int16_t n) {
  // 0 means no sound; any other number is shifted into the project's own range.
  if (n != 0) PlaySE(n + kProjectSoundBase);
}

bool DS_Init(std::uintptr_t /*window*/, std::int32_t rate, std::int32_t bits, std::int32_t channels) {
  // Once a mixer is set, later calls return true without touching the device.
  if (g_library.mixer != nullptr) return true;
  platform::AudioOutput& output = platform::SharedAudio();
  std::string reason;
  if (!output.Start(reason)) return false;
  // A reason alongside success means the output fell back to the null device.
  if (!reason.empty()) Log("sound device could not open (%s): playing on the null device", reason.c_str());
  Log("sound device %s: %d Hz 16-bit stereo (asked for %d Hz %d-bit %d channel)", output.BackendName(),
      platform::SoundMixer::kRate, static_cast<int>(rate), static_cast<int>(bits), static_cast<int>(channels));
  g_library.mixer = &output.Mixer();
  g_library.ownsDevice = true;
  return true;
}

void DS_InitOffline(platform::SoundMixer& mixer) {
  // Drops any registered tables and device ownership, so DS_UnInit will not stop the shared device
  // for an offline mixer.
  g_library = SoundLibrary{};
  g_library.mixer = &mixer;
}

bool DS_Initialised() { return g_library.mixer != nullptr; }

void DS_UnInit() {
  if (g_library.mixer == nullptr) return;
  if (g_library.slots != nullptr) {
    for (SoundSlot& slot : *g_library.slots) DS_ReleaseSound(&slot);
  }
  if (g_library.ownsDevice) platform::SharedAudio().Stop();
  g_library = SoundLibrary{};
}

int DS_LoadSounds(cVector<SoundSlot>& slots, cVector<SoundNameRow>& rows, std::int32_t volume) {
  // The tables are registered even with no device, for DS_UnInit and DS_PlayOnCursorKey.
  g_library.slots = &slots;
  g_library.rows = &rows;
  if (g_library.mixer == nullptr) return 1;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    // Slots already holding buffers are kept, so a second call loads only those still empty. rows
    // is indexed alongside slots.
    if (!slots[i].buffers.empty()) continue;
    const SoundNameRow& row = rows[i];
    DS_LoadSound(&slots[i], row.name, row.count, volume != 0 ? volume : row.volume);
  }
  return 1;
}

bool DS_LoadSound(SoundSlot* slot, const char* file, std::int32_t count, std::int32_t volume) {
  if (g_library.mixer == nullptr) return true;
  *slot = SoundSlot{};
  if (std::strlen(file) >= sizeof slot->name) {
    ErrLogf("%s読み込み失敗！", file);
    return false;
  }
  // A duplicate count below 1 loads the one buffer that holds the samples: the slot's array
  // must have room for it, and a sound named in the table is meant to be heard.
  if (count < 1) count = 1;
  // A count past kMaxSoundDuplicates, or an array the memory cannot hold, is a memory failure:
  // the slot stays unloaded rather than the program ending or making duplicates without end.
  const auto memoryFailure = [&] {
    *slot = SoundSlot{};
    ErrLogf("%sのメモリ確保失敗！", file);
    return false;
  };
  if (count > kMaxSoundDuplicates) return memoryFailure();
  try {
    slot->buffers.assign(static_cast<std::size_t>(count), nullptr);
  } catch (const std::bad_alloc&) {
    return memoryFailure();
  }
  if (!DS_CreateBufferFromWave(&slot->buffers[0], file)) return false;
  for (int i = 1; i < count; ++i) {
    if (!DS_DuplicateBuffer(&slot->buffers[static_cast<std::size_t>(i)], slot->buffers[0])) {
      ErrLogf("%sのメモリ共用バッファの生成失敗！", file);
      return false;
    }
  }
  // count is only set once every buffer exists. A slot that failed partway keeps its buffers for
  // DS_ReleaseSound but does not play.
  slot->count = count;
  std::snprintf(slot->name, sizeof slot->name, "%s", file);
  // A volume of 0 leaves the buffers at the mixer's default.
  if (volume != 0) {
    for (int i = 0; i < count; ++i) DS_SetVolume(slot, i, volume, false);
  }
  return true;
}

bool DS_CreateBufferFromWave(platform::SoundBuffer* out, const char* file) {
  if (g_library.mixer == nullptr) return true;
  WaveData wave;
  if (!ReadWaveFile(file, &wave)) {
    ErrLogf("%s読み込み失敗！", file);
    return false;
  }
  // An unplayable format leaves *out empty and is reported below as a creation failure.
  if (WaveFormatPlayable(wave.format)) {
    const platform::PcmFormat format{static_cast<int>(wave.format.samplesPerSec), wave.format.channels,
                                     wave.format.bitsPerSample};
    *out = g_library.mixer->CreateBuffer(format, wave.samples.data(), wave.size);
  }
  FreeWaveData(&wave);
  if (!*out) {
    ErrLogf("%s生成失敗！", file);
    return false;
  }
  return true;
}

bool DS_DuplicateBuffer(platform::SoundBuffer* out, const platform::SoundBuffer& source) {
  if (g_library.mixer == nullptr) return true;
  *out = g_library.mixer->Duplicate(source);
  return static_cast<bool>(*out);
}

void DS_ReleaseSound(SoundSlot* slot) {
  if (g_library.mixer == nullptr || slot->buffers.empty()) return;
  // Duplicates go first, in reverse, and buffer 0, the source they were made from, goes last.
  for (std::size_t i = slot->buffers.size(); i-- > 1;) g_library.mixer->Release(slot->buffers[i]);
  g_library.mixer->Release(slot->buffers[0]);
  slot->buffers.clear();
  slot->count = 0;
  slot->next = 0;
}

void DS_Play(SoundSlot* slot, std::uint32_t flags) {
  if (g_library.mixer == nullptr || slot == nullptr || slot->count <= 0) return;
  if (platform::SoundBuffer* buffer = BufferAt(slot, slot->next)) {
    // Stopping and rewinding first makes a buffer still sounding start again from its beginning.
    g_library.mixer->Stop(*buffer);
    g_library.mixer->SetPosition(*buffer, 0);
    g_library.mixer->Play(*buffer, (flags & DSBPLAY_LOOPING) != 0);
  }
  // With count 3, successive plays use buffers 0, 1, 2, 0 and so on; the index advances even when
  // the buffer is missing.
  slot->next = slot->next + 1 >= slot->count ? 0 : slot->next + 1;
}

std::int32_t DS_SetVolume(SoundSlot* slot, std::int32_t index, std::int32_t volume, bool relative) {
  if (g_library.mixer == nullptr) return 0;
  platform::SoundBuffer* buffer = BufferAt(slot, index);
  if (buffer == nullptr) return 0;
  // Relative changes add to the current level. For example, -9000 + -2000 = -11000, which the
  // clamp raises to -10000. The applied level is returned.
  if (relative) volume += platform::SoundMixer::Volume(*buffer);
  volume = std::clamp(volume, -10000, 0);
  g_library.mixer->SetVolume(*buffer, volume);
  return volume;
}

std::int32_t DS_GetVolume(SoundSlot* slot, std::int32_t index) {
  if (g_library.mixer == nullptr) return 0;
  platform::SoundBuffer* buffer = BufferAt(slot, index);
  return buffer == nullptr ? 0 : platform::SoundMixer::Volume(*buffer);
}

void DS_PlayOnCursorKey(const std::int32_t* word, std::int32_t mask, std::int32_t id) {
  if (g_library.mixer == nullptr || g_library.slots == nullptr || word == nullptr) return;
  // Each axis is tested on its own, so mask 3 with keys held on both axes plays the sound twice.
  if (CursorKeyOn(*word, mask & kCursorAxisHorizontal)) DS_Play(&(*g_library.slots)[id], 0);
  if (CursorKeyOn(*word, mask & kCursorAxisVertical)) DS_Play(&(*g_library.slots)[id], 0);
}
