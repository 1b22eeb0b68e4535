#pragma once
// The executable's file name, without its folder, as messages begin with it.
namespace tk {

const char* ProgramName();

}  // namespace tk
