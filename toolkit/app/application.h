#pragma once
// The application object: it owns the forms, knows the desktop beneath, and runs the event loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/accessibility/accessible.h"
#include "toolkit/base/placement.h"
#include "toolkit/base/resources.h"
#include "toolkit/core/form.h"

namespace tk {

class TApplication;

// The points of a desktop's run an observer is told of, in this order, on every desktop. The program
// observes nothing; its fault tests' build throws there, to see each fault end in one line and the
// right exit code.
enum class RunStage { kWindowCreated, kFirstPaint, kClosing };
using RunStageObserver = std::function<void(RunStage)>;

// What the application needs of the desktop it runs on. The backend implements it.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // The screen's density, for the window description's rescaling rule.
  virtual int PixelsPerInch() const = 0;
  // The part of the screen windows may use, which a window is laid out to fit; empty where unknown.
  virtual Rect WorkArea() const { return {}; }
  // Shows the form of `application` and dispatches input to it until it is closed; what the desktop
  // says of the program (its name, its accessible root) it takes from `application`.
  virtual void Run(TForm& form, TApplication& application) = 0;
};

class TApplication {
 public:
  // The platform's start-up gives the application its desktop and the program's built-in files.
  void SetDesktop(std::unique_ptr<Desktop> desktop) { desktop_ = std::move(desktop); }
  void SetResources(const ResourceList* resources) { resources_ = resources; }

  void Initialize();

  // Creates a form of class F, reads its window description and stores it in `ref`. The first form
  // created becomes the main form. A description that cannot be read is reported and ends the run.
  template <class F>
  void CreateForm(F*& ref) {
    auto form = std::make_unique<F>();
    if (!Load(*form)) return;
    form->SetAccessibleParent(&Accessible());
    ref = form.get();
    forms_.push_back(std::move(form));
  }

  // Shows the main form and runs until it closes.
  void Run();

  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }
  // The root of what assistive technology sees of the program.
  a11y::Node& Accessible();
  int ExitCode() const { return exit_code_; }
  // What the desktop calls the program: the executable's file name cut at its first dot (the task
  // bar's class hint, the screen reader's application).
  const std::string& Name() const { return name_; }

 private:
  bool Load(TForm& form);

  std::unique_ptr<Desktop> desktop_;
  const ResourceList* resources_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
  std::unique_ptr<a11y::Node> accessible_;
  bool failed_ = false;
  int exit_code_ = 0;
  std::string name_ = NameOfProgram();
  static std::string NameOfProgram();
};

// The current toolkit context's application (toolkit/app/context.h), read from the context each
// time; null while there is none.
struct CurrentApplication {
  TApplication* Get() const;
  TApplication* operator->() const { return Get(); }
  operator TApplication*() const { return Get(); }
};
inline constexpr CurrentApplication Application{};

}  // namespace tk
