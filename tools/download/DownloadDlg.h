// Download to IOP: picks a program image, converts and prepares it for the connection and the
// target, and sends it into the board's RAM or FLASH; reads the FLASH back into a file. The
// transfer runs on the UI thread and pumps messages; closing the window or the frame meanwhile
// only cancels it (the frame closes when it has ended).
#pragma once

#include "ComboBox.h"
#include "DownloadPrepare.h"
#include "Framework.h"
#include "HScrollListBox.h"
#include "IopDownload.h"
#include "PendingEdits.h"
#include "resource.h"

class CMainFrame;

class CDownloadDlg : public CDialog, public iopproto::CDownloadWindow, public CPendingEdits {
public:
    enum { IDD = IDD_DOWNLOAD };
    explicit CDownloadDlg(CMainFrame* pFrame);
    BOOL Create();

    void AddMessage(const char* text) override;
    void SetStatus(const char* text, BOOL log) override;
    void PumpMessages() override;
    // The text goes first in the combo (an equal entry removed, else the ninth).
    void AddRecentString(CComboBox& combo, iopproto::CRecentFiles& entries, const char* text);
    // The frame is closing: during a transfer it is cancelled and the frame closes after it.
    BOOL ResolvePendingEdits() override;
    bool IsTransferring() const { return m_bBusy; }
    // During a transfer: cancels it, and the window closes when it has ended.
    BOOL DestroyWindow() override;

    CMainFrame* m_pFrame;
    CComboBox m_cbFile, m_cbAddress, m_cbEntry;
    CHScrollListBox m_lbMessages;
    iopproto::CRecentFiles m_files, m_addresses;
    int m_nVisibleLines = 0;
    int m_nTarget = iopproto::DOWNLOAD_NONE;
    // The image-type radio chosen last on each side (0: none).
    UINT m_nRamTypeId = 0, m_nFlashTypeId = 0;
    BOOL m_bResetIop = TRUE;
    DWORD m_dwStartTick = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnRam();
    void OnFlash();
    void OnImageType();
    void OnFileSelected();
    void OnBrowse();
    void OnDownload();
    void OnReadBinary();
    void OnClose();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    UINT CheckedTypeId() const;
    int ImageType() const;
    void CheckType(UINT id);
    void Enable(int id, BOOL on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); }
    void SetBusy(bool busy);
    BOOL RunDownload(CString& file);
    BOOL ReadFlashTo(BYTE* buffer, DWORD offset);
    iopproto::DownloadContext MakeContext(class CDownloadLinks& links);
    void EndOfTransfer();

    bool m_bBusy = false;
    bool m_bCloseFrameAfter = false;
    bool m_bDestroyAfter = false;
    bool m_bDeleteAfter = false; // destroyed by the system while a transfer ran
};
