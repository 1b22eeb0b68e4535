/*
 * Picks a graphic for a named picture and keeps it for drawing. Registration files each factory
 * under its lower-cased extension in the current graphics context; a load takes the extension from
 * the name, looks the factory up there, and has the new graphic read the bytes. A format must
 * therefore be registered before a picture of that extension is loaded. Load, Prepare and Release
 * share the prepared flag, which decides whether a newly loaded graphic is prepared at once.
 */
#include "toolkit/graphics/picture.h"

#include <map>
#include <stdexcept>

#include "toolkit/graphics/graphics_state.h"

namespace tk {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

auto& Formats() { return CurrentGraphics().picture_formats; }

// What follows the last dot of the file name proper; empty when there is none.
std::string_view ExtensionOf(std::string_view name) {
  std::size_t slash = name.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // Searching after the last slash keeps a directory's dot from counting: "a.b/logo" has no
  // extension, "a.b/logo.JPG" gives "JPG".
  std::size_t dot = file.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view{} : file.substr(dot + 1);
}

}  // namespace

void TPicture::RegisterFileFormat(std::string_view extension, GraphicFactory create) {
  std::string key = Lower(extension);
  Formats()[key] = PictureFileFormat{key, std::move(create)};
}

const PictureFileFormat* TPicture::FindFileFormat(std::string_view extension) {
  auto it = Formats().find(Lower(extension));
  return it == Formats().end() ? nullptr : &it->second;
}

void TPicture::Load(std::string_view name, Bytes bytes) {
  std::string_view extension = ExtensionOf(name);
  if (extension.empty())
    throw std::invalid_argument("picture \"" + std::string(name) + "\" has no file extension to tell its format by");
  const PictureFileFormat* format = FindFileFormat(extension);
  if (!format) throw std::invalid_argument("no picture format registered for \"." + std::string(extension) + "\"");
  // Loaded aside and swapped in only when accepted, so a bad picture leaves the old one showing.
  std::unique_ptr<TGraphic> graphic = format->create();
  graphic->LoadFromBytes(bytes, name);
  // Preparing can throw too, so it comes before the swap.
  if (prepared_) graphic->Prepare(nullptr);
  graphic_ = std::move(graphic);
}

void TPicture::Prepare(cairo_surface_t* target) {
  if (graphic_) graphic_->Prepare(target);
  // Set even when no graphic is held, so that the first one loaded later is prepared; not reached
  // if preparing throws.
  prepared_ = true;
}

void TPicture::Release() {
  if (graphic_) graphic_->Release();
  prepared_ = false;
}

void TPicture::Draw(TCanvas& canvas, Point at) const {
  if (graphic_ && !graphic_->Empty()) graphic_->Draw(canvas, at);
}

}  // namespace tk
