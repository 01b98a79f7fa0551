// The play queue: the selected file entries, captured in list order when Play
// is pressed, played one after another as each file's notice arrives.
#include "app/main_dialog.h"

#include "platform/files/find_file.h"
#include "playback/playback_texts.h"

#include <cstring>

void CMainDialog::OnPlay() {
    m_nQueueCount = m_lstFiles.GetSelItems(kQueueCapacity, m_nQueueItem);
    if (m_nQueueCount <= 0) return;
    // Slot i holds the i-th selected entry, as m_nQueueItem[i] holds its index;
    // indexing the slots by list index would run past the queue from entry 1024 on.
    char text[MAX_PATH];
    for (int i = 0; i < m_nQueueCount; ++i) {
        text[0] = '\0';
        m_lstFiles.GetText(m_nQueueItem[i], text);
        const char* name = text[0] != '\0' ? text + 1 : text;
        const std::size_t length = strnlen(name, MAX_PATH - 1);
        std::memcpy(m_szQueueName[i], name, length);
        m_szQueueName[i][length] = '\0';
    }
    m_nQueuePos = 0;
    m_stcPlayFile.SetWindowText(m_szQueueName[0]);
    TogglePlay(m_szQueueName[0]);
    m_nQueuePos = 1;
}

LRESULT CMainDialog::OnMciNotify(WPARAM, LPARAM) {
    // Whatever ended, a notice with no device recorded belongs to a play already stopped.
    if (m_wDeviceID != 0) PlayNext();
    return 0;
}

void CMainDialog::PlayNext() {
    StopPlayback();
    m_nSelScratch[0] = m_nQueueItem[m_nQueuePos - 1];
    m_lstFiles.SetSel(m_nSelScratch[0], FALSE);
    if (m_nQueuePos >= m_nQueueCount) {
        m_stcPlayFile.SetWindowText("");
        m_btnPlay.SetWindowText(kPlayCaption);
        return;
    }
    const char* next = m_szQueueName[m_nQueuePos];
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(next, &found);
    if (search != INVALID_HANDLE_VALUE) {
        m_stcPlayFile.SetWindowText(found.cFileName);
        FindClose(search);
    } else {
        // The file has gone since the queue began; its name stays up for the open error that follows.
        m_stcPlayFile.SetWindowText(next);
    }
    TogglePlay(next);
    ++m_nQueuePos;
}
