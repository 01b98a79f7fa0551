// ALL and CLEAR: select or deselect every file entry. Both refuse while a
// file plays, when the selection belongs to the running queue.
#include "app/main_dialog.h"

void CMainDialog::OnAll()
{
    if (m_bPlaying) {
        return;
    }
    for (int i = 0; i < m_nWaveCount; ++i) {
        m_lstFiles.SetSel(i, TRUE);
    }
}

// Clearing also marks the queue as played out.
void CMainDialog::OnClear()
{
    if (m_bPlaying) {
        return;
    }
    for (int i = 0; i < m_nWaveCount; ++i) {
        m_lstFiles.SetSel(i, FALSE);
    }
    m_nQueuePos = m_nQueueCount;
}
