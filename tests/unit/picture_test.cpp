// Pictures named in a window description: the format comes from the name's extension, looked up in the
// formats the platform's start-up registers. An unknown extension or a picture that is not a JPEG or
// is cut short is a reader error that names the place and the picture; damage inside is found when
// the picture is decoded, as the window prepares its drawing. A failed load leaves the image as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backend/jpeg/jpeg_decoder.h"
#include "resources/built_in.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/controls/image.h"
#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/jpeg_image.h"
#include "toolkit/graphics/picture.h"
#include "toolkit/reader/form_reader.h"

namespace {

class PictureTestForm : public tk::TForm {
 public:
  std::string_view ClassName() const override { return "TPictureTestForm"; }
  std::string_view DescriptionName() const override { return "pictures.json"; }
};

std::string DescriptionShowing(const std::string& picture) {
  return R"({"PixelsPerInch": 96, "TextHeight": 13,
 "Form": {"class": "TPictureTestForm", "name": "Form1", "Width": 400, "Height": 300,
  "children": [
   {"class": "TImage", "name": "Image1", "Left": 8, "Top": 8, "Width": 100, "Height": 100,
    "Picture": ")" + picture + R"("}]}})";
}

tk::Bytes RealPicture() { return quiz::BuiltInResources().Find("picture.jpg"); }

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartPlatform();
    ASSERT_FALSE(RealPicture().empty()) << "picture.jpg is not built into the program";
  }
};

TEST_F(Pictures, StartUpRegistersJpegUnderBothExtensionsInAnyCase) {
  for (const char* extension : {"jpg", "jpeg", "JPG", "Jpeg"}) {
    const tk::PictureFileFormat* format = tk::TPicture::FindFileFormat(extension);
    ASSERT_NE(format, nullptr) << extension;
    EXPECT_NE(dynamic_cast<tk::TJPEGImage*>(format->create().get()), nullptr) << extension;
  }
  EXPECT_EQ(tk::TPicture::FindFileFormat("xyz"), nullptr);
}

TEST_F(Pictures, DescriptionPicksTheFormatByExtensionOrSaysWhyItCannot) {
  const tk::Bytes real = RealPicture();
  const tk::Bytes truncated = real.first(real.size() / 2);
  static const unsigned char kText[] = "this is not a picture";
  struct Case {
    const char* name;
    tk::Bytes bytes;
    std::vector<std::string> error;  // parts of the reader's message; none when the picture loads
  };
  const Case cases[] = {
      {"picture.jpg", real, {}},
      {"Picture.JPEG", real, {}},
      {"picture.xyz", real, {"no picture format registered for \".xyz\""}},
      {"picture", real, {"\"picture\" has no file extension"}},
      {"truncated.jpg", truncated, {"picture \"truncated.jpg\"", "cut short"}},
      {"text.jpg", tk::Bytes(kText), {"picture \"text.jpg\"", "Not a JPEG file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::ResourceList resources;
    resources.Add(c.name, c.bytes);
    PictureTestForm form;
    if (c.error.empty()) {
      tk::ReadFormText(form, DescriptionShowing(c.name), "pictures.json", resources);
      auto* image = dynamic_cast<tk::TImage*>(form.FindComponent("Image1"));
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->Picture().Width(), 604);
      EXPECT_EQ(image->Picture().Height(), 452);
      continue;
    }
    try {
      tk::ReadFormText(form, DescriptionShowing(c.name), "pictures.json", resources);
      ADD_FAILURE() << "read without error";
    } catch (const tk::ReadError& e) {
      const std::string message = e.what();
      // The place: file, line 5 (the Picture entry), component and property.
      EXPECT_TRUE(message.starts_with("pictures.json:5:")) << message;
      EXPECT_NE(message.find("Image1.Picture: "), std::string::npos) << message;
      for (const std::string& part : c.error) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
  }
}

TEST_F(Pictures, FailedLoadKeepsThePictureShown) {
  const tk::Bytes real = RealPicture();
  tk::TImage image;
  image.SetPicture({"picture.jpg", real});
  EXPECT_THROW(image.SetPicture({"picture.jpg", real.first(real.size() - 2)}), tk::PictureError);
  EXPECT_THROW(image.SetPicture({"picture.xyz", real}), std::invalid_argument);
  EXPECT_EQ(image.Picture().Width(), 604);
  EXPECT_EQ(image.Picture().Height(), 452);
}

std::vector<unsigned char> DamagedInside(tk::Bytes real) {
  std::vector<unsigned char> damaged(real.begin(), real.end());
  std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(damaged.size() / 2), 64, 0xFF);
  return damaged;
}

// What `draw` puts on a blank 620 x 470 image.
std::vector<unsigned char> Drawn(const std::function<void(tk::TCanvas&)>& draw) {
  tk::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 620, 470));
  {
    tk::ContextPtr cr(cairo_create(target.get()));
    tk::TCanvas canvas(cr.get(), {{0, 0, 620, 470}});
    draw(canvas);
  }
  cairo_surface_flush(target.get());
  const unsigned char* data = cairo_image_surface_get_data(target.get());
  return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(target.get()) * 470);
}

