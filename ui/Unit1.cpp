#include "ui/Unit1.h"

#include <array>
#include <cstdio>
#include <string>

TForm1* Form1 = nullptr;

namespace {

// The index of the right option of each question, question 1 first.
constexpr std::array<int, 20> kAnswerKey{0, 0, 1, 0, 2, 2, 0, 1, 0, 1, 0, 2, 1, 0, 0, 0, 0, 0, 2, 0};

// What a screen reader says of the reward, all in one place: after an answer, and again whenever the
// answered question's tab is reached, what became of its tile (the number twice: the question's, the
// tile's); the picture's name, with how many of its tiles are open.
constexpr char kRightAnswerWords[] = "Ответ на вопрос %d верный: плитка %d убрана с картинки.";
constexpr char kWrongAnswerWords[] = "Ответ на вопрос %d неверный: плитка %d осталась на картинке.";
constexpr char kPictureWords[] = "Картинка под плитками, открыто плиток: %d из 20";

template <class... Numbers>
std::string Words(const char* pattern, Numbers... numbers) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, numbers...);
  return text;
}

}  // namespace

const tk::FormBindings& TForm1::Bindings() const {
  static const tk::FormBindings bindings = std::move(tk::FormBindings()
      .Field("Image1", &TForm1::Image1)
      .Field("Panel1", &TForm1::Panel1)
      .Field("Panel2", &TForm1::Panel2)
      .Field("Panel3", &TForm1::Panel3)
      .Field("Panel4", &TForm1::Panel4)
      .Field("Panel5", &TForm1::Panel5)
      .Field("Panel6", &TForm1::Panel6)
      .Field("Panel7", &TForm1::Panel7)
      .Field("Panel8", &TForm1::Panel8)
      .Field("Panel9", &TForm1::Panel9)
      .Field("Panel10", &TForm1::Panel10)
      .Field("Panel11", &TForm1::Panel11)
      .Field("Panel13", &TForm1::Panel13)
      .Field("Panel14", &TForm1::Panel14)
      .Field("Panel15", &TForm1::Panel15)
      .Field("Panel12", &TForm1::Panel12)
      .Field("Panel16", &TForm1::Panel16)
      .Field("Panel17", &TForm1::Panel17)
      .Field("Panel18", &TForm1::Panel18)
      .Field("Panel19", &TForm1::Panel19)
      .Field("Panel20", &TForm1::Panel20)
      .Field("PageControl1", &TForm1::PageControl1)
      .Field("TabSheet1", &TForm1::TabSheet1)
      .Field("TabSheet2", &TForm1::TabSheet2)
      .Field("TabSheet3", &TForm1::TabSheet3)
      .Field("TabSheet4", &TForm1::TabSheet4)
      .Field("TabSheet5", &TForm1::TabSheet5)
      .Field("TabSheet6", &TForm1::TabSheet6)
      .Field("TabSheet7", &TForm1::TabSheet7)
      .Field("TabSheet8", &TForm1::TabSheet8)
      .Field("TabSheet9", &TForm1::TabSheet9)
      .Field("TabSheet10", &TForm1::TabSheet10)
      .Field("RadioGroup1", &TForm1::RadioGroup1)
      .Field("Button1", &TForm1::Button1)
      .Field("RadioGroup2", &TForm1::RadioGroup2)
      .Field("RadioGroup3", &TForm1::RadioGroup3)
      .Field("RadioGroup4", &TForm1::RadioGroup4)
      .Field("RadioGroup5", &TForm1::RadioGroup5)
      .Field("RadioGroup6", &TForm1::RadioGroup6)
      .Field("RadioGroup7", &TForm1::RadioGroup7)
      .Field("RadioGroup8", &TForm1::RadioGroup8)
      .Field("RadioGroup9", &TForm1::RadioGroup9)
      .Field("RadioGroup10", &TForm1::RadioGroup10)
      .Field("TabSheet11", &TForm1::TabSheet11)
      .Field("TabSheet12", &TForm1::TabSheet12)
      .Field("TabSheet13", &TForm1::TabSheet13)
      .Field("TabSheet14", &TForm1::TabSheet14)
      .Field("TabSheet15", &TForm1::TabSheet15)
      .Field("TabSheet16", &TForm1::TabSheet16)
      .Field("TabSheet17", &TForm1::TabSheet17)
      .Field("TabSheet18", &TForm1::TabSheet18)
      .Field("RadioGroup11", &TForm1::RadioGroup11)
      .Field("RadioGroup12", &TForm1::RadioGroup12)
      .Field("RadioGroup13", &TForm1::RadioGroup13)
      .Field("RadioGroup14", &TForm1::RadioGroup14)
      .Field("RadioGroup15", &TForm1::RadioGroup15)
      .Field("RadioGroup16", &TForm1::RadioGroup16)
      .Field("RadioGroup17", &TForm1::RadioGroup17)
      .Field("RadioGroup18", &TForm1::RadioGroup18)
      .Field("TabSheet19", &TForm1::TabSheet19)
      .Field("TabSheet20", &TForm1::TabSheet20)
      .Field("RadioGroup19", &TForm1::RadioGroup19)
      .Field("RadioGroup20", &TForm1::RadioGroup20)
      .Field("Label1", &TForm1::Label1)
      .Handler("RadioGroup1Click", &TForm1::RadioGroup1Click)
      .Handler("Button1Click", &TForm1::Button1Click)
      .Handler("RadioGroup2Click", &TForm1::RadioGroup2Click)
      .Handler("RadioGroup3Click", &TForm1::RadioGroup3Click)
      .Handler("RadioGroup4Click", &TForm1::RadioGroup4Click)
      .Handler("RadioGroup5Click", &TForm1::RadioGroup5Click)
      .Handler("RadioGroup6Click", &TForm1::RadioGroup6Click)
      .Handler("RadioGroup7Click", &TForm1::RadioGroup7Click)
      .Handler("RadioGroup8Click", &TForm1::RadioGroup8Click)
      .Handler("RadioGroup9Click", &TForm1::RadioGroup9Click)
      .Handler("RadioGroup10Click", &TForm1::RadioGroup10Click)
      .Handler("RadioGroup11Click", &TForm1::RadioGroup11Click)
      .Handler("RadioGroup12Click", &TForm1::RadioGroup12Click)
      .Handler("RadioGroup13Click", &TForm1::RadioGroup13Click)
      .Handler("RadioGroup14Click", &TForm1::RadioGroup14Click)
      .Handler("RadioGroup15Click", &TForm1::RadioGroup15Click)
      .Handler("RadioGroup16Click", &TForm1::RadioGroup16Click)
      .Handler("RadioGroup17Click", &TForm1::RadioGroup17Click)
      .Handler("RadioGroup18Click", &TForm1::RadioGroup18Click)
      .Handler("RadioGroup19Click", &TForm1::RadioGroup19Click)
      .Handler("RadioGroup20Click", &TForm1::RadioGroup20Click));
  return bindings;
}

