// CDialog: a window built from a dialog template and run modally.
//
// DoModal builds the window (its owner, when it has one, disabled meanwhile),
// runs OnInitDialog, shows it and runs the modal loop until EndDialog, then
// destroys the window and returns the result EndDialog was given; -1 when the
// window could not be built. The modal loop dispatches posted messages to
// every window of the program.
#pragma once

#include "platform/framework/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual int DoModal();
    // The first half of DoModal: build, initialise and show the window,
    // without running the loop. DoModal's caller normally never needs it;
    // tests drive a dialog this way. Returns FALSE when it cannot be built.
    BOOL CreateModalWindow();
    // The second half: run the loop until EndDialog, then tear down.
    int RunModalWindow();
    void EndDialog(int result);
    // True once EndDialog has been called for the current run.
    bool HasEnded() const { return ended_; }
    int Result() const { return result_; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* exchange);
    BOOL UpdateData(BOOL save_and_validate = TRUE);

    UINT m_nIDHelpTemplate;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

protected:
    LRESULT OnCommandHelp(WPARAM wparam, LPARAM lparam);
    bool OnCmdMsg(UINT id, UINT code) override;

    const EventTable* GetEventTable() const override { return &kEventTable; }
    static const EventEntry kEntries[];
    static const EventTable kEventTable;

private:
    LRESULT OnInitDialogMessage(WPARAM wparam, LPARAM lparam);
    void OnOKCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }
    void TearDown();

    HWND owner_ = nullptr;
    bool ended_ = false;
    int result_ = -1;
};
