#include "CAddrSpaceDlg.h"

#include "AddrSpaceTables.h"

CAddrSpaceDlg::CAddrSpaceDlg(CWnd* pParent)
    : CKindEditorDlg(IDD, regwin::kAddrSpace, true, pParent) {}
