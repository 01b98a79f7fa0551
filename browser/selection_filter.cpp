// The selection filter: whatever the user selects, only file entries stay
// selected, so that Play queues file names alone.
#include <vector>

#include "app/main_dialog.h"
#include "browser/entry_text.h"

namespace {

bool IsFileEntryAt(const CListBox& list, int index)
{
    char text[MAX_PATH];
    return list.GetText(index, text) != LB_ERR && entry_text::IsFileEntry(text);
}

}  // namespace

// The whole selection is read, however large: a Shift+End over many entries
// must not leave directory entries selected beyond the first 1024. Entries at
// m_nWaveCount and above are never file entries.
void CMainDialog::OnSelChangeFileList()
{
    const int count = m_lstFiles.GetSelCount();
    if (count <= 0) {
        return;
    }
    std::vector<int> larger;
    int* selected = m_nSelScratch;
    if (count > kQueueCapacity) {
        larger.resize(static_cast<std::size_t>(count));
        selected = larger.data();
    }
    const int read = m_lstFiles.GetSelItems(count, selected);
    for (int i = 0; i < read; ++i) {
        const int index = selected[i];
        if (index >= m_nWaveCount || !IsFileEntryAt(m_lstFiles, index)) {
            m_lstFiles.SetSel(index, FALSE);
        }
    }
}
