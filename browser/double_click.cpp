// A double-click on an entry: a directory entry enters that directory, a
// drive entry that drive's own directory, and a file entry nothing.
#include "app/main_dialog.h"
#include "browser/entry_text.h"
#include "platform/files/current_dir.h"
#include "platform/files/open_file.h"

namespace {

bool FileExists(std::string_view name)
{
    OFSTRUCT info;
    return OpenFile(std::string(name).c_str(), &info, OF_EXIST) != HFILE_ERROR;
}

}  // namespace

// Failed changes (a drive that has gone, a directory removed or closed to
// the user) are silent; the list is rebuilt all the same, so it always shows
// the directory now current. Nothing of this runs while a file plays: the
// queue holds names relative to this directory and indices into this list.
void CMainDialog::OnDblClkFileList()
{
    if (m_bPlaying) {
        return;
    }
    const int index = m_lstFiles.GetCurSel();
    if (index == LB_ERR) {
        return;
    }
    char buffer[MAX_PATH];
    if (m_lstFiles.GetText(index, buffer) == LB_ERR) {
        return;
    }
    const std::string_view text(buffer);
    bool changed = false;
    if (entry_text::IsFileEntry(text)) {
        // A file that is still there is for Play; one that has gone since
        // the listing leaves the list.
        if (FileExists(entry_text::FileName(text))) {
            return;
        }
    } else if (entry_text::IsDriveEntry(text)) {
        changed = _chdrive(entry_text::DriveNumber(text)) == 0;
    } else if (entry_text::IsDirectoryEntry(text)) {
        changed = _chdir(std::string(entry_text::DirectoryName(text)).c_str()) == 0;
    }
    // The listing keeps the label when it cannot read the path, which is
    // right only for the directory the label was read for: one entered that
    // has no path (a removed directory's removed parent) shows none.
    if (changed) {
        m_stcDirectory.SetWindowText("");
    }
    FillFileList();
}
