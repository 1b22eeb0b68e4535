/*
 * Input is parked in a single slot, and turning the frame loop passes it to the form and paints
 * the resulting damage into a cairo image. Size, screen and colour changes skip the loop and
 * render directly. Pixel and SavePng read what the last render left.
 */
#include "backend/headless/headless_window.h"

#include "toolkit/core/form_layout.h"

namespace backend {

// The form is held by reference and must outlive the window. The loop comes last, as it is given
// the window and its accessibility stub.
HeadlessWindow::HeadlessWindow(tk::TForm& form)
    : form_(form),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, form.ClientWidth(), form.ClientHeight())),
      loop_(form, *this, accessibility_) {
  form_.Show();
  loop_.Turn();
}

std::vector<tk::Rect> HeadlessWindow::Render() { return form_.PaintDamage(surface_.get()); }

void HeadlessWindow::Deliver(Input input) {
  input_ = std::move(input);
  loop_.Turn();  // the input
  loop_.Turn();  // the frame
}

void HeadlessWindow::HandleInput() {
  // The slot is emptied before the form sees the input, so InputWaiting is already false if a
  // handler turns the loop again.
  Input input = std::move(*input_);
  input_.reset();
  if (input.is_key) loop_.KeyArrived(input.key);
  else form_.HandleMouse(input.mouse);
}

void HeadlessWindow::Mouse(tk::MouseEvent::Type type, int x, int y) {
  Input input;
  input.mouse.type = type;
  input.mouse.x = x;
  input.mouse.y = y;
  Deliver(std::move(input));
}

void HeadlessWindow::MouseDown(int x, int y) { Mouse(tk::MouseEvent::Type::Down, x, y); }
void HeadlessWindow::MouseUp(int x, int y) { Mouse(tk::MouseEvent::Type::Up, x, y); }
void HeadlessWindow::MouseMove(int x, int y) { Mouse(tk::MouseEvent::Type::Move, x, y); }

void HeadlessWindow::Click(int x, int y) {
  MouseDown(x, y);
  MouseUp(x, y);
}

void HeadlessWindow::Key(tk::Key key, unsigned modifiers) {
  Input input;
  input.is_key = true;
  input.key.event.key = key;
  input.key.event.modifiers = modifiers;
  Deliver(std::move(input));
}

void HeadlessWindow::Resize(int w, int h) {
  form_.SetClientSize(w, h);
  // Sized from what the form reports, which need not be w by h. The new image starts out black, so
  // the whole client area is invalidated for Render to fill it.
  surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, form_.ClientWidth(), form_.ClientHeight()));
  form_.InvalidateFormRect({0, 0, form_.ClientWidth(), form_.ClientHeight()});
  Render();
}

bool HeadlessWindow::ScreenChanged(const tk::ScreenInfo& screen) {
  if (!tk::LayOutFor(form_, screen)) return false;
  surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, form_.ClientWidth(), form_.ClientHeight()));
  Render();
  return true;
}

void HeadlessWindow::ColorsChanged() {
  form_.InvalidateFormRect({0, 0, form_.ClientWidth(), form_.ClientHeight()});
  Render();
}

tk::Rgb HeadlessWindow::Pixel(int x, int y) const {
  const unsigned char* data = cairo_image_surface_get_data(surface_.get());
  int stride = cairo_image_surface_get_stride(surface_.get());
  // RGB24 keeps a pixel in a 32-bit word with red in bits 16 to 23: 0x00336699 gives 0x33, 0x66,
  // 0x99. The coordinates must lie inside the image.
  auto pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
}

int HeadlessWindow::Width() const { return cairo_image_surface_get_width(surface_.get()); }
int HeadlessWindow::Height() const { return cairo_image_surface_get_height(surface_.get()); }

bool HeadlessWindow::SavePng(const std::string& path) const {
  return cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace backend
