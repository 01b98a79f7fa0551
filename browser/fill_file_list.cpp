// The listing of the current directory: the wave files first, then the
// subdirectories and the drives, and the directory's path in its label.
#include <cerrno>
#include <string>

#include "app/main_dialog.h"
#include "browser/entry_text.h"
#include "platform/files/current_dir.h"
#include "platform/files/find_file.h"
#include "platform/window/messages.h"

namespace {

void AddWaveFiles(CListBox& list)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA("*.wav", &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        list.AddString(entry_text::FileEntry(found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Every name of the directory whose attributes say directory, ".." among
// them (the search offers it everywhere but at a drive's root); "." is the
// directory itself.
void AddSubdirectories(CListBox& list)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA("*", &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const DWORD attributes = GetFileAttributesA(found.cFileName);
        const bool directory = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (directory && std::string_view(found.cFileName) != ".") {
            list.AddString(entry_text::DirectoryEntry(found.cFileName).c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The whole path, however long. A directory that has been removed has no
// path to read: the label then keeps the one it shows (a change of
// directory empties it first, see double_click.cpp).
void ShowCurrentDirectory(CStatic& label)
{
    std::string path(MAX_PATH, '\0');
    while (_getcwd(path.data(), static_cast<int>(path.size())) == nullptr) {
        if (errno != ERANGE) {
            return;
        }
        path.resize(path.size() * 2);
    }
    label.SetWindowText(path.c_str());
}

}  // namespace

// Runs to the end without letting other events through, so that no handler
// ever sees a list half built.
void CMainDialog::FillFileList()
{
    BeginWaitCursor();
    m_lstFiles.ResetContent();
    AddWaveFiles(m_lstFiles);
    m_nWaveCount = m_lstFiles.GetCount();
    AddSubdirectories(m_lstFiles);
    m_lstFiles.Dir(DDL_DRIVES | DDL_EXCLUSIVE, "*");
    ShowCurrentDirectory(m_stcDirectory);
    EndWaitCursor();
}
