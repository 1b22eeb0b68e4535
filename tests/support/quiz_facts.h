#pragma once
// What the quiz is, typed here once for the tests, the benchmarks and the tools, and never read from
// the program: its window description or its answer key. A fault in either then shows as a
// difference from these.
#include <array>

#include "toolkit/base/colors.h"
#include "toolkit/base/geometry.h"

namespace testing_support {

inline constexpr char kQuizTitle[] = "Тест по теме \"Основы логики\"";

inline constexpr int kQuestions = 20;
// The right option of each question, question 1 first; options count from 0.
inline constexpr std::array<int, kQuestions> kRightOption{0, 0, 1, 0, 2, 2, 0, 1, 0, 1,
                                                          0, 2, 1, 0, 0, 0, 0, 0, 2, 0};

// What a screen reader is told of the reward: on an answered question's page tab (the question's
// number, then the tile's) and as the picture's name (tiles open).
inline constexpr char kRightAnswerWords[] = "Ответ на вопрос %d верный: плитка %d убрана с картинки.";
inline constexpr char kWrongAnswerWords[] = "Ответ на вопрос %d неверный: плитка %d осталась на картинке.";
inline constexpr char kPictureWords[] = "Картинка под плитками, открыто плиток: %d из 20";

// Places in the main window's client area, at the designed 96 pixels per inch.
inline constexpr int kClientWidth = 1137, kClientHeight = 527;
inline constexpr tk::Rect kNotebook{16, 88, 697, 417};       // PageControl1
inline constexpr tk::Rect kPictureFrame{736, 88, 377, 353};  // Image1, under the twenty tiles
inline constexpr tk::Rect kExitButton{928, 456, 177, 49};    // Button1, "Выход"
inline constexpr tk::Point kExitButtonCentre{kExitButton.x + kExitButton.w / 2, kExitButton.y + kExitButton.h / 2};

// The colours the window shows (the desktop's system colours).
inline constexpr tk::Rgb kBackground{0xB9, 0xD1, 0xEA};  // clGradientActiveCaption, the window's own
inline constexpr tk::Rgb kButtonFace{0xF0, 0xF0, 0xF0};  // clBtnFace: the tiles and the exit button
inline constexpr tk::Rgb kHighlight{0xFF, 0xFF, 0xFF};   // clBtnHighlight: bevels' lit edges
inline constexpr tk::Rgb kShadow{0xA0, 0xA0, 0xA0};      // clBtnShadow: bevels' dark edges

}  // namespace testing_support
