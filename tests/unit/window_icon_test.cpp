// The window icon's property from the PAM file the build makes of the icon: width, height, then each
// pixel premultiplied as cairo premultiplies a PNG's, so that the window gets what the PNG gives. A
// damaged or foreign file gives no icon rather than a wrong one.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "backend/x11/window_icon.h"
#include "tests/support/bytes.h"

namespace {

using testing_support::BytesOf;

std::string Pam(int w, int h, const std::string& pixels, const std::string& tuple = "RGB_ALPHA") {
  return "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE " +
         tuple + "\nENDHDR\n" + pixels;
}

std::vector<unsigned long> Icon(const std::string& file, const char* name = "icon.pam") {
  return backend::NetWmIcon(name, BytesOf(file));
}

TEST(WindowIcon, PamPixelsPremultipliedInRowOrder) {
  // Opaque red, half-transparent white, fully transparent green, opaque gray: 2 x 2.
  std::string pixels = std::string("\xFF\x00\x00\xFF", 4) + std::string("\xFF\xFF\xFF\x80", 4) +
                       std::string("\x00\xFF\x00\x00", 4) + std::string("\x80\x80\x80\xFF", 4);
  std::vector<unsigned long> expected{2, 2, 0xFFFF0000, 0x80808080, 0, 0xFF808080};
  EXPECT_EQ(Icon(Pam(2, 2, pixels)), expected);
}

TEST(WindowIcon, ThePamOfAPngGivesWhatThePngGives) {
  // A PNG with every alpha over a ramp of colours, written and read back by cairo, against its PAM.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(s);
  cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 16, 16);
  cairo_pattern_add_color_stop_rgba(ramp, 0, 1, 0.2, 0, 0);
  cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0.7, 1, 1);
  cairo_set_source(cr, ramp);
  cairo_paint(cr);
  cairo_pattern_destroy(ramp);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  std::vector<unsigned long> from_png = Icon(png, "icon.png");
  ASSERT_EQ(from_png.size(), 2u + 16 * 16);

  // The PAM as the build writes it: straight (not premultiplied) colour, from the PNG's own pixels.
  cairo_surface_t* read = cairo_image_surface_create_from_png_stream(
      [](void* in, unsigned char* data, unsigned int length) {
        auto* rest = static_cast<std::string*>(in);
        if (rest->size() < length) return CAIRO_STATUS_READ_ERROR;
        rest->copy(reinterpret_cast<char*>(data), length);
        rest->erase(0, length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  std::string pixels;
  unsigned char* data = cairo_image_surface_get_data(read);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t p = *reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(read) + x * 4);
      unsigned a = p >> 24;
      for (int shift : {16, 8, 0}) pixels += static_cast<char>(a ? (((p >> shift) & 0xFF) * 255 + a / 2) / a : 0);
      pixels += static_cast<char>(a);
    }
  cairo_surface_destroy(read);
  EXPECT_EQ(Icon(Pam(16, 16, pixels)), from_png);
}

TEST(WindowIcon, DamagedOrForeignFilesGiveNoIcon) {
  std::string pixel("\x10\x20\x30\xFF", 4);
  ASSERT_EQ(Icon(Pam(1, 1, pixel)).size(), 3u);
  const std::pair<const char*, std::string> cases[] = {
      {"cut short", Pam(2, 1, pixel)},
      {"no end of header", Pam(1, 1, pixel).substr(0, 20)},
      {"not a PAM", "P6\n1 1\n255\n" + pixel},
      {"gray with alpha", Pam(1, 1, pixel, "GRAYSCALE_ALPHA")},
      {"a width that is no number", "P7\nWIDTH x1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + pixel},
      {"no size", "P7\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + pixel},
      {"a PNG cut short", std::string("\x89PNG\r\n\x1a\n", 8)},
  };
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(Icon(file, what == std::string("a PNG cut short") ? "icon.png" : "icon.pam").empty());
  }
}

}  // namespace
