// Build step: the window icon's PNG as a PAM file (RGB_ALPHA, 8 bits, not premultiplied), which the
// program puts on its window with no PNG decoder (libpng and zlib are then never paged in).
//   icon-to-pam <in.png> <out.pam>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <in.png> <out.pam>\n", argv[0]);
    return 2;
  }
  cairo_surface_t* png = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "%s: cannot read %s as a PNG\n", argv[0], argv[1]);
    return 1;
  }
  int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  std::string out = "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // cairo's pixels are premultiplied ARGB in a native-endian word.
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      unsigned a = p >> 24;
      auto straight = [a](unsigned c) { return a == 0 ? 0u : (c * 255 + a / 2) / a; };
      out += static_cast<char>(straight((p >> 16) & 0xFF));
      out += static_cast<char>(straight((p >> 8) & 0xFF));
      out += static_cast<char>(straight(p & 0xFF));
      out += static_cast<char>(a);
    }
  }
  cairo_surface_destroy(png);
  std::FILE* f = std::fopen(argv[2], "wb");
  bool written = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
