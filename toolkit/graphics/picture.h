#pragma once
// Pictures: a TGraphic is one picture of some format; a TPicture holds one and picks its format from
// the file name's extension, through a table of formats that the platform's start-up fills in.
// Loading checks what a format can check cheaply; preparing does the rest (a JPEG decodes) and reports
// what it finds. Drawing never fails.
#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/base/geometry.h"
#include "toolkit/base/resources.h"

namespace tk {

class TCanvas;

class TGraphic {
 public:
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;
  virtual ~TGraphic() = default;

  // Takes `bytes`, refusing what the format finds wrong with them; `name` says which picture in
  // errors. On failure throws and keeps what it held.
  virtual void LoadFromBytes(Bytes bytes, std::string_view name) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() <= 0 || Height() <= 0; }
  // At natural size with its top-left corner at `at` (canvas coordinates), clipped by the canvas.
  virtual void Draw(TCanvas& canvas, Point at) const = 0;
  // For drawing onto surfaces like `target` from now on: what the first draw needs is done here (a
  // JPEG decodes, the first time), and a display's surface keeps the decoded picture on its server;
  // null or an image keeps it here. Until then the picture may draw nothing. Throws what the format
  // finds wrong (PictureError), and std::bad_alloc when the device has no room.
  virtual void Prepare(cairo_surface_t* /*target*/) {}
  // Lets go of a decoded picture kept on a device (a display's server) before the device closes; the
  // picture draws nothing after that.
  virtual void Release() {}
};

using GraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

struct PictureFileFormat {
  std::string extension;  // lower case, without the dot
  GraphicFactory create;
};

class TPicture {
 public:
  // Registering an extension again replaces its format. Extensions match case-insensitively.
  static void RegisterFileFormat(std::string_view extension, GraphicFactory create);
  // Null when no format is registered for that extension.
  static const PictureFileFormat* FindFileFormat(std::string_view extension);

  // Loads the named file with the format its extension selects. Throws std::invalid_argument when
  // no format is registered for it, and whatever the format throws for bad bytes; either
  // way the picture held before stays. Loaded into a picture that is prepared, it is prepared at once
  // (kept here: the surface it was prepared for is not at hand).
  void Load(std::string_view name, Bytes bytes);

  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }
  void Draw(TCanvas& canvas, Point at) const;
  // For drawing onto surfaces like `target` (TGraphic::Prepare), now and for whatever is loaded later,
  // until released.
  void Prepare(cairo_surface_t* target);
  void Release();

 private:
  std::unique_ptr<TGraphic> graphic_;
  bool prepared_ = false;  // drawing was prepared, and not released since
};

}  // namespace tk
