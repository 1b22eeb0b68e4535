#include "backend/fonts/font_file_face.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace backend {
namespace {

// FreeType reads a font's header and directory field by field, and a glyph's advance or outline a few
// bytes at a time: such reads are served from small blocks of the file. The block is small because
// what a window uses lies scattered through the file, and only the blocks used last are kept: the
// reads of one table fall within a few, and a glyph once drawn is not read again. Whole tables are
// read straight into FreeType's own copy.
constexpr unsigned long kBlock = 1024;
constexpr std::size_t kKeptBlocks = 16;

struct FileStream {
  FT_StreamRec stream{};
  int fd = -1;
  struct Kept {
    unsigned long number = 0;
    unsigned long used = 0;  // when last read from; 0 for a slot never filled
    std::unique_ptr<unsigned char[]> bytes;
  };
  std::array<Kept, kKeptBlocks> kept;
  unsigned long clock = 0;

  const unsigned char* Block(unsigned long n) {
    Kept* slot = &kept[0];
    for (Kept& k : kept) {
      if (k.used && k.number == n) {
        k.used = ++clock;
        return k.bytes.get();
      }
      if (k.used < slot->used) slot = &k;  // the one read from longest ago, or an empty one
    }
    if (!slot->bytes) slot->bytes = std::make_unique<unsigned char[]>(kBlock);
    slot->used = 0;
    unsigned long want = std::min(kBlock, stream.size - n * kBlock);
    if (pread(fd, slot->bytes.get(), want, static_cast<off_t>(n * kBlock)) != static_cast<ssize_t>(want))
      return nullptr;
    slot->number = n;
    slot->used = ++clock;
    return slot->bytes.get();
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

}  // namespace

FT_Face OpenFontFileFace(FT_Library library, const char* path, int index) {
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
