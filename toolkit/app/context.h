#pragma once
// Everything the toolkit keeps for the whole process, in one object that the program's entry (or a
// test) creates and destroys explicitly: the application, the component classes, the exception
// reporter and the accessibility observer (core's part), the fonts, picture formats and system
// colours (graphics' part). Each layer's part extends the one below, and each layer reaches only
// its own part of the current context; two contexts share nothing.
#include "toolkit/app/application.h"
#include "toolkit/core/core_state.h"

namespace tk {

struct Context final : CoreState {
  // Its forms are released first, while the fonts they use (the parts below) still exist.
  TApplication application;

 private:
  friend void SetCurrentContext(Context* context);
};

// A new, empty context; it becomes the current one when none is.
Context* CreateContext();
// Ends `context`; when it was the current one, no context is current after.
void DestroyContext(Context* context);
// Null when none.
Context* CurrentContext();
// Makes `context` (or none) current: its parts, and `Application`, are what the toolkit then uses.
void SetCurrentContext(Context* context);

}  // namespace tk
