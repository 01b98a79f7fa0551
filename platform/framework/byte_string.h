// CString: the framework's byte string, as much of it as the program uses.
#pragma once

#include <string>

#include "platform/base/types.h"

class CString {
public:
    CString() = default;
    CString(const char* text) : text_(text != nullptr ? text : "") {}

    // Loads a string resource; FALSE (and empty) when there is none.
    BOOL LoadString(UINT id);
    bool IsEmpty() const { return text_.empty(); }
    int GetLength() const { return static_cast<int>(text_.size()); }
    operator const char*() const { return text_.c_str(); }

private:
    std::string text_;
};
