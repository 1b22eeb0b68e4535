// The quiz's twenty question pages as the built main window holds them, checked against the
// questions typed in here (never read from the window description), the keyboard's way into a
// question, and pictures of a few pages against stored references.
//
// The reference pictures are tests/fixtures/question_page_*.png. After an intended change to how
// the pages look, write new ones with
//   QUIZ_UPDATE_REFERENCES=1 build-<dir>/tests/unit_tests --gtest_filter='*QuestionPagePicture*'
// and look at them before committing. A picture that differs is written next to the test program
// as <name>.actual.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"

namespace {

using testing_support::RgbImage;
using tk::Key;

struct Question {
  int number;
  std::string title;
  std::vector<std::string> options;
  tk::Rect bounds;  // in its page
  int font_height;
};

// table: the twenty questions. Spacing is part of the text: trailing spaces (1, 4, 6, 7, 14),
// doubled ones (5, 16, 18) and a leading one (15) are kept as the author typed them.
const std::vector<Question>& Questions() {
  static const std::vector<Question> questions{
      {1, "Что такое логика?",
       {"это наука о формах и способах мышления", "это форма мышления, фиксирующая основные признаки обьекта",
        "это форма мышления "},
       {8, 48, 593, 321}, 19},
      {2, "Основными формами мышления являются",
       {"понятие, высказывание, умозаключение", "понятие, высказывание, доказательство",
        "понятие, доказательство, умозаключение"},
       {16, 32, 617, 329}, 19},
      {3, "Как в алгебре логики обозначаются истина и ложь?",
       {"0 - истина, 1- ложь", "1- истина, 0 - ложь", "таких значений в логике нет"},
       {16, 32, 625, 337}, 19},
      {4, "Верно ли: \"Порядок выполнения операций - инверсия, конъюнкция, дизъюнкция?\"",
       {"да ", "нет"},
       {0, 56, 681, 313}, 19},
      {5, "Как обозначаются  высказывания в логике?",
       {"цифрами", "знаками", "прописными латинскими буквами"},
       {24, 16, 625, 353}, 19},
      {6, "Что такое конъюнкция?",
       {"это форма мышления", "составное высказывание ",
        "объединение двух высказываний в одно с помощью союза \"и\""},
       {16, 16, 641, 361}, 19},
      {7, "Инверсия- это... ",
       {"операция НЕ, логическое отрицание", "операция ИЛИ, логическое сложение",
        "операция И, логическое умножение"},
       {16, 32, 625, 345}, 19},
      {8, "Операция ИЛИ- это...",
       {"конъюнкция", "дизъюнкция", "импликация"},
       {24, 24, 601, 345}, 19},
      {9, "Дизъюнкция- это...",
       {"логическое сложение", "логическое отрицание", "логическое следование"},
       {32, 24, 553, 353}, 19},
      {10, "А+0=...",
       {"0", "А", "В"},
       {40, 32, 553, 337}, 21},
      {11, "А+1=...",
       {"1", "А", "В"},
       {32, 32, 577, 337}, 21},
      {12, "(A V B)VC = AV(B V C) - закон ...",
       {"коммутативности", "дистрибутивности", "ассоциативности"},
       {24, 24, 609, 345}, 19},
      {13, "Результат логического сложения высказывания и его отрицания даёт значение",
       {"ложь", "истина", "ложь или истина"},
       {8, 32, 665, 337}, 19},
      {14, "Верно ли:\"Если в конъюнкции один множитель ложный, то результат ЛОЖЬ\"?",
       {"да ", "нет"},
       {8, 48, 657, 321}, 19},
      {15, " Какое значение принимает следующее выражение A -> B, если A=0, B=0",
       {"1", "0"},
       {16, 40, 649, 337}, 19},
      {16, "Дистрибутивность - это...",
       {"правило  вынесения за скобки общих множителей или слагаемых", "двойная инверсия",
        "независимость от перестановки логических переменных"},
       {24, 32, 649, 329}, 19},
      {17, "Все операции алгебры логики определяются ...",
       {"таблицами истинности", "простыми логическими выражениями", "сложным логическим выражением"},
       {16, 40, 617, 305}, 19},
      {18, "Операция  \"если-то\" - это...",
       {"импликация", "равнозначность", "эквивалентность"},
       {16, 48, 625, 313}, 19},
      {19, "Как ообозначается операция \"А тогда и только тогда, когда В\" ?",
       {"А*В", "А+В", "А~В"},
       {24, 48, 633, 313}, 19},
      {20, "Логическое произведение высказывания и его отрицания должно быть ...",
       {"ложно", "истинно", "ложно или истинно"},
       {16, 40, 641, 313}, 19},
  };
  return questions;
}

// Strict UTF-8 to code points; anything malformed becomes U+FFFD so that it cannot compare equal.
std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
    bool ok = extra >= 0 && i + extra < utf8.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(ok ? c : U'\uFFFD');
    i += ok ? extra + 1 : 1;
  }
  return out;
}

