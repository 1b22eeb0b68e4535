// The gray-scale JPEG decoder: the quiz's picture comes out exactly as an independent decoder sees
// it, and damaged or oversized input is refused with an error naming the picture, never shown.
#include "backend/jpeg/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/djpeg.h"

namespace {

using Bytes = std::vector<unsigned char>;

const std::string kPicturePath = testing_support::QuizPicturePath();

Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

const Bytes& PictureBytes() {
  static const Bytes bytes = ReadFile(kPicturePath);
  return bytes;
}

// Offset of the first marker FF `code` in the real picture's headers.
std::size_t MarkerAt(unsigned char code) {
  const Bytes& bytes = PictureBytes();
  const unsigned char marker[] = {0xFF, code};
  auto it = std::search(bytes.begin(), bytes.end(), std::begin(marker), std::end(marker));
  if (it == bytes.end()) throw std::runtime_error("marker missing from the picture");
  return static_cast<std::size_t>(it - bytes.begin());
}

// Where the entropy-coded data starts: just after the start-of-scan segment.
std::size_t ScanDataAt() {
  const Bytes& bytes = PictureBytes();
  const std::size_t sos = MarkerAt(0xDA);
  return sos + 2 + (bytes[sos + 2] << 8 | bytes[sos + 3]);
}

Bytes Cut(std::size_t size) { return Bytes(PictureBytes().begin(), PictureBytes().begin() + size); }

Bytes Overwritten(std::size_t offset, Bytes replacement) {
  Bytes bytes = PictureBytes();
  std::copy(replacement.begin(), replacement.end(), bytes.begin() + offset);
  return bytes;
}

// Start-of-frame with other dimensions; its layout is FF C0, length, precision, height, width.
Bytes WithSize(int width, int height) {
  const auto byte = [](int value, int shift) { return static_cast<unsigned char>(value >> shift); };
  return Overwritten(MarkerAt(0xC0) + 5, {byte(height, 8), byte(height, 0), byte(width, 8), byte(width, 0)});
}

std::string DecodeError(const Bytes& bytes, jpeg::Read read = jpeg::Read::kPixels) {
  try {
    jpeg::DecodeJpegGray(bytes, "picture.jpg", read);
  } catch (const tk::PictureError& error) {
    return error.what();
  }
  return "(decoded without error)";
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DecodeJpegGray, RealPictureHasItsSize) {
  const jpeg::GrayImage image = jpeg::DecodeJpegGray(PictureBytes(), "picture.jpg");
  EXPECT_EQ(image.width, 604);
  EXPECT_EQ(image.height, 452);
  EXPECT_EQ(image.stride, 604);  // as an A8 cairo image's rows: a multiple of four
  EXPECT_EQ(image.pixels.size(), 604u * 452u);
}

TEST(DecodeJpegGray, RealPictureMatchesIndependentDecoderPixelForPixel) {
  if (!testing_support::DjpegAvailable()) {
    GTEST_SKIP() << "djpeg (Debian package libjpeg-turbo-progs) is not on PATH";
  }
  const std::optional<jpeg::GrayImage> decoded = testing_support::DecodeWithDjpeg(kPicturePath);
  ASSERT_TRUE(decoded) << "djpeg failed on " << kPicturePath << " or wrote no 8-bit PGM";
  const jpeg::GrayImage& expected = *decoded;
  const jpeg::GrayImage image = jpeg::DecodeJpegGray(PictureBytes(), "picture.jpg");
  ASSERT_EQ(image.width, expected.width);
  ASSERT_EQ(image.height, expected.height);
  ASSERT_EQ(image.pixels.size(), expected.pixels.size());

  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    if (image.pixels[i] != expected.pixels[i] && differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << "first difference at x=" << first % image.width
                           << " y=" << first / image.width;
}

TEST(DecodeJpegGray, BrokenInputIsRefusedWithTheNameOfThePicture) {
  const std::size_t size = PictureBytes().size();
  const std::size_t scan = ScanDataAt();
  const std::size_t mid_scan = (scan + size) / 2;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;  // a part of libjpeg's (or our) explanation
  };
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"garbage", {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2}, "Not a JPEG file"},
      {"start-of-image marker only", Cut(2), "Premature end"},
      {"cut inside the headers", Cut(MarkerAt(0xC4) + 10), "Premature end"},
      {"cut right after the scan header", Cut(scan), "Premature end"},
      {"cut in the middle of the scan", Cut(mid_scan), "Premature end"},
      {"end-of-image marker missing", Cut(size - 2), "Premature end"},
      {"scan data zeroed", Overwritten(mid_scan, Bytes(64, 0x00)), "Corrupt JPEG data"},
      {"scan data hit by a stray end-of-image marker", Overwritten(mid_scan, {0xFF, 0xD9}), "Corrupt JPEG data"},
      {"start-of-image marker garbled", Overwritten(0, {0x12, 0x34}), "Not a JPEG file"},
      {"sample precision of 12 bits", Overwritten(MarkerAt(0xC0) + 4, {12}), "precision 12"},
      {"zero height", WithSize(604, 0), "Empty JPEG image"},
      {"quantisation table index out of range", Overwritten(MarkerAt(0xDB) + 4, {9}), "Bogus DQT index"},
      {"Huffman table with too many codes", Overwritten(MarkerAt(0xC4) + 5, {0xFF, 0xFF, 0xFF, 0xFF}),
       "Bogus Huffman table"},
      {"segment length shorter than itself", Overwritten(MarkerAt(0xDB) + 2, {0x00, 0x01}), "Bogus marker length"},
      {"scan names an undefined Huffman table", Overwritten(MarkerAt(0xDA) + 6, {0x33}), "was not defined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = DecodeError(c.bytes);
    EXPECT_TRUE(message.starts_with("picture \"picture.jpg\": ")) << message;
    EXPECT_TRUE(Contains(message, c.reason)) << message;
  }
}

