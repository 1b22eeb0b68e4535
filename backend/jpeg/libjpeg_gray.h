#pragma once
// The part of the JPEG decoder that calls libjpeg. libjpeg reports a failure by a longjmp through
// these frames, which would skip any destructor on the way, so nothing of C++ crosses here: plain C
// types, and callbacks that never throw (backend/jpeg/jpeg_decoder.cpp keeps what its rows throw).
#include <cstddef>

namespace jpeg {

struct RowSink {
  // Called once the header is read and the size checked: where the rows go, *stride bytes apart
  // (at least width), in a strip of *rows rows (1 to height) that they go round. Null ends the
  // reading there, successfully: the caller wanted the header alone, or failed (and says so itself).
  unsigned char* (*rows_for)(void* context, int width, int height, std::size_t* stride, int* rows);
  // The strip holds rows first to first + count - 1, from its start: called each time it is full and
  // at the end, before it is written again. False stops the reading (the caller says why).
  bool (*strip_done)(void* context, int first, int count);
  void* context;
  char message[200];  // why decoding failed (libjpeg's JMSG_LENGTH_MAX)
};

// Decodes `bytes` at full scale to one gray byte per pixel. False, with `out->message` set, for
// anything damaged, truncated, unsupported or too large: libjpeg's warnings about corrupt data are
// taken as failures, so a damaged picture is never shown half gray. Rows handed over before the
// damage was found are the caller's to throw away.
bool DecodeWithLibjpeg(const unsigned char* bytes, std::size_t size, RowSink* out);

}  // namespace jpeg
