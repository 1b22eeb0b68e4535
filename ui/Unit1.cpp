/*
 * Marks the twenty answers of the quiz and uncovers the picture one tile at a time. The binding
 * table ties the names in the window description to the form's fields and handlers. A click on a
 * radio group reaches its own small handler, which passes the question's number, group and tile to
 * one shared routine. That routine compares the choice with the answer key, hides the tile if it
 * is right, and rewrites the spoken hints. The count of open tiles is the state carried from one
 * answer to the next, and the picture's hint is built from it.
 */
#include "ui/Unit1.h"

#include <array>
#include <cstdio>
#include <string>

// Starts out null, and no method here sets it, so it must be assigned before anything goes through
// it.
TForm1* Form1 = nullptr;

namespace {

// The index of the right option of each question, question 1 first.
constexpr std::array<int, 20> kAnswerKey{0, 0, 1, 0, 2, 2, 0, 1, 0, 1, 0, 2, 1, 0, 0, 0, 0, 0, 2, 0};

// What a screen reader says of the reward, all in one place: after an answer, and again whenever the
// answered question's tab is reached, what became of its tile (the number twice: the question's, the
// tile's); the picture's name, with how many of its tiles are open.
constexpr char kRightAnswerWords[] = "Ответ на вопрос %d верный: плитка %d убрана с картинки.";
// Takes the same two integers in the same order as the right-answer text, because a single call
// picks one of the two as its pattern.
constexpr char kWrongAnswerWords[] = "Ответ на вопрос %d неверный: плитка %d осталась на картинке.";
// The total of 20 is written into the text, so it has to change together with the size of
// kAnswerKey.
constexpr char kPictureWords[] = "Картинка под плитками, открыто плиток: %d из 20";

// The compiler does not match the numbers to the pattern here: each %d needs exactly one int,
// passed in the order of the text.
template <class... Numbers>
std::string Words(const char* pattern, Numbers... numbers) {
  // snprintf cuts a longer text off at 255 bytes plus the terminator. Cyrillic letters take two
  // bytes each in UTF-8, so a pattern uses up this room about twice as fast as its letter count
  // suggests.
  char text[256];
  std::snprintf(text, sizeof text, pattern, numbers...);
  return text;
}

}  // namespace

// table: every field and handler the window description names, in the order TForm1 declares them.
const tk::FormBindings& TForm1::Bindings() const {
  // Built on the first call and shared by all later ones; being static, it outlives the call, so
  // the returned reference stays valid.
  static const tk::FormBindings bindings = std::move(tk::FormBindings()
      .TK_FIELD(Image1)
      .TK_FIELD(Panel1)
      .TK_FIELD(Panel2)
      .TK_FIELD(Panel3)
      .TK_FIELD(Panel4)
      .TK_FIELD(Panel5)
      .TK_FIELD(Panel6)
      .TK_FIELD(Panel7)
      .TK_FIELD(Panel8)
      .TK_FIELD(Panel9)
      .TK_FIELD(Panel10)
      .TK_FIELD(Panel11)
      .TK_FIELD(Panel13)
      .TK_FIELD(Panel14)
      .TK_FIELD(Panel15)
      .TK_FIELD(Panel12)
      .TK_FIELD(Panel16)
      .TK_FIELD(Panel17)
      .TK_FIELD(Panel18)
      .TK_FIELD(Panel19)
      .TK_FIELD(Panel20)
      .TK_FIELD(PageControl1)
      .TK_FIELD(TabSheet1)
      .TK_FIELD(TabSheet2)
      .TK_FIELD(TabSheet3)
      .TK_FIELD(TabSheet4)
      .TK_FIELD(TabSheet5)
      .TK_FIELD(TabSheet6)
      .TK_FIELD(TabSheet7)
      .TK_FIELD(TabSheet8)
      .TK_FIELD(TabSheet9)
      .TK_FIELD(TabSheet10)
      .TK_FIELD(RadioGroup1)
      .TK_FIELD(Button1)
      .TK_FIELD(RadioGroup2)
      .TK_FIELD(RadioGroup3)
      .TK_FIELD(RadioGroup4)
      .TK_FIELD(RadioGroup5)
      .TK_FIELD(RadioGroup6)
      .TK_FIELD(RadioGroup7)
      .TK_FIELD(RadioGroup8)
      .TK_FIELD(RadioGroup9)
      .TK_FIELD(RadioGroup10)
      .TK_FIELD(TabSheet11)
      .TK_FIELD(TabSheet12)
      .TK_FIELD(TabSheet13)
      .TK_FIELD(TabSheet14)
      .TK_FIELD(TabSheet15)
      .TK_FIELD(TabSheet16)
      .TK_FIELD(TabSheet17)
      .TK_FIELD(TabSheet18)
      .TK_FIELD(RadioGroup11)
      .TK_FIELD(RadioGroup12)
      .TK_FIELD(RadioGroup13)
      .TK_FIELD(RadioGroup14)
      .TK_FIELD(RadioGroup15)
      .TK_FIELD(RadioGroup16)
      .TK_FIELD(RadioGroup17)
      .TK_FIELD(RadioGroup18)
      .TK_FIELD(TabSheet19)
      .TK_FIELD(TabSheet20)
      .TK_FIELD(RadioGroup19)
      .TK_FIELD(RadioGroup20)
      .TK_FIELD(Label1)
      .TK_HANDLER(RadioGroup1Click)
      .TK_HANDLER(Button1Click)
      .TK_HANDLER(RadioGroup2Click)
      .TK_HANDLER(RadioGroup3Click)
      .TK_HANDLER(RadioGroup4Click)
      .TK_HANDLER(RadioGroup5Click)
      .TK_HANDLER(RadioGroup6Click)
      .TK_HANDLER(RadioGroup7Click)
      .TK_HANDLER(RadioGroup8Click)
      .TK_HANDLER(RadioGroup9Click)
      .TK_HANDLER(RadioGroup10Click)
      .TK_HANDLER(RadioGroup11Click)
      .TK_HANDLER(RadioGroup12Click)
      .TK_HANDLER(RadioGroup13Click)
      .TK_HANDLER(RadioGroup14Click)
      .TK_HANDLER(RadioGroup15Click)
      .TK_HANDLER(RadioGroup16Click)
      .TK_HANDLER(RadioGroup17Click)
      .TK_HANDLER(RadioGroup18Click)
      .TK_HANDLER(RadioGroup19Click)
      .TK_HANDLER(RadioGroup20Click));
  return bindings;
}