std::vector<std::u32string> CodePoints(const std::vector<std::string>& texts) {
  std::vector<std::u32string> out;
  for (const std::string& t : texts) out.push_back(CodePoints(t));
  return out;
}


TEST(QuestionPages, HoldTheTwentyQuestions) {
  auto form = testing_support::BuildQuizForm();
  tk::TPageControl* notebook = form->PageControl1;
  EXPECT_EQ(notebook->BoundsRect(), (tk::Rect{16, 88, 697, 417}));
  const tk::TFont& font = notebook->Font();
  EXPECT_EQ(font.Name, "Times New Roman");
  EXPECT_EQ(font.Height, 19);
  EXPECT_FALSE(font.Bold);
  EXPECT_EQ(font.Charset, tk::TFontCharset::Russian);
  EXPECT_EQ(notebook->TabOrder(), 20);
  EXPECT_TRUE(notebook->TabStop());
  EXPECT_EQ(notebook->ActivePage(), form->TabSheet1);
  ASSERT_EQ(notebook->PageCount(), 20);

  for (const Question& q : Questions()) {
    SCOPED_TRACE("question " + std::to_string(q.number));
    tk::TTabSheet* page = testing_support::Page(*form, q.number);
    EXPECT_EQ(page->Caption(), "Вопрос " + std::to_string(q.number));
    EXPECT_EQ(page->Visible(), q.number == 1) << "only the first page is shown at start";
    ASSERT_EQ(page->Controls().size(), 1u);
    auto* group = dynamic_cast<tk::TRadioGroup*>(page->Controls()[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, testing_support::Group(*form, q.number));
    EXPECT_EQ(CodePoints(group->Caption()), CodePoints(q.title));
    EXPECT_EQ(CodePoints(group->Items()), CodePoints(q.options));
    bool yes_no = q.number == 4 || q.number == 14 || q.number == 15;
    EXPECT_EQ(group->Items().size(), yes_no ? 2u : 3u);
    EXPECT_EQ(group->BoundsRect(), q.bounds);
    EXPECT_EQ(group->Font().Height, q.font_height);
    EXPECT_EQ(group->Font().Name, "Times New Roman");
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_TRUE(group->TabStop());
    EXPECT_EQ(group->TabOrder(), 0);
    // Nothing of a question is cut off by its page.
    EXPECT_LE(q.bounds.Right(), page->Width());
    EXPECT_LE(q.bounds.Bottom(), page->Height());
  }
}

// Latin and Cyrillic capitals look alike; the questions use each where the author did.
TEST(QuestionPages, LookalikeLettersAreTheRightAlphabet) {
  auto form = testing_support::BuildQuizForm();
  auto title = [&](int n) { return CodePoints(testing_support::Group(*form, n)->Caption()); };
  auto options = [&](int n) { return CodePoints(testing_support::Group(*form, n)->Items()); };
  using Texts = std::vector<std::u32string>;

  // Question 12: Latin A, V, B, C.
  EXPECT_EQ(title(12), U"(\u0041 \u0056 \u0042)\u0056\u0043 = \u0041\u0056(\u0042 \u0056 \u0043) - "
                       U"\u0437\u0430\u043A\u043E\u043D ...");
  // Question 15: Latin A and B.
  EXPECT_NE(title(15).find(U"\u0041 -> \u0042, \u0435\u0441\u043B\u0438 \u0041=0, \u0042=0"), std::u32string::npos);
  // Questions 10, 11, 19: Cyrillic А (U+0410) and В (U+0412).
  EXPECT_EQ(title(10), U"\u0410+0=...");
  EXPECT_EQ(options(10), (Texts{U"0", U"\u0410", U"\u0412"}));
  EXPECT_EQ(title(11), U"\u0410+1=...");
  EXPECT_EQ(options(11), (Texts{U"1", U"\u0410", U"\u0412"}));
  EXPECT_NE(title(19).find(U"\"\u0410 \u0442\u043E\u0433\u0434\u0430"), std::u32string::npos);
  EXPECT_NE(title(19).find(U"\u043A\u043E\u0433\u0434\u0430 \u0412\" ?"), std::u32string::npos);
  EXPECT_EQ(options(19), (Texts{U"\u0410*\u0412", U"\u0410+\u0412", U"\u0410~\u0412"}));
  // Question 13: "даёт" with ё (U+0451), not е.
  EXPECT_NE(title(13).find(U"\u0434\u0430\u0451\u0442"), std::u32string::npos);
}

TEST(QuestionPages, TabFromTheNotebookReachesTheGroupAndDownAnswers) {
  auto form = testing_support::BuildQuizForm();
  form->PageControl1->SetFocus();
  backend::HeadlessWindow window(*form);
  int clicks = 0, index_seen = -2;
  form->RadioGroup1->OnClick = [&](tk::TComponent* sender) {
    ++clicks;
    EXPECT_EQ(sender, form->RadioGroup1);
    index_seen = form->RadioGroup1->ItemIndex();
  };

  window.Key(Key::Tab);
  ASSERT_EQ(form->ActiveControl(), form->RadioGroup1);
  window.Key(Key::Down);
  EXPECT_EQ(clicks, 0) << "an arrow only moves the mark";
  window.Key(Key::Up);
  window.Key(Key::Space);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(index_seen, 0);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);

  // Back to the notebook, on to the next page: its group is the one Tab reaches now.
  window.Key(Key::Tab, tk::kShift);
  ASSERT_EQ(form->ActiveControl(), form->PageControl1);
  window.Key(Key::Tab, tk::kCtrl);
  window.Key(Key::Tab);
  EXPECT_EQ(form->ActiveControl(), form->RadioGroup2);
  EXPECT_EQ(clicks, 1);
}

