/*
 * Declares the quiz window as a set of component pointers, one click handler per question plus one
 * for the exit button, and the overrides through which the form toolkit learns the class's names
 * and bindings. The pointers start null and are listed by name in Bindings(), as are the handlers.
 * Loaded() and the handlers use the pointers without a null check, so they count on the binding
 * being complete. The one piece of state kept here beside the components is the number of opened
 * tiles.
 */
#pragma once
// The quiz's main window: twenty question pages on the left, the picture under twenty numbered tiles
// on the right, the author line and the exit button. Everything it shows is read from Unit1.json;
// this class holds the components by name and the handlers their events are bound to.
#include "toolkit/controls/button.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/controls/tab_sheet.h"
#include "toolkit/core/form.h"

class TForm1 : public tk::TForm {
 public:
  // A component field added here also needs its TK_FIELD line in Bindings(), or it is left out of
  // the table and keeps its null value.
  tk::TImage* Image1 = nullptr;
  tk::TPanel* Panel1 = nullptr;
  tk::TPanel* Panel2 = nullptr;
  tk::TPanel* Panel3 = nullptr;
  tk::TPanel* Panel4 = nullptr;
  tk::TPanel* Panel5 = nullptr;
  tk::TPanel* Panel6 = nullptr;
  tk::TPanel* Panel7 = nullptr;
  tk::TPanel* Panel8 = nullptr;
  tk::TPanel* Panel9 = nullptr;
  tk::TPanel* Panel10 = nullptr;
  tk::TPanel* Panel11 = nullptr;
  // Panels 13 to 15 come before Panel12, and Bindings() lists them in the same order. The handlers
  // pair a tile with its question by name, so this order has no effect on scoring.
  tk::TPanel* Panel13 = nullptr;
  tk::TPanel* Panel14 = nullptr;
  tk::TPanel* Panel15 = nullptr;
  tk::TPanel* Panel12 = nullptr;
  tk::TPanel* Panel16 = nullptr;
  tk::TPanel* Panel17 = nullptr;
  tk::TPanel* Panel18 = nullptr;
  tk::TPanel* Panel19 = nullptr;
  tk::TPanel* Panel20 = nullptr;
  tk::TPageControl* PageControl1 = nullptr;
  tk::TTabSheet* TabSheet1 = nullptr;
  tk::TTabSheet* TabSheet2 = nullptr;
  tk::TTabSheet* TabSheet3 = nullptr;
  tk::TTabSheet* TabSheet4 = nullptr;
  tk::TTabSheet* TabSheet5 = nullptr;
  tk::TTabSheet* TabSheet6 = nullptr;
  tk::TTabSheet* TabSheet7 = nullptr;
  tk::TTabSheet* TabSheet8 = nullptr;
  tk::TTabSheet* TabSheet9 = nullptr;
  tk::TTabSheet* TabSheet10 = nullptr;
  // The chosen option is read from the group itself through ItemIndex(), so no answer is stored in
  // the form.
  tk::TRadioGroup* RadioGroup1 = nullptr;
  tk::TButton* Button1 = nullptr;
  tk::TRadioGroup* RadioGroup2 = nullptr;
  tk::TRadioGroup* RadioGroup3 = nullptr;
  tk::TRadioGroup* RadioGroup4 = nullptr;
  tk::TRadioGroup* RadioGroup5 = nullptr;
  tk::TRadioGroup* RadioGroup6 = nullptr;
  tk::TRadioGroup* RadioGroup7 = nullptr;
  tk::TRadioGroup* RadioGroup8 = nullptr;
  tk::TRadioGroup* RadioGroup9 = nullptr;
  tk::TRadioGroup* RadioGroup10 = nullptr;
  tk::TTabSheet* TabSheet11 = nullptr;
  tk::TTabSheet* TabSheet12 = nullptr;
  tk::TTabSheet* TabSheet13 = nullptr;
  tk::TTabSheet* TabSheet14 = nullptr;
  tk::TTabSheet* TabSheet15 = nullptr;
  tk::TTabSheet* TabSheet16 = nullptr;
  tk::TTabSheet* TabSheet17 = nullptr;
  tk::TTabSheet* TabSheet18 = nullptr;
  tk::TRadioGroup* RadioGroup11 = nullptr;
  tk::TRadioGroup* RadioGroup12 = nullptr;
  tk::TRadioGroup* RadioGroup13 = nullptr;
  tk::TRadioGroup* RadioGroup14 = nullptr;
  tk::TRadioGroup* RadioGroup15 = nullptr;
  tk::TRadioGroup* RadioGroup16 = nullptr;
  tk::TRadioGroup* RadioGroup17 = nullptr;
  tk::TRadioGroup* RadioGroup18 = nullptr;
  tk::TTabSheet* TabSheet19 = nullptr;
  tk::TTabSheet* TabSheet20 = nullptr;
  tk::TRadioGroup* RadioGroup19 = nullptr;
  tk::TRadioGroup* RadioGroup20 = nullptr;
  tk::TLabel* Label1 = nullptr;

  // The handlers share one signature and leave Sender unused: each names its own group and panel,
  // so it must be bound to the group with the same number.
  void RadioGroup1Click(tk::TComponent* Sender);
  void Button1Click(tk::TComponent* Sender);
  void RadioGroup2Click(tk::TComponent* Sender);
  void RadioGroup3Click(tk::TComponent* Sender);
  void RadioGroup4Click(tk::TComponent* Sender);
  void RadioGroup5Click(tk::TComponent* Sender);
  void RadioGroup6Click(tk::TComponent* Sender);
  void RadioGroup7Click(tk::TComponent* Sender);
  void RadioGroup8Click(tk::TComponent* Sender);
  void RadioGroup9Click(tk::TComponent* Sender);
  void RadioGroup10Click(tk::TComponent* Sender);
  void RadioGroup11Click(tk::TComponent* Sender);
  void RadioGroup12Click(tk::TComponent* Sender);
  void RadioGroup13Click(tk::TComponent* Sender);
  void RadioGroup14Click(tk::TComponent* Sender);
  void RadioGroup15Click(tk::TComponent* Sender);
  void RadioGroup16Click(tk::TComponent* Sender);
  void RadioGroup17Click(tk::TComponent* Sender);
  void RadioGroup18Click(tk::TComponent* Sender);
  void RadioGroup19Click(tk::TComponent* Sender);
  void RadioGroup20Click(tk::TComponent* Sender);

  // Returns a view of a string literal, which lives as long as the program, so callers may keep
  // it.
  std::string_view ClassName() const override { return "TForm1"; }
  std::string_view DescriptionName() const override { return "Unit1.json"; }
  // The table is the same for every TForm1; the reference points to a static inside the function.
  const tk::FormBindings& Bindings() const override;

 protected:
  // The picture's words, before any answer.
  void Loaded() override;

 private:
  // Question `number` was answered in `group`: a right answer removes `tile`; either way the
  // question's options go, so that it cannot be answered again.
  void CheckAnswer(int number, tk::TRadioGroup* group, tk::TPanel* tile);
  // Goes up by one for each right answer and never down, in step with the panels CheckAnswer
  // hides. Right, wrong, right on the first three questions takes it from 0 to 1, 1 and then 2.
  int open_tiles_ = 0;
};

// Defined as null in Unit1.cpp, so it must be assigned before it is used to reach a form.
extern TForm1* Form1;
