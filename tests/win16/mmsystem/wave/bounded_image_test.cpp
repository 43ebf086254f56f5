// An image from the program's resources is bounded by its resource: a header
// that claims more than the resource holds plays nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "win16/kernel/module.h"
#include "win16/kernel/resource_lookup.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/mmsystem/wave/sound.h"

namespace bounded_image_test {
const win16::ResourceDirectory& Resources();
}

namespace {

TEST(BoundedImageTest, ResourceBytesFromCountsToTheEndOfTheResource) {
  HINSTANCE instance = win16::RegisterModule(bounded_image_test::Resources());
  const auto bytes = win16::FindResourceBytes(instance, "OVERLONG", "WAVE");
  ASSERT_EQ(bytes.size(), 60u);
  EXPECT_EQ(win16::ResourceBytesFrom(bytes.data()), 60u);
  EXPECT_EQ(win16::ResourceBytesFrom(bytes.data() + 44), 16u);
  EXPECT_EQ(win16::ResourceBytesFrom(bytes.data() + 59), 1u);
  int not_a_resource = 0;
  EXPECT_EQ(win16::ResourceBytesFrom(&not_a_resource), 0u);
}

TEST(BoundedImageTest, OverlongResourceImagePlaysNothing) {
  HINSTANCE instance = win16::RegisterModule(bounded_image_test::Resources());
  const auto bytes = win16::FindResourceBytes(instance, "OVERLONG", "WAVE");
  ASSERT_FALSE(bytes.empty());
  win16::StartSoundRecording(win16::RecordingPace::kInstant);
  EXPECT_FALSE(sndPlaySound(reinterpret_cast<LPCSTR>(bytes.data()), SND_MEMORY));
  EXPECT_TRUE(win16::TakeRecordedSounds().empty());

  // The same bytes with an honest header play: the refusal came from the
  // bound, not from the samples.
  std::vector<uint8_t> honest(bytes.begin(), bytes.end());
  const uint32_t data = 16, riff = 36 + data;
  std::memcpy(&honest[4], &riff, 4);
  std::memcpy(&honest[40], &data, 4);
  EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(honest.data()), SND_MEMORY));
  EXPECT_EQ(win16::TakeRecordedSounds().size(), 1u);
  win16::StopSoundRecording();
}

}  // namespace