// Loading reads the header alone; preparing decodes. Damage inside the picture is reported there,
// naming it, and nothing of it is ever drawn; before it is prepared a sound picture draws nothing.
TEST_F(Pictures, DamageInsideIsFoundWhenPreparedAndNothingIsDrawnBefore) {
  const tk::Bytes real = RealPicture();
  const std::vector<unsigned char> damaged = DamagedInside(real);
  const auto blank = Drawn([](tk::TCanvas&) {});
  tk::TJPEGImage image(jpeg::Decode);
  image.LoadFromBytes(damaged, "damaged.jpg");
  EXPECT_EQ(image.Width(), 604);
  try {
    image.Prepare(nullptr);
    ADD_FAILURE() << "prepared without error";
  } catch (const tk::PictureError& e) {
    EXPECT_NE(std::string(e.what()).find("picture \"damaged.jpg\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(image.Surface(), nullptr);
  EXPECT_TRUE(Drawn([&](tk::TCanvas& canvas) { image.Draw(canvas, {0, 0}); }) == blank);

  image.LoadFromBytes(real, "picture.jpg");
  EXPECT_EQ(image.Surface(), nullptr) << "decoded before it was prepared";
  EXPECT_TRUE(Drawn([&](tk::TCanvas& canvas) { image.Draw(canvas, {0, 0}); }) == blank);
  image.Prepare(nullptr);
  cairo_surface_t* prepared = image.Surface();
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(prepared), 604);
  EXPECT_EQ(cairo_image_surface_get_height(prepared), 452);
  EXPECT_TRUE(Drawn([&](tk::TCanvas& canvas) { image.Draw(canvas, {0, 0}); }) != blank);
  image.Prepare(nullptr);  // decoded once
  EXPECT_EQ(image.Surface(), prepared);
  EXPECT_THROW(image.LoadFromBytes(real.first(real.size() / 2), "cut.jpg"), tk::PictureError);
  EXPECT_EQ(image.Surface(), prepared);
}

// A picture set once the window has prepared its drawing is decoded at once: damage inside it is
// refused there, keeping the picture shown, and a sound one draws at the next paint.
TEST_F(Pictures, SetAfterTheWindowPreparedItIsDecodedAtOnce) {
  const tk::Bytes real = RealPicture();
  const std::vector<unsigned char> damaged = DamagedInside(real);
  tk::TImage image;
  image.PrepareForDrawing(nullptr);
  const auto blank = Drawn([](tk::TCanvas&) {});
  image.SetPicture({"picture.jpg", real});
  const auto shown = Drawn([&](tk::TCanvas& canvas) { image.Paint(canvas); });
  EXPECT_TRUE(shown != blank);
  EXPECT_THROW(image.SetPicture({"damaged.jpg", damaged}), tk::PictureError);
  EXPECT_EQ(image.PictureSource().name, "picture.jpg");
  EXPECT_TRUE(Drawn([&](tk::TCanvas& canvas) { image.Paint(canvas); }) == shown);
}

// Kept like a surface of another kind (on a display, the server's): once prepared, moved a strip at a
// time into a surface of that kind, drawn with the same pixels as from the image surface, and let go
// on Release. A recording surface stands in for the display's here.
TEST_F(Pictures, KeptLikeAnotherKindOfSurfaceItDrawsTheSamePixels) {
  const tk::Bytes real = RealPicture();
  cairo_surface_t* elsewhere = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  auto draw = [](const tk::TJPEGImage& image) {
    return Drawn([&](tk::TCanvas& canvas) { image.Draw(canvas, {5, 7}); });
  };
  tk::TJPEGImage here(jpeg::Decode), kept(jpeg::Decode);
  here.LoadFromBytes(real, "picture.jpg");
  kept.LoadFromBytes(real, "picture.jpg");
  here.Prepare(nullptr);
  kept.Prepare(elsewhere);
  ASSERT_NE(kept.Surface(), nullptr);
  EXPECT_EQ(cairo_surface_get_type(kept.Surface()), CAIRO_SURFACE_TYPE_RECORDING);
  EXPECT_TRUE(draw(kept) == draw(here));

  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
  here.Prepare(image);  // kept here: an image needs no device, and stays through Release
  cairo_surface_destroy(image);
  here.Release();
  ASSERT_NE(here.Surface(), nullptr);
  EXPECT_EQ(cairo_surface_get_type(here.Surface()), CAIRO_SURFACE_TYPE_IMAGE);
  kept.Release();
  EXPECT_EQ(kept.Surface(), nullptr);
  EXPECT_TRUE(draw(kept) != draw(here)) << "a released picture draws nothing";

  // Damage found part way: the strips sent before it are dropped with the rest.
  tk::TJPEGImage damaged(jpeg::Decode);
  damaged.LoadFromBytes(DamagedInside(real), "damaged.jpg");
  EXPECT_THROW(damaged.Prepare(elsewhere), tk::PictureError);
  EXPECT_EQ(damaged.Surface(), nullptr);
  cairo_surface_destroy(elsewhere);
}

}  // namespace
