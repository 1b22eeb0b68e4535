#pragma once
// libjpeg, loaded while a picture is being read and unloaded after. The program needs it twice in a
// session (a picture's size when the window is loaded, its pixels once after the first frame), and
// its pages would otherwise stay resident for the whole session: half a megabyte, for microseconds
// of use. Holders share one load; the last one to let go unloads it.
#include <memory>
#include <string>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace tk {

// The calls of libjpeg's decompression sequence, with the types its header declares for them.
struct JpegFunctions {
  decltype(&::jpeg_std_error) std_error;
  decltype(&::jpeg_CreateDecompress) create_decompress;
  decltype(&::jpeg_mem_src) mem_src;
  decltype(&::jpeg_read_header) read_header;
  decltype(&::jpeg_start_decompress) start_decompress;
  decltype(&::jpeg_read_scanlines) read_scanlines;
  decltype(&::jpeg_finish_decompress) finish_decompress;
  decltype(&::jpeg_destroy_decompress) destroy_decompress;
};

using JpegLibrary = std::shared_ptr<const JpegFunctions>;

// The soname of the libjpeg we are built for.
const char* JpegSoname();

// The loaded library, loading it if no one holds it now. Throws std::runtime_error, naming the
// library, when it cannot be loaded or lacks one of the calls.
JpegLibrary UseJpegLibrary();

// The same for a library of another name, for tests.
JpegLibrary UseJpegLibrary(const std::string& soname);

}  // namespace tk
