/*
 * Turns an icon file's bytes into one flat list of longs, the size first and then the pixels row
 * by row. The name's suffix alone picks the reader: ".pam" goes to the parser here, any other name
 * to cairo, which pulls its input through PngReader. Both readers answer with an empty list when
 * they cannot use the bytes.
 */
#include "backend/x11/window_icon.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace backend {
namespace {

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// As cairo premultiplies a PNG's pixels, so that either source gives the same property.
unsigned long Premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
  if (a == 0) return 0;
  auto times_alpha = [a](unsigned c) {
    unsigned t = a * c + 0x80;
    // Divides by 255 with rounding, using shifts: a = 128 and c = 255 give t = 32768, and (32768 +
    // 128) >> 8 = 128.
    return (t + (t >> 8)) >> 8;
  };
  if (a != 0xFF) r = times_alpha(r), g = times_alpha(g), b = times_alpha(b);
  return (static_cast<unsigned long>(a) << 24) | (r << 16) | (g << 8) | b;
}

// The header's lines ("KEY value") up to ENDHDR; the pixels follow it.
std::vector<unsigned long> FromPam(tk::Bytes bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.substr(0, 3) != "P7\n") return {};
  size_t at = 3;
  long w = -1, h = -1, depth = -1, maxval = -1;
  std::string_view tuple;
  for (;;) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return {};
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line == "ENDHDR") break;
    size_t space = line.find(' ');
    // Without a space, substr(0, npos) makes the whole line the key, and the empty value then
    // counts as -1.
    std::string_view key = line.substr(0, space), value = space == std::string_view::npos ? "" : line.substr(space + 1);
    long number = value.empty() ? -1 : 0;
    for (char c : value) {
      // The limit is tested before each digit is added, so `number` never passes 1000009 and
      // cannot overflow a 32-bit long.
      if (c < '0' || c > '9' || number < 0 || number > 100000) {
        number = -1;
        break;
      }
      number = number * 10 + (c - '0');
    }
    if (key == "WIDTH") w = number;
    else if (key == "HEIGHT") h = number;
    else if (key == "DEPTH") depth = number;
    else if (key == "MAXVAL") maxval = number;
    else if (key == "TUPLTYPE") tuple = value;
  }
  // Fields that were missing or not numeric are still -1 and fail here. The 1024 limits hold the
  // pixel data to 4 MiB.
  if (w <= 0 || h <= 0 || w > 1024 || h > 1024 || depth != 4 || maxval != 255 || tuple != "RGB_ALPHA") return {};
  size_t pixels = static_cast<size_t>(w) * h;
  // `at` is just past ENDHDR's newline, so this is the pixel data's length; extra bytes after the
  // last pixel are ignored.
  if (bytes.size() - at < pixels * 4) return {};
  std::vector<unsigned long> icon{static_cast<unsigned long>(w), static_cast<unsigned long>(h)};
  icon.reserve(2 + pixels);
  for (const unsigned char* p = bytes.data() + at; pixels-- > 0; p += 4) icon.push_back(Premultiplied(p[0], p[1], p[2], p[3]));
  return icon;
}

struct PngReader {
  tk::Bytes bytes;
  size_t at = 0;
  static cairo_status_t Read(void* closure, unsigned char* out, unsigned int length) {
    auto* self = static_cast<PngReader*>(closure);
    // cairo expects exactly `length` bytes or an error, so a short rest is not handed over. `at`
    // never exceeds the size, so the subtraction cannot wrap.
    if (self->bytes.size() - self->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, self->bytes.data() + self->at, length);
    self->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

std::vector<unsigned long> FromPng(tk::Bytes bytes) {
  PngReader reader{bytes};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(&PngReader::Read, &reader);
  std::vector<unsigned long> icon;
  // On failure cairo returns an error surface, not null, so the status query and the destroy below
  // work either way.
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    icon = {static_cast<unsigned long>(w), static_cast<unsigned long>(h)};
    // Rows are found by cairo's stride, which may exceed w * 4; each pixel is a 32-bit word in
    // native byte order.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) icon.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4));
  }
  cairo_surface_destroy(png);
  return icon;
}

}  // namespace

std::vector<unsigned long> NetWmIcon(std::string_view name, tk::Bytes bytes) {
  return EndsWith(name, ".pam") ? FromPam(bytes) : FromPng(bytes);
}

}  // namespace backend
