// CMainDialog: the main window, and the program's one state record.
//
// Its members are read and written by the handlers of every room: the
// listing and browsing handlers live in browser/, the play device and the
// queue in playback/, the window's own start-up, painting and menu here.
#pragma once

#include "platform/framework/controls.h"
#include "platform/framework/dialog.h"
#include "platform/media/mci.h"

inline constexpr int kQueueCapacity = 1024;

class CMainDialog : public CDialog {
public:
    explicit CMainDialog(CWnd* pParent = nullptr);
    ~CMainDialog() override;

    const EventTable* GetEventTable() const override { return &kEventTable; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The listing of the current directory.
    void FillFileList();
    // The play device.
    void TogglePlay(const char* name);
    void StopPlayback();
    // The queue: the file that ended gives way to the next.
    void PlayNext();

    CButton m_btnPlay;
    CStatic m_stcPlayFile;
    CStatic m_stcDirectory;
    CListBox m_lstFiles;
    HICON m_hIcon = nullptr;

    WORD m_wDeviceID = 0;
    MCI_GENERIC_PARMS m_mciGeneric{};
    MCI_OPEN_PARMS m_mciOpen{};
    MCI_PLAY_PARMS m_mciPlay{};
    MCI_SET_PARMS m_mciSet{};

    int m_nWaveCount = 0;
    // The queue's storage is reserved here, so that no memory is allocated
    // while it runs; the handlers fill it before any use. The counters start
    // at zero so that CLEAR before the first Play reads a defined value.
    char m_szQueueName[kQueueCapacity][MAX_PATH];
    int m_nQueueItem[kQueueCapacity];
    int m_nQueuePos = 0;
    int m_nQueueCount = 0;
    BOOL m_bPlaying = FALSE;
    int m_nSelScratch[kQueueCapacity];

protected:
    LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnDestroy();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnSelChangeFileList();
    void OnDblClkFileList();
    void OnPlay();
    void OnAll();
    void OnClear();

    // Appends the About entry to the system menu.
    void AddAboutMenuEntry();

    static const EventEntry kEntries[];
    static const EventTable kEventTable;
};
