/*
 * Turns directory searches into handles and remembers which one reported last. FindFirstFileA
 * stores a search in the state's map once it has a match, FindNextFileA advances it, and FindClose
 * erases it. GetFileAttributesA can answer from the last reporter's match, so that memo must never
 * outlive its map entry.
 */
#include "platform/files/find_file.h"

#include <cstring>

#include "platform/files/attributes.h"
#include "platform/files/file_state.h"

namespace {

void Reported(files::FileState& state, HANDLE search, files::OpenSearch* open)
{
    state.last_reporter = open == nullptr ? nullptr : search;
    state.last_open = open;
}

files::OpenSearch* Lookup(files::FileState& state, HANDLE search)
{
    // Stepping through one listing normally hits this shortcut and skips the map lookup.
    if (search != nullptr && search == state.last_reporter) {
        return state.last_open;
    }
    const auto found = state.searches.find(search);
    return found == state.searches.end() ? nullptr : &found->second;
}

void Report(const files::Match& match, WIN32_FIND_DATAA* data)
{
    data->dwFileAttributes = match.attributes;
    std::memcpy(data->cFileName, match.name.c_str(), match.name.size() + 1);
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data)
{
    if (pattern == nullptr || data == nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    files::FileState& state = files::State();
    files::OpenSearch open{std::make_unique<files::DirectorySearch>(pattern, state.drives, state.snapshots), {}};
    // A search without a match never gets a handle, so FindClose will not run for it and its
    // reading is handed over here.
    if (!open.search->Next(open.last)) {
        open.search->HandOver(state.snapshots);
        return INVALID_HANDLE_VALUE;
    }
    Report(open.last, data);
    const HANDLE handle = state.next_handle;
    // Handles run 0x1000, 0x1010 and so on, and a closed one is not given out again, so a stale
    // handle cannot reach a newer search.
    state.next_handle = static_cast<char*>(state.next_handle) + 16;
    const auto placed = state.searches.emplace(handle, std::move(open)).first;
    Reported(state, handle, &placed->second);
    return handle;
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data)
{
    files::FileState& state = files::State();
    files::OpenSearch* open = Lookup(state, search);
    if (open == nullptr || data == nullptr) {
        return FALSE;
    }
    if (!open->search->Next(open->last)) {
        // Only the memo goes; the finished search stays in the map until FindClose.
        Reported(state, nullptr, nullptr);
        return FALSE;
    }
    Report(open->last, data);
    Reported(state, search, open);
    return TRUE;
}

BOOL FindClose(HANDLE search)
{
    files::FileState& state = files::State();
    // The memo points into the map entry, so it is cleared before the erase below.
    if (state.last_reporter == search) {
        Reported(state, nullptr, nullptr);
    }
    const auto found = state.searches.find(search);
    if (found == state.searches.end()) {
        return FALSE;
    }
    found->second.search->HandOver(state.snapshots);
    state.searches.erase(found);
    return TRUE;
}

// The memo: right after a search of the current directory has reported a
// name, the caller usually asks for that name's attributes, which the search
// has just read. The memo is dropped by every change of directory, so a
// relative name still means the same entry.
DWORD GetFileAttributesA(const char* path)
{
    files::FileState& state = files::State();
    const files::OpenSearch* open = state.last_open;
    if (path != nullptr && open != nullptr && open->search->InCurrentDirectory() && open->last.name == path) {
        return open->last.attributes;
    }
    return files::PathAttributes(path);
}
