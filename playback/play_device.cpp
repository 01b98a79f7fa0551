// The play device: one wave file at a time through the media layer, the
// playing state and the caption of the Play/Stop button.
#include "app/main_dialog.h"

#include "platform/framework/win_app.h"
#include "playback/playback_texts.h"

namespace {

DWORD_PTR Block(void* parameters) { return reinterpret_cast<DWORD_PTR>(parameters); }

// Closes the device a toggle opened but could not start, and forgets it.
void CloseOpened(WORD& device, MCI_GENERIC_PARMS& generic) {
    generic.dwCallback = 0;
    mciSendCommandA(device, MCI_CLOSE, MCI_WAIT, Block(&generic));
    device = 0;
}

}  // namespace

void CMainDialog::TogglePlay(const char* name) {
    if (m_bPlaying) {
        StopPlayback();
        m_btnPlay.SetWindowText(kPlayCaption);
        return;
    }

    m_mciOpen.dwCallback = 0;
    m_mciOpen.wDeviceID = 0;
    m_mciOpen.lpstrDeviceType = "waveaudio";
    m_mciOpen.lpstrElementName = name;
    m_mciOpen.lpstrAlias = nullptr;
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, Block(&m_mciOpen)) != 0) {
        // In the middle of a queue the caption still says Stop; nothing plays now.
        m_btnPlay.SetWindowText(kPlayCaption);
        AfxMessageBox(kOpenErrorText);
        return;
    }
    m_wDeviceID = static_cast<WORD>(m_mciOpen.wDeviceID);

    m_mciSet.dwCallback = 0;
    m_mciSet.dwTimeFormat = MCI_FORMAT_SAMPLES;
    if (mciSendCommandA(m_wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, Block(&m_mciSet)) != 0) {
        // The device goes before the box, whose loop hands on notices: none may
        // find a device recorded that nothing will ever close.
        CloseOpened(m_wDeviceID, m_mciGeneric);
        m_btnPlay.SetWindowText(kPlayCaption);
        AfxMessageBox(kTimeFormatErrorText);
        return;
    }

    m_mciPlay.dwCallback = reinterpret_cast<DWORD_PTR>(GetSafeHwnd());
    m_mciPlay.dwFrom = 0;
    m_mciPlay.dwTo = 0;
    if (mciSendCommandA(m_wDeviceID, MCI_PLAY, MCI_NOTIFY, Block(&m_mciPlay)) != 0) {
        // Nothing plays and no notice will come: the queue ends here, as at its end.
        CloseOpened(m_wDeviceID, m_mciGeneric);
        m_stcPlayFile.SetWindowText("");
        m_btnPlay.SetWindowText(kPlayCaption);
        return;
    }

    m_btnPlay.SetWindowText(kStopCaption);
    m_bPlaying = TRUE;
}

void CMainDialog::StopPlayback() {
    if (!m_bPlaying) return;
    m_mciGeneric.dwCallback = 0;
    // A stop or close that fails is not shown; the device is forgotten all the same.
    mciSendCommandA(m_wDeviceID, MCI_STOP, MCI_WAIT, Block(&m_mciGeneric));
    mciSendCommandA(m_wDeviceID, MCI_CLOSE, MCI_WAIT, Block(&m_mciGeneric));
    m_bPlaying = FALSE;
    m_wDeviceID = 0;
}

void CMainDialog::OnCancel() {
    StopPlayback();
    CDialog::OnCancel();
}
