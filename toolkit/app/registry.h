#pragma once

namespace tk {

// Makes every control class of the library known to the window-description reader by name.
// Adding a control kind means adding one line here.
void RegisterStandardControls();

}  // namespace tk
