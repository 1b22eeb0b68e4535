// The main window as built from the quiz's own description and drawn without a display: its frame,
// the author line and the exit button, and how they respond to the mouse and the keyboard.
#include <gtest/gtest.h>

#include "backend/headless/headless_desktop.h"
#include "backend/headless/headless_window.h"
#include "resources/built_in.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/graphics/fonts.h"

namespace {

using testing_support::kBackground;
using testing_support::kButtonFace;
using testing_support::kExitButton;

// Counts the pixels of `area` darker than mid-gray: the ink of text drawn there.
int InkIn(const backend::HeadlessWindow& w, tk::Rect area) {
  int ink = 0;
  for (int y = area.y; y < area.Bottom(); ++y)
    for (int x = area.x; x < area.Right(); ++x)
      if (w.Pixel(x, y).r < 0x80) ++ink;
  return ink;
}

class MainWindow : public testing::Test {
 protected:
  std::unique_ptr<TForm1> form = testing_support::BuildQuizForm();
};

TEST_F(MainWindow, HasItsTitlePlaceSizeColourAndFont) {
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->Caption(), testing_support::kQuizTitle);
  EXPECT_EQ(form->BoundsRect(), (tk::Rect{129, 119, 1153, 566}));
  EXPECT_EQ(form->ClientWidth(), testing_support::kClientWidth);
  EXPECT_EQ(form->ClientHeight(), testing_support::kClientHeight);
  EXPECT_EQ(form->Color(), tk::clGradientActiveCaption);
  EXPECT_EQ(form->Font(), (tk::TFont{"MS Sans Serif", 11, false, tk::clWindowText, tk::TFontCharset::Default}));
  EXPECT_EQ(form->PixelsPerInch(), 96);
  EXPECT_EQ(form->TextHeight(), 13);
  EXPECT_FALSE(form->Icon().bytes.empty());
}

TEST_F(MainWindow, AuthorLineSizesItselfToItsTextInItsOwnFont) {
  tk::TLabel& label = *form->Label1;
  EXPECT_EQ(label.Caption(), "Автор работы: Тиралова");
  EXPECT_EQ(label.Left(), 8);
  EXPECT_EQ(label.Top(), 24);
  tk::TFont font{"MS Sans Serif", 13, false, tk::clWindowText, tk::TFontCharset::Default};
  EXPECT_EQ(label.Font(), font);
  EXPECT_EQ(label.Width(), tk::Fonts::TextWidth(font, label.Caption()));
  EXPECT_EQ(label.Height(), tk::Fonts::Metrics(font).Height());
  EXPECT_GT(label.Width(), 100);
  EXPECT_FALSE(label.IsWindowed());

  backend::HeadlessWindow window(*form);
  EXPECT_EQ(window.Pixel(label.Left() - 1, label.Top()), kBackground);
  EXPECT_GT(InkIn(window, label.BoundsRect()), 100);
  EXPECT_EQ(InkIn(window, {0, 0, 1137, 23}), 0);  // nothing above it
}

TEST_F(MainWindow, ExitButtonIsWhereDesignedWithItsCaptionAndFont) {
  tk::TButton& button = *form->Button1;
  EXPECT_EQ(button.BoundsRect(), kExitButton);
  EXPECT_EQ(button.Caption(), "Выход");
  EXPECT_EQ(button.Font(), (tk::TFont{"Times New Roman", 21, true, tk::clWindowText, tk::TFontCharset::Russian}));
  EXPECT_EQ(button.TabOrder(), 21);
  EXPECT_TRUE(button.TabStop());

  backend::HeadlessWindow window(*form);
  EXPECT_EQ(window.Pixel(927, 480), kBackground);
  EXPECT_EQ(window.Pixel(928, 456), (tk::Rgb{0xFF, 0xFF, 0xFF}));  // raised edge, lit from the top left
  EXPECT_EQ(window.Pixel(935, 462), kButtonFace);
  int ink = InkIn(window, {928 + 10, 456 + 10, 177 - 20, 49 - 20});
  EXPECT_GT(ink, 150) << "the caption should be drawn in bold, 21 px";
  EXPECT_EQ(window.Pixel(1105, 480), kBackground);
}

TEST_F(MainWindow, ExitButtonClosesTheWindowOnClickAndOnlyOnARealClick) {
  backend::HeadlessWindow window(*form);
  // Pressed, dragged off and released elsewhere: no click.
  window.MouseDown(1000, 480);
  EXPECT_TRUE(form->Button1->Pressed());
  window.MouseMove(800, 480);
  EXPECT_FALSE(form->Button1->Pressed());
  window.MouseUp(800, 480);
  EXPECT_FALSE(form->Closed());
  window.Click(testing_support::kExitButtonCentre.x, testing_support::kExitButtonCentre.y);
  EXPECT_TRUE(form->Closed());
}