// The header alone, as a picture is checked when loaded: its size and no pixels. What the header and
// the file's end show is refused as a full decode refuses it; damage inside the scan is not seen.
TEST(DecodeJpegGray, TheHeaderAloneGivesTheSizeAndRefusesWhatItShows) {
  const jpeg::GrayImage header = jpeg::DecodeJpegGray(PictureBytes(), "picture.jpg", jpeg::Read::kHeader);
  EXPECT_EQ(header.width, 604);
  EXPECT_EQ(header.height, 452);
  EXPECT_TRUE(header.pixels.empty());

  const std::size_t mid_scan = (ScanDataAt() + PictureBytes().size()) / 2;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;  // a part of the explanation; null when the header passes
  };
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"garbage", {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2}, "Not a JPEG file"},
      {"cut in the middle of the scan", Cut(mid_scan), "cut short"},
      {"end-of-image marker missing", Cut(PictureBytes().size() - 2), "cut short"},
      {"too large", WithSize(60000, 60000), "too large"},
      {"scan data zeroed", Overwritten(mid_scan, Bytes(64, 0x00)), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = DecodeError(c.bytes, jpeg::Read::kHeader);
    if (!c.reason) {
      EXPECT_EQ(message, "(decoded without error)");
      continue;
    }
    EXPECT_TRUE(message.starts_with("picture \"picture.jpg\": ")) << message;
    EXPECT_TRUE(Contains(message, c.reason)) << message;
  }
}

// The limits are checked on the header's numbers, before a byte of pixels is allocated. A picture
// just inside them gets as far as decoding, which then fails on the real data's shape instead.
TEST(DecodeJpegGray, OversizedPictureIsRefusedBeforeDecoding) {
  struct Case {
    int width, height;
    bool too_large;
  };
  const Case cases[] = {
      {60000, 60000, true},  // would need 3.6 GB
      {20000, 100, true},    // one side beyond 16384
      {16000, 16000, true},  // both sides allowed, but more than 64 MiB of pixels
      {16384, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string message = DecodeError(WithSize(c.width, c.height));
    EXPECT_TRUE(message.starts_with("picture \"picture.jpg\": ")) << message;
    EXPECT_EQ(Contains(message, "too large"), c.too_large) << message;
  }
}

}  // namespace
