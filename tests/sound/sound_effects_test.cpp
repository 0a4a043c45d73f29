/*
 * Tests the sound-effect library against an offline mixer. Each fixture case writes WAVE files
 * into a temporary folder, makes it current, starts the library with DS_InitOffline and ends it
 * with DS_UnInit. Cases load slots with DS_LoadSound or DS_LoadSounds, play them, and read the mix
 * back through Render. They judge playback by the left sample at frame 100, which the assertions
 * expect to be 0.5 for each buffer sounding. A last namespace checks that PlayUserSE and PlaySE
 * post messages, using a handler on the main queue.
 */
#include "sound/sound_effects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/report_log.h"
#include "platform/message_queue.h"
#include "sound/wave_fixture.h"
#include "support/temp_folder.h"

namespace {

using platform::SoundMixer;

// A game folder with a few WAVE files and the sound library on an offline mixer.
class SoundEffectsTest : public testing::Test {
 protected:
  void SetUp() override {
    soundtest::WaveFixture wave;
    // 2000 bytes of one repeated value, so a playing buffer holds one level across the frames the
    // cases sample.
    wave.samples = std::string(2000, '\xC0');
    folder_.Write("wave/a.wav", wave.Bytes());
    soundtest::WaveFixture floatWave;
    // This file (format tag 3) and the three-channel one below are what
    // BadFilesLeaveTheirSlotUnloadedAndSilent expects DS_LoadSound to refuse.
    floatWave.tag = 3;
    folder_.Write("wave/float.wav", floatWave.Bytes());
    soundtest::WaveFixture threeChannels;
    threeChannels.channels = 3;
    folder_.Write("wave/three.wav", threeChannels.Bytes());
    // Members are destroyed in reverse order, so current_ goes before folder_: the old current
    // folder comes back before the temporary one is removed.
    current_.emplace(folder_.path());
    DS_InitOffline(mixer_);
  }
  void TearDown() override { DS_UnInit(); }

  // Frames of the left channel that sound in the next n frames.
  std::vector<float> Render(int frames) {
    // The output is interleaved stereo, two floats per frame, so frame n's left sample is out[2 *
    // n].
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer_.RenderFloat(out.data(), frames);
    return out;
  }

  SoundMixer mixer_;
  // Bound by DS_LoadSounds until DS_UnInit: they outlive the test body.
  cVector<SoundSlot> slots_;
  cVector<SoundNameRow> rows_;
  cVector<SoundSlot> silent_;
  testsupport::TempFolder folder_;
  std::optional<testsupport::ScopedCurrentFolder> current_;
};

TEST_F(SoundEffectsTest, ASlotOfThreeBuffersPlaysThemInTurn) {
  SoundSlot slot;
  // The name differs in case from the file written, yet the load succeeds and slot.name keeps the
  // spelling as passed.
  ASSERT_TRUE(DS_LoadSound(&slot, "wave\\A.WAV", 3, 0));
  EXPECT_EQ(slot.count, 3);
  EXPECT_STREQ(slot.name, "wave\\A.WAV");
  std::vector<int> used;
  for (int i = 0; i < 4; ++i) {
    used.push_back(slot.next);
    DS_Play(&slot, 0);
  }
  // slot.next walks the buffers round-robin and wraps after the last: 0, 1, 2, then 0 again.
  EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0}));
  // Three buffers sound together: the fourth play restarted buffer 0.
  const auto out = Render(128);
  EXPECT_NEAR(out[2 * 100], 3 * 0.5f, 1e-5);
  DS_ReleaseSound(&slot);
  // Releasing empties the buffer list.
  EXPECT_TRUE(slot.buffers.empty());
}

TEST_F(SoundEffectsTest, ADuplicateCountBelowOneLoadsTheOneBuffer) {
  // A count of zero or below is raised to one buffer, so after a play next wraps straight back to
  // 0.
  for (const int count : {0, -4}) {
    SoundSlot slot;
    ASSERT_TRUE(DS_LoadSound(&slot, "wave\\a.wav", count, 0)) << count;
    EXPECT_EQ(slot.count, 1) << count;
    ASSERT_EQ(slot.buffers.size(), 1u) << count;
    DS_Play(&slot, 0);
    EXPECT_EQ(slot.next, 0) << count;
    EXPECT_NEAR(Render(128)[2 * 100], 0.5f, 1e-5) << count;
    DS_ReleaseSound(&slot);
  }
}

// A duplicate count past the bound fails as memory that cannot be had: false, the slot
// unloaded and silent; a count at the bound loads them all.
TEST_F(SoundEffectsTest, AHugeDuplicateCountFailsAsMemoryAndTheBoundStillLoads) {
  SoundSlot slot;
  // Playing a slot whose load failed must give pure silence, as the loop below checks.
  EXPECT_FALSE(DS_LoadSound(&slot, "wave\\a.wav", INT32_MAX, 0));
  EXPECT_TRUE(slot.buffers.empty());
  EXPECT_EQ(slot.count, 0);
  EXPECT_STREQ(slot.name, "");
  DS_Play(&slot, 0);
  for (float v : Render(64)) ASSERT_EQ(v, 0.0f);

  // The same slot, after the failed load, still loads at the bound.
  ASSERT_TRUE(DS_LoadSound(&slot, "wave\\a.wav", kMaxSoundDuplicates, 0));
  EXPECT_EQ(slot.count, kMaxSoundDuplicates);
  EXPECT_EQ(slot.buffers.size(), static_cast<std::size_t>(kMaxSoundDuplicates));
  DS_Play(&slot, 0);
  DS_Play(&slot, 0);
  // Two plays start two distinct buffers, so their levels add: 2 × 0.5.
  EXPECT_NEAR(Render(128)[2 * 100], 2 * 0.5f, 1e-5);
  DS_ReleaseSound(&slot);
}