// Space and Enter press the focused button, as on every desktop; it is neither the default nor the
// cancel button, so Enter elsewhere and Escape anywhere leave it alone (Escape comes to the controls
// as a key none of them takes, Other).
TEST(ExitButtonKeys, OnlySpaceOrEnterOnTheFocusedButtonPressIt) {
  struct Case {
    const char* focus;
    tk::Key key;
    unsigned modifiers;
    bool closes;
  };
  const Case cases[] = {
      {"Button1", tk::Key::Space, 0, true},         {"Button1", tk::Key::Enter, 0, true},
      {"Button1", tk::Key::Other, 0, false},       {"Button1", tk::Key::Enter, tk::kCtrl, false},
      {"PageControl1", tk::Key::Enter, 0, false},   {"RadioGroup1", tk::Key::Enter, 0, false},
      {"PageControl1", tk::Key::Other, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.focus) + " key " + std::to_string(static_cast<int>(c.key)));
    auto form = testing_support::BuildQuizForm();
    backend::HeadlessWindow window(*form);
    dynamic_cast<tk::TControl*>(form->FindComponent(c.focus))->SetFocus();
    window.Key(c.key, c.modifiers);
    EXPECT_EQ(form->Closed(), c.closes);
  }
}

TEST_F(MainWindow, KeyboardReachesTheExitButton) {
  backend::HeadlessWindow window(*form);
  EXPECT_EQ(form->ActiveControl(), form->PageControl1) << "the notebook is first in tab order";
  for (int i = 0; i < 5 && form->ActiveControl() != form->Button1; ++i) window.Key(tk::Key::Tab);
  ASSERT_EQ(form->ActiveControl(), form->Button1);
  window.Key(tk::Key::Space);
  EXPECT_TRUE(form->Closed());
}

TEST_F(MainWindow, AltF4ClosesLikeTheCloseBox) {
  backend::HeadlessWindow window(*form);
  window.Key(tk::Key::F4, tk::kAlt);
  EXPECT_TRUE(form->Closed());
}

TEST_F(MainWindow, ResizingMovesNothingAndShowsBackgroundInTheNewArea) {
  backend::HeadlessWindow window(*form);
  window.Resize(1400, 700);
  EXPECT_EQ(form->Button1->BoundsRect(), kExitButton);
  EXPECT_EQ(window.Pixel(1300, 600), kBackground);
  EXPECT_EQ(window.Pixel(935, 462), kButtonFace);
  window.Resize(300, 50);  // clipped, not laid out again
  EXPECT_EQ(form->Button1->BoundsRect(), kExitButton);
  EXPECT_EQ(window.Pixel(10, 10), kBackground);
  window.Resize(0, 0);
  window.Resize(1137, 527);
  EXPECT_EQ(window.Pixel(935, 462), kButtonFace);
}

TEST_F(MainWindow, AnExceptionFromAHandlerIsReportedAndTheProgramGoesOn) {
  std::vector<std::string> reports;
  auto previous = tk::SetExceptionReporter([&](const std::exception& e) { reports.push_back(e.what()); });
  backend::HeadlessWindow window(*form);
  int calls = 0;
  form->Button1->OnClick = [&](tk::TComponent*) {
    ++calls;
    throw std::runtime_error("boom");
  };
  window.Click(testing_support::kExitButtonCentre.x, testing_support::kExitButtonCentre.y);
  window.Click(testing_support::kExitButtonCentre.x, testing_support::kExitButtonCentre.y);
  tk::SetExceptionReporter(previous);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(reports, (std::vector<std::string>{"boom", "boom"}));
  EXPECT_FALSE(form->Button1->Pressed());
}

// The program's own sequence (Initialize, CreateForm, Run) on the headless desktop, whose session
// clicks the exit button as a user would: Run returns, and the run ends well.
TEST(Application, RunsTheMainWindowUntilItsExitButtonCloses) {
  testing_support::StartPlatform();
  bool closed_by_click = false;
  tk::TApplication application;
  application.SetResources(&quiz::BuiltInResources());
  application.SetDesktop(std::make_unique<backend::HeadlessDesktop>(96, [&](backend::HeadlessWindow& window) {
    EXPECT_EQ(window.Pixel(935, 462), kButtonFace);
    window.Click(testing_support::kExitButtonCentre.x, testing_support::kExitButtonCentre.y);
    closed_by_click = application.MainForm()->Closed();
  }));
  application.Initialize();
  TForm1* form = nullptr;
  application.CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(application.MainForm(), form);
  application.Run();
  EXPECT_TRUE(closed_by_click);
  EXPECT_EQ(application.ExitCode(), 0);
}

TEST(Density, NothingIsRescaledAt96) {
  auto form = testing_support::BuildQuizForm(96);
  EXPECT_EQ(form->Button1->BoundsRect(), kExitButton);
  EXPECT_EQ(form->Font().Height, 11);
}

TEST(Density, AtAnotherDensityTheDefaultFontThenEverythingScales) {
  auto form = testing_support::BuildQuizForm(144);
  // The default font first, by the ratio of the densities...
  EXPECT_EQ(form->Font().Height, tk::MulDiv(11, 144, 96));
  // ...then every position, size and font by its new text height over the recorded 13.
  int text_height = tk::Fonts::Metrics(form->Font()).Height();
  ASSERT_GT(text_height, 13);
  auto scaled = [&](int v) { return tk::MulDiv(v, text_height, 13); };
  // Edges, not sizes: the right edge is the scaled left + width.
  EXPECT_EQ(form->Button1->BoundsRect(),
            (tk::Rect{scaled(928), scaled(456), scaled(928 + 177) - scaled(928), scaled(456 + 49) - scaled(456)}));
  EXPECT_EQ(form->Button1->Font().Height, scaled(21));
  EXPECT_EQ(form->ClientWidth(), scaled(1137));
  EXPECT_EQ(form->Left(), 129) << "the frame keeps its place on the screen";
  EXPECT_EQ(form->PixelsPerInch(), 144);
}

}  // namespace