void TForm1::Loaded() {
  TForm::Loaded();
  Image1->SetHint(Words(kPictureWords, open_tiles_));
}

void TForm1::CheckAnswer(int number, tk::TRadioGroup* group, tk::TPanel* tile) {
  bool right = group->ItemIndex() == kAnswerKey[number - 1];
  if (right) {
    tile->SetVisible(false);
    Image1->SetHint(Words(kPictureWords, ++open_tiles_));
  }
  // The group's page: its tab is where the pupil comes back to the question.
  group->Parent()->SetHint(Words(right ? kRightAnswerWords : kWrongAnswerWords, number, number));
  group->SetVisible(false);
}

void TForm1::Button1Click(tk::TComponent*) { Close(); }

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
void TForm1::RadioGroup12Click(tk::TComponent*) { CheckAnswer(12, RadioGroup12, Panel12); }
void TForm1::RadioGroup13Click(tk::TComponent*) { CheckAnswer(13, RadioGroup13, Panel13); }
void TForm1::RadioGroup14Click(tk::TComponent*) { CheckAnswer(14, RadioGroup14, Panel14); }
void TForm1::RadioGroup15Click(tk::TComponent*) { CheckAnswer(15, RadioGroup15, Panel15); }
void TForm1::RadioGroup16Click(tk::TComponent*) { CheckAnswer(16, RadioGroup16, Panel16); }
void TForm1::RadioGroup17Click(tk::TComponent*) { CheckAnswer(17, RadioGroup17, Panel17); }
void TForm1::RadioGroup18Click(tk::TComponent*) { CheckAnswer(18, RadioGroup18, Panel18); }
void TForm1::RadioGroup19Click(tk::TComponent*) { CheckAnswer(19, RadioGroup19, Panel19); }
void TForm1::RadioGroup20Click(tk::TComponent*) { CheckAnswer(20, RadioGroup20, Panel20); }