TEST_F(SoundEffectsTest, VolumeIsClampedAndRelativeChangesAdd) {
  SoundSlot slot;
  ASSERT_TRUE(DS_LoadSound(&slot, "wave\\a.wav", 1, -300));
  EXPECT_EQ(DS_GetVolume(&slot, 0), -300);
  // A relative change adds to the current -300: -300 + 500 = 200, clamped to the 0 ceiling.
  EXPECT_EQ(DS_SetVolume(&slot, 0, 500, true), 0);
  // An absolute -12000 is clamped to the -10000 floor, so volumes stay in [-10000, 0].
  EXPECT_EQ(DS_SetVolume(&slot, 0, -12000, false), -10000);
  EXPECT_EQ(DS_GetVolume(&slot, 0), -10000);
  // Index 1 is past the single buffer: SetVolume returns 0, as GetVolume does for index 5.
  EXPECT_EQ(DS_SetVolume(&slot, 1, -100, false), 0);  // no such buffer
  EXPECT_EQ(DS_GetVolume(&slot, 5), 0);
}

TEST_F(SoundEffectsTest, TheOptionVolumeOverridesRowsExceptAtFullStep) {
  // The fixture members are used because DS_LoadSounds keeps them bound until DS_UnInit in
  // TearDown.
  cVector<SoundSlot>& slots = slots_;
  cVector<SoundNameRow>& rows = rows_;
  slots.resize(2);
  rows.resize(2);
  std::snprintf(rows[0].name, sizeof rows[0].name, "wave\\a.wav");
  std::snprintf(rows[1].name, sizeof rows[1].name, "wave\\a.wav");
  rows[0].count = rows[1].count = 1;
  rows[0].volume = -500;
  // At table step 10 each row's own volume is kept: -500 for row 0, 0 for row 1.
  EXPECT_EQ(DS_LoadSounds(slots, rows, kSoundVolumeTable[10]), 1);
  EXPECT_EQ(DS_GetVolume(&slots[0], 0), -500);
  EXPECT_EQ(DS_GetVolume(&slots[1], 0), 0);

  cVector<SoundSlot>& silent = silent_;
  silent.resize(1);
  // At step 0 the option volume replaces the row's -500 with the -10000 floor, and the render
  // stays at zero.
  DS_LoadSounds(silent, rows, kSoundVolumeTable[0]);
  EXPECT_EQ(DS_GetVolume(&silent[0], 0), -10000);
  DS_Play(&silent[0], 0);
  const auto out = Render(64);
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(SoundEffectsTest, BadFilesLeaveTheirSlotUnloadedAndSilent) {
  const char* names[] = {"wave\\missing.wav", "wave\\float.wav", "wave\\three.wav"};
  for (const char* name : names) {
    SoundSlot slot;
    EXPECT_FALSE(DS_LoadSound(&slot, name, 1, 0)) << name;
    DS_Play(&slot, 0);
  }
  SoundSlot slot;
  // A 300-character name is refused like the bad files.
  const std::string longName(300, 'a');
  EXPECT_FALSE(DS_LoadSound(&slot, longName.c_str(), 1, 0));
  const auto out = Render(64);
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(SoundEffectsTest, CursorKeysPlayByMask) {
  cVector<SoundSlot>& slots = slots_;
  cVector<SoundNameRow>& rows = rows_;
  slots.resize(1);
  rows.resize(1);
  std::snprintf(rows[0].name, sizeof rows[0].name, "wave\\a.wav");
  rows[0].count = 3;
  DS_LoadSounds(slots, rows, 0);
  struct Case {
    std::int32_t word;
    std::int32_t mask;
    int plays;
  };
  const Case cases[] = {{1, 1, 1}, {4, 1, 0}, {8, 2, 1}, {2, 2, 0}, {5, 3, 2}, {0, 3, 0}};
  for (const Case& c : cases) {
    const int before = slots[0].next;
    DS_PlayOnCursorKey(&c.word, c.mask, 0);
    // Plays are counted by how far next advanced over the three buffers: (next - before + 3) % 3.
    // The count is exact because no case plays three times.
    EXPECT_EQ((slots[0].next - before + 3) % 3, c.plays) << c.word << " " << c.mask;
  }
}

TEST(SoundEffectsWithoutDevice, EveryOperationDoesNothing) {
  SoundSlot slot;
  // With no DS_InitOffline, a load even of a missing file reports success but keeps no buffers,
  // and the other calls do nothing.
  EXPECT_TRUE(DS_LoadSound(&slot, "wave\\missing.wav", 1, 0));
  EXPECT_TRUE(slot.buffers.empty());
  DS_Play(&slot, 0);
  EXPECT_EQ(DS_SetVolume(&slot, 0, -100, false), 0);
}

}  // namespace

namespace {

TEST(SoundRequests, PlayUserSeSendsProjectSoundsAndZeroNothing) {
  std::vector<platform::Message> sent;
  // The queue is reopened and bound to this thread, so the handler receives what the calls below
  // post.
  platform::MainQueue().Reopen();
  platform::MainQueue().BindToCurrentThread();
  platform::MainQueue().SetHandler([&](const platform::Message& message) {
    sent.push_back(message);
    return std::intptr_t{0};
  });
  // PlayUserSE(0) posts nothing, so only the next two calls give the two messages asserted.
  PlayUserSE(0);
  PlayUserSE(1);
  PlaySE(3);
  // The handler captures `sent` by reference, so it is removed before the vector is read and goes
  // out of scope.
  platform::MainQueue().SetHandler(nullptr);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].message, 1029u);
  EXPECT_EQ(sent[0].wParam, 17u);
  EXPECT_EQ(sent[1].wParam, 3u);
}

}  // namespace
