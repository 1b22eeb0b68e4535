/*
 * Runs djpeg through the shell and turns the binary PGM it prints into a gray image. The header is
 * parsed from a stream over the captured output, and the stream's position then tells where the
 * samples begin in that same string.
 */
#include "tests/support/djpeg.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testing_support {

std::string QuizPicturePath() { return std::string(QUIZ_SOURCE_DIR) + "/resources/picture.jpg"; }

bool DjpegAvailable() { return std::system("command -v djpeg >/dev/null 2>&1") == 0; }

std::optional<jpeg::GrayImage> DecodeWithDjpeg(const std::string& path) {
  // The shell must see the path as one word, so each quote inside it closes the string, adds an
  // escaped quote and reopens it: a'b becomes 'a'\''b'.
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  FILE* pipe = popen(("djpeg -grayscale -pnm " + quoted + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;

  std::istringstream pgm(output);
  std::string magic;
  int max_value = 0;
  jpeg::GrayImage image;
  pgm >> magic >> image.width >> image.height >> max_value;
  pgm.get();  // the single whitespace byte before the samples
  if (!pgm || magic != "P5" || max_value != 255) return std::nullopt;
  image.pixels.assign(output.begin() + pgm.tellg(), output.end());
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) return std::nullopt;
  image.stride = image.width;
  return image;
}

}  // namespace testing_support
