/*
 * Loads string resources by copying the found text, or clearing the string.
 */
#include "platform/framework/byte_string.h"

#include "platform/framework/resources.h"

BOOL CString::LoadString(UINT id) {
    const char* text = FindString(id);
    text_ = text != nullptr ? text : "";
    return text != nullptr;
}
