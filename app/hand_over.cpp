/*
 * Passes ownership of the fonts and the desktop on by move, while the built-in files go by address
 * and stay theirs to keep.
 */
#include "app/hand_over.h"

#include <utility>

#include "backend/jpeg/jpeg_decoder.h"
#include "resources/built_in.h"
#include "toolkit/app/builtins.h"

namespace app {

void HandOverToApplication(std::unique_ptr<tk::Desktop> desktop, std::unique_ptr<tk::FontProvider> fonts) {
  tk::RegisterBuiltins(std::move(fonts), jpeg::Decode);
  tk::Application->SetDesktop(std::move(desktop));
  tk::Application->SetResources(&quiz::BuiltInResources());
}

}  // namespace app
