// The program file's own path, whatever name or link it was started by;
// empty when the system does not tell.
#pragma once

#include <string>

std::string ProgramPath();
