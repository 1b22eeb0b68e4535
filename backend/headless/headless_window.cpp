/*
 * Plays the window system for a form, with a cairo image as the screen. Each input is wrapped in a
 * function, stored in input_ and run by the frame loop through HandleInput; the loop's next turn
 * paints the damage into surface_. A caller can therefore read the result as soon as an input
 * method returns. The image has the form's client size, so resizing replaces it.
 */
#include "backend/headless/headless_window.h"

#include "toolkit/core/form_layout.h"

namespace backend {

HeadlessWindow::HeadlessWindow(tk::TForm& form) : form_(form), loop_(form, *this, accessibility_) {
  // The first frame, drawn during Show, paints into this image, so it has to exist already.
  NewImage();
  loop_.Show();
}

std::vector<tk::Rect> HeadlessWindow::Render() { return form_.PaintDamage(surface_.get()); }

void HeadlessWindow::NewImage() {
  surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, form_.ClientWidth(), form_.ClientHeight()));
}

void HeadlessWindow::Deliver(std::function<void()> handle) {
  input_ = std::move(handle);
  loop_.Turn();  // the input
  loop_.Turn();  // the frame
}

void HeadlessWindow::HandleInput() {
  // input_ is emptied before the call because InputWaiting tests it: a moved-from function may
  // still count as set, and the same input would seem to be waiting again.
  std::function<void()> handle = std::move(input_);
  input_ = nullptr;
  handle();
}

void HeadlessWindow::Mouse(tk::MouseEvent::Type type, int x, int y) {
  tk::MouseEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  Deliver([this, event] { form_.HandleMouse(event); });
}

void HeadlessWindow::MouseDown(int x, int y) { Mouse(tk::MouseEvent::Type::Down, x, y); }
void HeadlessWindow::MouseUp(int x, int y) { Mouse(tk::MouseEvent::Type::Up, x, y); }
void HeadlessWindow::MouseMove(int x, int y) { Mouse(tk::MouseEvent::Type::Move, x, y); }

void HeadlessWindow::Click(int x, int y) {
  MouseDown(x, y);
  MouseUp(x, y);
}

void HeadlessWindow::Key(tk::Key key, unsigned modifiers) {
  tk::KeyInput input;
  input.event.key = key;
  input.event.modifiers = modifiers;
  Deliver([this, input] { loop_.KeyArrived(input); });
}

void HeadlessWindow::Resize(int w, int h) {
  Deliver([this, w, h] {
    form_.SetClientSize(w, h);
    NewImage();
    form_.InvalidateFormRect({0, 0, form_.ClientWidth(), form_.ClientHeight()});
  });
}

bool HeadlessWindow::ScreenChanged(const tk::ScreenInfo& screen) {
  bool laid_out = false;
  Deliver([&] {
    laid_out = tk::LayOutFor(form_, screen);
    if (laid_out) NewImage();
  });
  return laid_out;
}

void HeadlessWindow::ColorsChanged() {
  Deliver([this] { form_.InvalidateFormRect({0, 0, form_.ClientWidth(), form_.ClientHeight()}); });
}

tk::Rgb HeadlessWindow::Pixel(int x, int y) const {
  const unsigned char* data = cairo_image_surface_get_data(surface_.get());
  int stride = cairo_image_surface_get_stride(surface_.get());
  // An RGB24 pixel is a native-endian 32-bit word with red in bits 16 to 23: 0x112233 gives {0x11,
  // 0x22, 0x33}. x and y must lie inside the image.
  auto pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
}

int HeadlessWindow::Width() const { return cairo_image_surface_get_width(surface_.get()); }
int HeadlessWindow::Height() const { return cairo_image_surface_get_height(surface_.get()); }

bool HeadlessWindow::SavePng(const std::string& path) const {
  return cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace backend