// The form's own handlers hide the answered group from inside OnClick.
TEST(QuestionPages, AnsweringHidesTheQuestionAndLeavesTheFocusOnTheNotebook) {
  auto form = testing_support::BuildQuizForm();
  form->PageControl1->SetFocus();
  backend::HeadlessWindow window(*form);

  window.Key(Key::Tab);
  window.Key(Key::Enter);  // question 1's right answer is its first option, marked on the way in
  EXPECT_FALSE(form->RadioGroup1->Visible());
  EXPECT_FALSE(form->Panel1->Visible());
  EXPECT_EQ(form->ActiveControl(), form->PageControl1);

  window.Key(Key::Tab, tk::kCtrl);
  window.Key(Key::Tab, tk::kCtrl);
  tk::Rect row = form->RadioGroup3->ItemRect(0);  // a wrong answer, by mouse
  tk::Rect at = form->RadioGroup3->RectInForm();
  window.Click(at.x + row.x + 20, at.y + row.y + row.h / 2);
  EXPECT_FALSE(form->RadioGroup3->Visible());
  EXPECT_TRUE(form->Panel3->Visible());
  EXPECT_EQ(form->ActiveControl(), form->PageControl1);
}

// ---- pictures

std::filesystem::path ReferencePath(const std::string& name) {
  return std::filesystem::path(QUIZ_SOURCE_DIR) / "tests" / "fixtures" / ("question_page_" + name + ".png");
}

