// The program file's own path, whatever name or link it was started by;
// empty when the system does not tell. Called at start-up: without /proc
// the answer is worked out from the name the program was executed by, which
// a relative name ties to the directory it was started in.
#pragma once

#include <string>

std::string ProgramPath();
