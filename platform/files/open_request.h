// What every OpenFile does before its test: the request's own checks.
#pragma once

#include "platform/files/open_file.h"

namespace files {

// Fills the record's fixed fields; false (OpenFile then returns HFILE_ERROR)
// for a null name or record, or a style other than OF_EXIST, which is not
// built: that writes a line on stderr and sets ERROR_NOT_SUPPORTED.
bool AcceptOpenRequest(const char* name, OFSTRUCT* info, UINT style);

}  // namespace files
