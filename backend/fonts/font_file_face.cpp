#include "backend/fonts/font_file_face.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace backend {
namespace {

// FreeType reads a font's header and directory field by field and a glyph at a time, twice for most
// glyphs: such reads are served from small blocks of the file, each read once and kept. The block
// is small because the glyphs a window uses lie scattered through the file. Whole tables are read
// straight into FreeType's own copy.
constexpr unsigned long kBlock = 1024;

struct FileStream {
  FT_StreamRec stream{};
  int fd = -1;
  std::vector<std::unique_ptr<unsigned char[]>> blocks;

  const unsigned char* Block(unsigned long n) {
    if (!blocks[n]) {
      auto block = std::make_unique<unsigned char[]>(kBlock);
      unsigned long want = std::min(kBlock, stream.size - n * kBlock);
      if (pread(fd, block.get(), want, static_cast<off_t>(n * kBlock)) != static_cast<ssize_t>(want)) return nullptr;
      blocks[n] = std::move(block);
    }
    return blocks[n].get();
  }
};

unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* file = static_cast<FileStream*>(stream->descriptor.pointer);
  if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: non-zero says it failed
  if (offset >= stream->size) return 0;
  count = std::min(count, stream->size - offset);
  if (count >= kBlock) {
    ssize_t got = pread(file->fd, buffer, count, static_cast<off_t>(offset));
    return got < 0 ? 0 : static_cast<unsigned long>(got);
  }
  unsigned long done = 0;
  while (done < count) {
    unsigned long at = offset + done;
    const unsigned char* block = file->Block(at / kBlock);
    if (!block) break;
    unsigned long n = std::min(count - done, kBlock - at % kBlock);
    std::memcpy(buffer + done, block + at % kBlock, n);
    done += n;
  }
  return done;
}

void Close(FT_Stream stream) {
  auto* file = static_cast<FileStream*>(stream->descriptor.pointer);
  close(file->fd);
  delete file;
}

// The faces' library; lives as long as the process, as the faces cached in cairo do.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

}  // namespace

FT_Face OpenFontFileFace(const char* path, int index) {
  FT_Library library = Library();
  if (!library) return nullptr;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_size <= 0) {
    close(fd);
    return nullptr;
  }
  auto* file = new FileStream;
  file->fd = fd;
  file->stream.size = static_cast<unsigned long>(info.st_size);
  file->blocks.resize((file->stream.size + kBlock - 1) / kBlock);
  file->stream.descriptor.pointer = file;
  file->stream.read = Read;
  file->stream.close = Close;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &file->stream;
  FT_Face face = nullptr;
  // On failure FreeType has closed the stream already.
  if (FT_Open_Face(library, &args, index, &face) != 0) return nullptr;
  return face;
}

}  // namespace backend
