/*
 * Feeds complete, altered and cut wave images to the parser and checks the status, the format and
 * where the samples lie. Images come from cue files or are built chunk by chunk, and Parse runs
 * each one inside GuardedBytes, so that an overrun faults instead of passing unnoticed. Accepted
 * images must give exact offsets and sizes, while refused ones must leave the result as it was.
 * The last test applies the same guard to RiffClaimedSize, which gets a pointer and no length.
 */
#include "win16/mmsystem/wave/riff_wave.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "wave_images.h"

namespace {

using win16::ParseRiffWave;
using win16::PcmFormat;
using win16::PcmSound;
using win16::RiffStatus;

// Copies bytes to the very end of a readable mapping followed by a page that
// cannot be read, so a parser that reads one byte too far crashes the test.
class GuardedBytes {
 public:
  // The image is placed so that its last byte touches the unreadable page. With 4096-byte pages
  // and 60 bytes, readable_ is 4096 + 4096 = 8192 and data_ starts at offset 8132. An empty image
  // still gets one readable page, and data_ then points straight at the guard, so reading even one
  // byte faults.
  explicit GuardedBytes(const std::vector<uint8_t>& bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    readable_ = (bytes.size() + page - 1) / page * page + page;
    base_ = static_cast<uint8_t*>(mmap(nullptr, readable_ + page, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base_, MAP_FAILED);
    mprotect(base_ + readable_, page, PROT_NONE);
    data_ = base_ + readable_ - bytes.size();
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    size_ = bytes.size();
    total_ = readable_ + page;
  }
  ~GuardedBytes() { munmap(base_, total_); }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* base_ = nullptr;
  uint8_t* data_ = nullptr;
  size_t size_ = 0, readable_ = 0, total_ = 0;
};

// The guarded copy is unmapped on return, so a successful result is moved over to the caller's
// vector, which must outlive the sound.
RiffStatus Parse(const std::vector<uint8_t>& bytes, PcmSound* sound) {
  GuardedBytes guarded(bytes);
  RiffStatus s = ParseRiffWave(guarded.data(), guarded.size(), sound);
  if (s == RiffStatus::kOk) {
    // Keep the samples meaningful after the guard goes: offset into `bytes`.
    sound->samples = bytes.data() + (sound->samples - guarded.data());
  }
  return s;
}

TEST(RiffWaveTest, CommittedCuesParse) {
  const size_t data_sizes[] = {20480, 10119, 85, 2853};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const auto image = ReadCueFile(n);
    PcmSound sound;
    ASSERT_EQ(Parse(image, &sound), RiffStatus::kOk);
    EXPECT_EQ(sound.format.channels, 1);
    EXPECT_EQ(sound.format.rate, 11025u);
    EXPECT_EQ(sound.format.bits, 8);
    EXPECT_EQ(sound.bytes, data_sizes[n - 1]);
    // The samples start after 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header.
    EXPECT_EQ(sound.samples, image.data() + 44);
    EXPECT_NEAR(sound.Seconds(), data_sizes[n - 1] / 11025.0, 1e-9);
  }
}

TEST(RiffWaveTest, AcceptsOtherChunksPadsAndSixteenBitStereo) {
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    PcmFormat format;
    size_t data_offset;
    size_t bytes;
  };
  // Offsets follow from the chunks. The odd LIST chunk takes 8 + 3 + 1 pad = 12 bytes, so its
  // samples start at 12 + 12 + 24 + 8 = 56, and an 18-byte fmt moves them from 44 to 46. A 16-bit
  // stereo frame is 4 bytes, so 7 bytes of data hold one whole frame and 4 are reported.
  const std::vector<Case> cases = {
      {"LIST chunk of odd length, padded, before fmt and data",
       WaveImage::Header()
           .Tag("LIST")
           .U32(3)
           .Bytes(4, 'x')
           .Format(1, 1, 8000, 8)
           .Tag("data")
           .U32(4)
           .Bytes(4, 200)
           .Done(),
       {1, 8000, 8},
       12 + 12 + 24 + 8,
       4},
      {"16-bit stereo",
       WaveImage::Header().Format(1, 2, 44100, 16).Tag("data").U32(8).Bytes(8, 1).Done(),
       {2, 44100, 16},
       44,
       8},
      {"a data chunk of odd length, last, without its pad byte",
       WaveImage::Header().Format(1, 1, 11025, 8).Tag("data").U32(3).Bytes(3, 9).Done(),
       {1, 11025, 8},
       44,
       3},
      {"part of a frame at the end is dropped",
       WaveImage::Header()
           .Format(1, 2, 22050, 16)
           .Tag("data")
           .U32(7)
           .Bytes(7, 0)
           .Bytes(1, 0)
           .Done(),
       {2, 22050, 16},
       44,
       4},
      {"empty data",
       WaveImage::Header().Format(1, 1, 11025, 8).Tag("data").U32(0).Done(),
       {1, 11025, 8},
       44,
       0},
      {"a longer fmt chunk",
       WaveImage::Header()
           .Tag("fmt ")
           .U32(18)
           .U16(1)
           .U16(1)
           .U32(11025)
           .U32(11025)
           .U16(1)
           .U16(8)
           .U16(0)
           .Tag("data")
           .U32(2)
           .Bytes(2, 7)
           .Done(),
       {1, 11025, 8},
       46,
       2},
      {"bytes after the RIFF length are not looked at",
       [] {
         auto v = WaveImage::Header().Format(1, 1, 11025, 8).Tag("data").U32(2).Bytes(2, 7).Done();
         // Appended to the finished image, so the RIFF length in its header does not cover these
         // bytes.
         v.insert(v.end(), {'j', 'u', 'n', 'k'});
         return v;
       }(),
       {1, 11025, 8},
       44,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PcmSound sound;
    ASSERT_EQ(Parse(c.image, &sound), RiffStatus::kOk);
    EXPECT_EQ(sound.format.channels, c.format.channels);
    EXPECT_EQ(sound.format.rate, c.format.rate);
    EXPECT_EQ(sound.format.bits, c.format.bits);
    // Parse has already moved the pointer into c.image, which makes this subtraction valid.
    EXPECT_EQ(sound.samples - c.image.data(), static_cast<ptrdiff_t>(c.data_offset));
    EXPECT_EQ(sound.bytes, c.bytes);
  }
}

TEST(RiffWaveTest, RefusesMalformedImagesWithoutReadingPastThem) {
  const auto good = ReadCueFile(4);
  // Overwrites bytes in a copy without growing it, so the patch must fit inside the image. The
  // offsets used below are those of the 44-byte header: 4 RIFF length, 16 fmt length, 20 format
  // tag, 22 channels, 24 rate, 32 block alignment, 40 data length.
  auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    auto v = good;
    std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<ptrdiff_t>(at));
    return v;
  };
  auto cut = [&](size_t size) {
    return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
  };
  // Patched numbers are little-endian: 00 10 00 00 is 4096, more than this cue's 2853 data bytes.
  // The length 0xFFFFFFF8 is chosen for overflow, since adding an 8-byte chunk header to it in 32
  // bits gives 0 and would slip past a careless bounds check. An alignment of 2 contradicts 8-bit
  // mono, whose frame is 1 byte.
  const struct {
    const char* name;
    std::vector<uint8_t> image;
    RiffStatus status;
  } cases[] = {
      {"empty", {}, RiffStatus::kNotRiffWave},
      {"eleven bytes", cut(11), RiffStatus::kNotRiffWave},
      {"not RIFF", with(0, {'R', 'I', 'F', 'X'}), RiffStatus::kNotRiffWave},
      {"not WAVE", with(8, {'A', 'V', 'I', ' '}), RiffStatus::kNotRiffWave},
      {"cut inside the data", cut(good.size() - 100), RiffStatus::kTruncated},
      {"cut inside the header", cut(30), RiffStatus::kTruncated},
      {"RIFF length beyond the image", with(4, {0xFF, 0xFF, 0xFF, 0xFF}), RiffStatus::kTruncated},
      {"data length beyond the RIFF length", with(40, {0x00, 0x10, 0x00, 0x00}),
       RiffStatus::kTruncated},
      {"data length near 4 GiB", with(40, {0xF8, 0xFF, 0xFF, 0xFF}), RiffStatus::kTruncated},
      {"fmt length beyond the image", with(16, {0xFF, 0xFF, 0xFF, 0x7F}), RiffStatus::kTruncated},
      {"fmt too short",
       WaveImage::Header().Tag("fmt ").U32(14).Bytes(14, 1).Tag("data").U32(0).Done(),
       RiffStatus::kNoFormat},
      {"data before fmt",
       WaveImage::Header().Tag("data").U32(2).Bytes(2, 0).Format(1, 1, 11025, 8).Done(),
       RiffStatus::kNoFormat},
      {"no fmt at all", WaveImage::Header().Tag("LIST").U32(0).Done(), RiffStatus::kNoFormat},
      {"no data", WaveImage::Header().Format(1, 1, 11025, 8).Done(), RiffStatus::kNoData},
      {"half a chunk header",
       WaveImage::Header().Format(1, 1, 11025, 8).Bytes(1, 'd').Bytes(1, 'a').Done(),
       RiffStatus::kTruncated},
      {"not PCM", with(20, {3, 0}), RiffStatus::kUnsupported},
      {"no channels", with(22, {0, 0}), RiffStatus::kUnsupported},
      {"three channels",
       WaveImage::Header().Format(1, 3, 11025, 8).Tag("data").U32(3).Bytes(3, 0).Done(),
       RiffStatus::kUnsupported},
      {"12-bit",
       WaveImage::Header().Format(1, 1, 11025, 12, 2).Tag("data").U32(2).Bytes(2, 0).Done(),
       RiffStatus::kUnsupported},
      {"rate 0", with(24, {0, 0, 0, 0}), RiffStatus::kUnsupported},
      {"rate 4 GHz", with(24, {0, 0, 0, 0xF0}), RiffStatus::kUnsupported},
      {"block alignment that does not fit", with(32, {2, 0}), RiffStatus::kUnsupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PcmSound sound;
    // A marker value that shows whether a refused image wrote to the result.
    sound.bytes = 12345;
    EXPECT_EQ(Parse(c.image, &sound), c.status);
    EXPECT_EQ(sound.bytes, 12345u) << "left untouched";
  }
}

TEST(RiffWaveTest, ClaimedSizeReadsOnlyWhatItMust) {
  const auto cue = ReadCueFile(3);
  // 44 header bytes, 85 samples and 1 pad byte for the odd length make 130.
  EXPECT_EQ(win16::RiffClaimedSize(cue.data()), 130u);
  EXPECT_EQ(win16::RiffClaimedSize(nullptr), 0u);
  // A single byte that is not an image: read and refused, nothing more.
  GuardedBytes one({'X'});
  EXPECT_EQ(win16::RiffClaimedSize(one.data()), 0u);
  // The first two letters match, so the check gets as far as the third; a fourth byte would lie on
  // the guard page.
  GuardedBytes three({'R', 'I', 'X'});
  EXPECT_EQ(win16::RiffClaimedSize(three.data()), 0u);
  // A huge length field is capped.
  const auto huge = WaveImage::Header().Done(0xFFFFFF00u);
  // The claimed length stays below 4 GiB even with 8 added, so this exercises the cap and not a
  // 32-bit wrap.
  EXPECT_EQ(win16::RiffClaimedSize(huge.data()), win16::kMaxWaveImageBytes);
}

}  // namespace