void TForm1::Loaded() {
  TForm::Loaded();
  // Gives the picture its spoken name before any question is answered; CheckAnswer renews it after
  // each right answer.
  Image1->SetHint(Words(kPictureWords, open_tiles_));
}

// Expects a number from 1 to 20, since it indexes the key unchecked, and a group and tile
// belonging to that same question.
void TForm1::CheckAnswer(int number, tk::TRadioGroup* group, tk::TPanel* tile) {
  // Options count from 0 and questions from 1: question 3 reads kAnswerKey[2], which is 1, so its
  // second option is right. Option 2 on question 2 meets a key of 0 and is wrong.
  bool right = group->ItemIndex() == kAnswerKey[number - 1];
  if (right) {
    tile->SetVisible(false);
    // The count goes up before the text is made, so the hint includes the tile just hidden: from 4
    // open tiles it says 5.
    Image1->SetHint(Words(kPictureWords, ++open_tiles_));
  }
  // The group's page: its tab is where the pupil comes back to the question.
  group->Parent()->SetHint(Words(right ? kRightAnswerWords : kWrongAnswerWords, number, number));
  // Hidden after a wrong answer too, so each question gets one try and a tile is not counted
  // twice.
  group->SetVisible(false);
}

void TForm1::Button1Click(tk::TComponent*) { Close(); }

// This handler and those below differ only in their three arguments, which must name the same
// question; a mismatch would open another question's tile.
void TForm1::RadioGroup1Click(tk::TComponent*) { CheckAnswer(1, RadioGroup1, Panel1); }
void TForm1::RadioGroup2Click(tk::TComponent*) { CheckAnswer(2, RadioGroup2, Panel2); }
void TForm1::RadioGroup3Click(tk::TComponent*) { CheckAnswer(3, RadioGroup3, Panel3); }
void TForm1::RadioGroup4Click(tk::TComponent*) { CheckAnswer(4, RadioGroup4, Panel4); }
void TForm1::RadioGroup5Click(tk::TComponent*) { CheckAnswer(5, RadioGroup5, Panel5); }
void TForm1::RadioGroup6Click(tk::TComponent*) { CheckAnswer(6, RadioGroup6, Panel6); }
void TForm1::RadioGroup7Click(tk::TComponent*) { CheckAnswer(7, RadioGroup7, Panel7); }
void TForm1::RadioGroup8Click(tk::TComponent*) { CheckAnswer(8, RadioGroup8, Panel8); }
void TForm1::RadioGroup9Click(tk::TComponent*) { CheckAnswer(9, RadioGroup9, Panel9); }
void TForm1::RadioGroup10Click(tk::TComponent*) { CheckAnswer(10, RadioGroup10, Panel10); }
void TForm1::RadioGroup11Click(tk::TComponent*) { CheckAnswer(11, RadioGroup11, Panel11); }
// Panel12 comes after Panel15 in the binding table, but the pairing here is by name, so that order
// does not matter.
void TForm1::RadioGroup12Click(tk::TComponent*) { CheckAnswer(12, RadioGroup12, Panel12); }
void TForm1::RadioGroup13Click(tk::TComponent*) { CheckAnswer(13, RadioGroup13, Panel13); }
void TForm1::RadioGroup14Click(tk::TComponent*) { CheckAnswer(14, RadioGroup14, Panel14); }
void TForm1::RadioGroup15Click(tk::TComponent*) { CheckAnswer(15, RadioGroup15, Panel15); }
void TForm1::RadioGroup16Click(tk::TComponent*) { CheckAnswer(16, RadioGroup16, Panel16); }
void TForm1::RadioGroup17Click(tk::TComponent*) { CheckAnswer(17, RadioGroup17, Panel17); }
void TForm1::RadioGroup18Click(tk::TComponent*) { CheckAnswer(18, RadioGroup18, Panel18); }
void TForm1::RadioGroup19Click(tk::TComponent*) { CheckAnswer(19, RadioGroup19, Panel19); }
void TForm1::RadioGroup20Click(tk::TComponent*) { CheckAnswer(20, RadioGroup20, Panel20); }
