#pragma once
// Pictures decoded to gray levels, and the decoder the platform gives the toolkit for JPEG: the
// toolkit decides when a picture is read and where its rows go, the platform how it is read (and
// what it loads to do it).
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "toolkit/base/resources.h"

namespace tk {

// A picture that cannot be shown: damaged, truncated, unsupported or too large.
struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where a decoder puts the rows it reads, one byte a pixel.
class GrayRows {
 public:
  // The header is read and the size checked: where the rows go, `*stride` bytes apart (at least
  // `width`), in a strip of `*rows` rows (1 to `height`) that they go round. Null for the header alone.
  virtual unsigned char* RowsFor(int width, int height, std::size_t* stride, int* rows) = 0;
  // The strip holds rows `first` to `first + count - 1`, from its start: told each time it is full
  // and at the end, before it is written again. Rows taken before damage is found are to be dropped.
  virtual void StripDone(int first, int count) = 0;

 protected:
  ~GrayRows() = default;
};

// Reads a JPEG at full scale (1:1) as gray levels, colour pictures converted, into `rows`; a file
// that does not end as a JPEG does is refused even when the header alone is read. `name` says which
// picture in errors. Throws PictureError, and what `rows` throws.
using JpegDecoder = void (*)(Bytes bytes, std::string_view name, GrayRows& rows);

}  // namespace tk
