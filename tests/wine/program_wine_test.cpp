// The Windows program as a file: 32-bit, a GUI program, importing only DLLs every Windows has (no
// MinGW runtime DLL beside it, so it runs from a USB stick), and carrying its icon and manifest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/picture.h"
#include "wine_quiz.h"

namespace wine {
namespace {

std::string OutputOf(const std::string& program, std::vector<std::string> args) {
  LaunchOptions options;
  options.args = std::move(args);
  options.capture_stdout = true;
  std::string error;
  auto child = ChildProcess::Launch(program, options, &error);
  EXPECT_TRUE(child) << error;
  if (!child) return "";
  auto status = child->WaitForExit(e2e::kDeadline);
  EXPECT_TRUE(status && status->Succeeded()) << program << " did not succeed";
  return child->CapturedStdout();
}

class WindowsProgram : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(QuizExe())) GTEST_SKIP() << "no " << QuizExe() << ": scripts/build-windows.sh makes it";
  }
  std::string Extracted(const char* type) {
    return OutputOf("wrestool", {"--extract", "--raw", "--type=" + std::string(type), QuizExe()});
  }
};

TEST_F(WindowsProgram, IsA32BitGuiProgramImportingOnlySystemDlls) {
  const std::string headers = OutputOf("i686-w64-mingw32-objdump", {"-p", QuizExe()});
  EXPECT_NE(headers.find("file format pei-i386"), std::string::npos);
  EXPECT_TRUE(std::regex_search(headers, std::regex(R"(Subsystem\s+00000002\s+\(Windows GUI\))")))
      << "not a GUI program: a console window would open beside it";

  // Every one of these is part of Windows 7 and later; a MinGW runtime DLL (libstdc++-6.dll,
  // libwinpthread-1.dll, libgcc_s_dw2-1.dll) or a library's (zlib1.dll) would have to travel with it.
  const std::set<std::string> system{"ADVAPI32.dll", "COMCTL32.dll", "GDI32.dll",   "KERNEL32.dll",
                                     "MSIMG32.dll",  "msvcrt.dll",   "ole32.dll",   "OLEAUT32.dll",
                                     "SHELL32.dll",  "USER32.dll",   "UxTheme.dll", "dwmapi.dll"};
  std::set<std::string> imported;
  const std::regex dll(R"(DLL Name: (\S+))");
  for (std::sregex_iterator it(headers.begin(), headers.end(), dll), end; it != end; ++it) imported.insert((*it)[1]);
  EXPECT_TRUE(imported.contains("KERNEL32.dll")) << headers;
  for (const auto& name : imported) EXPECT_TRUE(system.contains(name)) << "imports " << name;
}

TEST_F(WindowsProgram, CarriesItsManifestAndItsSixteenColourIcon) {
  const std::string manifest = Extracted("24");
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("true/pm"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;

  // The icon group, as an .ico, lists one 32 x 32 image of 4 bits a pixel, whose pixels are the PNG's.
  const std::string ico = testing::TempDir() + "quiz-icon-" + std::to_string(getpid()) + ".ico";
  const std::string png = ico + ".png";
  OutputOf("wrestool", {"--extract", "--type=14", "--output=" + ico, QuizExe()});
  EXPECT_EQ(OutputOf("icotool", {"--list", ico}),
            "--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16\n");
  OutputOf("icotool", {"--extract", "--output=" + png, ico});
  auto shown = testing_support::ReadPng(png);
  auto source = testing_support::ReadPng(QUIZ_SOURCE_DIR "/resources/icon-32.png");
  ASSERT_TRUE(shown && source);
  auto difference = testing_support::Compare(*shown, *source);
  EXPECT_TRUE(difference.same_size && difference.pixels == 0)
      << difference.pixels << " pixels differ, the first at " << difference.first_x << "," << difference.first_y;
  std::filesystem::remove(ico);
  std::filesystem::remove(png);
}

}  // namespace
}  // namespace wine
