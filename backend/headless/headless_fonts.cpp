/*
 * Builds one cairo user font whose callbacks report fixed metrics and draw nothing, and returns it
 * for any family or weight.
 */
#include "backend/headless/headless_fonts.h"

namespace backend {

HeadlessFonts::HeadlessFonts() : face_(cairo_user_font_face_create()) {
  cairo_user_font_face_set_init_func(face_.get(), [](cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
    extents->ascent = 0.8;
    extents->descent = 0.2;
    return CAIRO_STATUS_SUCCESS;
  });
  cairo_user_font_face_set_render_glyph_func(
      face_.get(), [](cairo_scaled_font_t*, unsigned long, cairo_t*, cairo_text_extents_t* extents) {
        // Metrics are in ems, so at size 16 a glyph advances 8 pixels.
        extents->x_advance = 0.5;
        return CAIRO_STATUS_SUCCESS;
      });
}

cairo_font_face_t* HeadlessFonts::Face(std::string_view, bool) { return face_.get(); }

}  // namespace backend
