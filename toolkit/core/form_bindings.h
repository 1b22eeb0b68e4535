#pragma once
// How a form class meets its window description: the member fields that receive components by name,
// and the handlers that events are bound to by name. Each form class declares one table of both.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/core/component.h"

// A member named once in a form's table, built in the form's Bindings(): in TForm1's, .TK_FIELD(Button1)
// is .Field("Button1", &TForm1::Button1), and .TK_HANDLER(Button1Click) is
// .Handler("Button1Click", &TForm1::Button1Click).
#define TK_FIELD(member) Field(#member, &std::remove_cvref_t<decltype(*this)>::member)
#define TK_HANDLER(method) Handler(#method, &std::remove_cvref_t<decltype(*this)>::method)

namespace tk {

class TForm;

class FormBindings {
 public:
  enum class FieldResult { NoSuchField, Bound, WrongClass };

  // Field("Button1", &TForm1::Button1): the component named Button1 goes into that member.
  template <class F, class T>
  FormBindings& Field(std::string name, T* F::*member) {
    fields_.push_back({std::move(name), [member](TForm& form, TComponent* c) {
                         T* typed = c ? dynamic_cast<T*>(c) : nullptr;
                         if (c && !typed) return false;
                         static_cast<F&>(form).*member = typed;
                         return true;
                       }});
    return *this;
  }

  // Handler("Button1Click", &TForm1::Button1Click)
  template <class F>
  FormBindings& Handler(std::string name, void (F::*method)(TComponent*)) {
    handlers_[std::move(name)] = [method](TForm& form) -> TNotifyEvent {
      F* self = &static_cast<F&>(form);
      return [self, method](TComponent* sender) { (self->*method)(sender); };
    };
    return *this;
  }

  FieldResult BindField(TForm& form, std::string_view name, TComponent* component) const;
  // An empty function when the form has no handler of that name.
  TNotifyEvent FindHandler(TForm& form, std::string_view name) const;
  std::vector<std::string> FieldNames() const;

 private:
  struct FieldEntry {
    std::string name;
    std::function<bool(TForm&, TComponent*)> assign;
  };
  std::vector<FieldEntry> fields_;
  std::map<std::string, std::function<TNotifyEvent(TForm&)>, std::less<>> handlers_;
};

}  // namespace tk
