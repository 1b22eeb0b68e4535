// libjpeg is in memory only while a picture is being read: holders share one load, the last one to
// let go unloads it, and a library that is missing or is not libjpeg is refused by name.
#include "toolkit/graphics/jpeg_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/djpeg.h"
#include "toolkit/graphics/jpeg_decoder.h"
#include "toolkit/graphics/jpeg_image.h"

namespace {

bool JpegLoaded() {
  void* handle = dlopen(tk::JpegSoname(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);  // RTLD_NOLOAD still counts a reference
  return handle != nullptr;
}

TEST(JpegLibrary, HoldersShareOneLoadAndTheLastUnloadsIt) {
  ASSERT_FALSE(JpegLoaded()) << "the test program links libjpeg itself, so nothing here can be seen";
  tk::JpegLibrary first = tk::UseJpegLibrary();
  tk::JpegLibrary second = tk::UseJpegLibrary();
  EXPECT_EQ(first.get(), second.get());
  EXPECT_TRUE(JpegLoaded());
  first.reset();
  EXPECT_TRUE(JpegLoaded());
  second.reset();
  EXPECT_FALSE(JpegLoaded());
}

TEST(JpegLibrary, DecodingLeavesItUnloadedWhateverTheOutcome) {
  std::ifstream file(testing_support::QuizPicturePath(), std::ios::binary);
  const std::vector<unsigned char> good(std::istreambuf_iterator<char>(file), {});
  ASSERT_FALSE(good.empty());
  const std::vector<unsigned char> damaged(good.begin(), good.begin() + good.size() / 2);

  EXPECT_EQ(tk::DecodeJpegGray(good, "picture.jpg").width, 604);
  EXPECT_FALSE(JpegLoaded());
  EXPECT_THROW(tk::DecodeJpegGray(damaged, "picture.jpg"), tk::PictureError);
  EXPECT_FALSE(JpegLoaded());
}

// A picture keeps it from loading to decoding, so that it is not unloaded and loaded again between,
// and lets go of it once decoded.
TEST(JpegLibrary, APictureHoldsItUntilDecoded) {
  std::ifstream file(testing_support::QuizPicturePath(), std::ios::binary);
  const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(file), {});
  tk::TJPEGImage picture;
  picture.LoadFromBytes(bytes, "picture.jpg");
  EXPECT_TRUE(JpegLoaded());
  ASSERT_NE(picture.Surface(), nullptr);
  EXPECT_FALSE(JpegLoaded());
}

TEST(JpegLibrary, ALibraryThatCannotServeIsRefusedByName) {
  struct Case {
    const char* soname;
    const char* message;
  };
  for (const Case& c : {Case{"libno-such-jpeg.so.62", "cannot load libno-such-jpeg.so.62: "},
                        Case{"libm.so.6", "libm.so.6 has no jpeg_std_error"}}) {
    try {
      tk::UseJpegLibrary(c.soname);
      ADD_FAILURE() << c.soname << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
