#pragma once
// Where the program's modules are: a path fixed when the program was built, beside the program in its
// build tree, else in the program's private module folder relative to the installed program; nothing
// from outside chooses it.
#include <string>

namespace modules {

// The path of the module file `file`; empty when the program cannot tell where it is itself.
std::string ModulePath(const char* file);

}  // namespace modules
