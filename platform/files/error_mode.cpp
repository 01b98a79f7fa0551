/*
 * Keeps the mode in the shared FileState, so installing a fresh state resets it to 0.
 */
#include "platform/files/error_mode.h"

#include "platform/files/file_state.h"

UINT SetErrorMode(UINT mode)
{
    files::FileState& state = files::State();
    const UINT previous = state.error_mode;
    state.error_mode = mode;
    return previous;
}

UINT GetErrorMode()
{
    return files::State().error_mode;
}