std::filesystem::path ActualPath(const std::string& name) {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  auto dir = error ? std::filesystem::current_path() : exe.parent_path();
  return dir / ("question_page_" + name + ".actual.png");
}

// The part of the window the notebook covers, as a picture of its own.
RgbImage Crop(const backend::HeadlessWindow& window, tk::Rect r) {
  RgbImage whole = testing_support::FromSurface(window.Surface());
  RgbImage part{r.w, r.h, {}};
  for (int y = r.y; y < r.Bottom(); ++y)
    for (int x = r.x; x < r.Right(); ++x) part.pixels.push_back(whole.At(x, y));
  return part;
}

// The flat colours of frames, tabs, circles and backgrounds must match exactly; only pixels where
// one side is a blend (text edges) may be off, by a little.
bool CloseEnough(tk::Rgb a, tk::Rgb b) {
  if (a == b) return true;
  static const std::vector<tk::Rgb> flat = [] {
    std::vector<tk::Rgb> colours;
    for (tk::TColor c : {tk::clGradientActiveCaption, tk::clBtnFace, tk::clBtnHighlight, tk::clBtnShadow,
                         tk::cl3DDkShadow, tk::cl3DLight, tk::clWindowText})
      colours.push_back(tk::ColorToRgb(c));
    return colours;
  }();
  auto is_flat = [&](tk::Rgb c) { return std::find(flat.begin(), flat.end(), c) != flat.end(); };
  if (is_flat(a) && is_flat(b)) return false;
  constexpr int kTolerance = 40;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

struct Scene {
  std::string name;
  std::function<void(TForm1&, backend::HeadlessWindow&)> act;
};

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

class QuestionPagePicture : public testing::TestWithParam<Scene> {};

TEST_P(QuestionPagePicture, MatchesTheReference) {
  const Scene& scene = GetParam();
  auto form = testing_support::BuildQuizForm();
  form->PageControl1->SetFocus();
  backend::HeadlessWindow window(*form);
  scene.act(*form, window);
  window.Render();
  RgbImage actual = Crop(window, form->PageControl1->RectInForm());

  if (const char* update = std::getenv("QUIZ_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    ASSERT_TRUE(testing_support::WritePng(actual, ReferencePath(scene.name)));
    GTEST_SKIP() << "wrote " << ReferencePath(scene.name);
  }

  std::optional<RgbImage> expected = testing_support::ReadPng(ReferencePath(scene.name));
  ASSERT_TRUE(expected) << "no reference " << ReferencePath(scene.name) << "; see the top of this file";
  testing_support::PictureDifference d = testing_support::Compare(actual, *expected, CloseEnough);
  EXPECT_TRUE(d.same_size) << "the reference is " << expected->width << " x " << expected->height << ", the picture "
                           << actual.width << " x " << actual.height;
  if (d.pixels > 0 || !d.same_size) {
    testing_support::WritePng(actual, ActualPath(scene.name));
    ADD_FAILURE() << d.pixels << " pixels differ, the first at " << d.first_x << "," << d.first_y
                  << "; the picture drawn is " << ActualPath(scene.name);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, QuestionPagePicture,
    testing::Values(
        // At start: page 1, the notebook focused (its mark on the first tab).
        Scene{"01_start", [](TForm1&, backend::HeadlessWindow&) {}},
        // Page 5 (a doubled space in its title) with its group focused, none chosen yet.
        Scene{"05_group_focused",
              [](TForm1&, backend::HeadlessWindow& w) {
                for (int i = 0; i < 4; ++i) w.Key(Key::Tab, tk::kCtrl);
                w.Key(Key::Tab);
              }},
        // Page 20, reached backwards from page 1: the row scrolled to its end, an option marked.
        Scene{"20_scrolled_marked",
              [](TForm1& form, backend::HeadlessWindow& w) {
                w.Key(Key::Tab, tk::kCtrl | tk::kShift);
                form.RadioGroup20->SetItemIndex(1);
              }}),
    [](const testing::TestParamInfo<Scene>& info) { return "page" + info.param.name; });

}  // namespace
