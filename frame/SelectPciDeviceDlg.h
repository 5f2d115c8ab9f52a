// Select a PCI Device: a modeless list of the found devices; choosing one opens it.
#pragma once

#include "Framework.h"
#include "ListCtrlEx.h"
#include "resource.h"

class CMainFrame;

class CSelectPciDeviceDlg : public CDialog {
public:
    enum { IDD = IDD_SELECT_DEVICE };
    explicit CSelectPciDeviceDlg(CMainFrame* pFrame);

    BOOL Create();

    UINT m_nIDD = IDD;
    CMainFrame* m_pFrame;
    BYTE m_nSelected;      // the row marked as chosen
    CString m_strFileName; // the current properties file, without its path
    CListCtrlEx m_List;
    CImageList m_Images; // 0: another row, 1: the chosen row
    int m_bChip7420 = FALSE;
    int m_bChip7440 = FALSE;
    int m_bChipIop730 = FALSE;
    int m_bChip7460 = FALSE;
    BOOL m_bClosing = FALSE; // a double-click chose: the window goes once the list is done

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeydownList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnChipRadio();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override { delete this; }

private:
    void FillList();
    void MarkRow(int row);
    void ShowChipType();
    // Makes the marked device current and opens it (PCI mode only).
    void OpenMarked();
    void Close(int reason);
    bool HasRows() const { return m_List.m_hWnd && m_List.GetItemCount() > 0; }

    DECLARE_MESSAGE_MAP()
};
