#include "CMemoryFillDlg.h"

#include <string>

#include "HexText.h"
#include "MessageBox.h"

namespace {
const char kNonHex[] = "You entered a non-hex value, please enter a hex number again!";
}

BEGIN_MESSAGE_MAP(CMemoryFillDlg, CDialog)
ON_BN_CLICKED(IDC_MF_RANDOM, &CMemoryFillDlg::OnKind)
ON_BN_CLICKED(IDC_MF_SEQUENTIAL, &CMemoryFillDlg::OnKind)
ON_BN_CLICKED(IDC_MF_PATTERN, &CMemoryFillDlg::OnKind)
END_MESSAGE_MAP()

CMemoryFillDlg::CMemoryFillDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CMemoryFillDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : {IDC_MF_SIZE, IDC_MF_INCREMENT, IDC_MF_START}) {
        ::SendDlgItemMessageA(m_hWnd, id, EM_LIMITTEXT, 8, 0);
        SetDlgItemText(id, "0");
    }
    SetDlgItemText(IDC_MF_WORDS, "0");
    CheckDlgButton(IDC_MF_RANDOM, BST_CHECKED);
    m_request.kind = memblock::FILL_RANDOM;
    CenterWindow();
    return TRUE;
}

void CMemoryFillDlg::OnKind() {
    if (IsDlgButtonChecked(IDC_MF_SEQUENTIAL) == BST_CHECKED)
        m_request.kind = memblock::FILL_SEQUENTIAL;
    else if (IsDlgButtonChecked(IDC_MF_PATTERN) == BST_CHECKED)
        m_request.kind = memblock::FILL_PATTERN;
    else
        m_request.kind = memblock::FILL_RANDOM;
}

void CMemoryFillDlg::Refuse(int id) {
    ::SetFocus(::GetDlgItem(m_hWnd, id));
    ::SendDlgItemMessageA(m_hWnd, id, EM_SETSEL, 0, -1);
    AfxMessageBox(kNonHex);
}

bool CMemoryFillDlg::TakeHex(int id, uint32_t& value) {
    uint64_t v = 0;
    if (!keltra::ParseHexDigits(std::string(GetDlgItemText(id)), 8, v)) {
        Refuse(id);
        return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

void CMemoryFillDlg::OnOK() {
    memblock::FillRequest r;
    r.kind = m_request.kind;
    // Checked in this order whatever the kind.
    if (!TakeHex(IDC_MF_START, r.start) || !TakeHex(IDC_MF_INCREMENT, r.increment) ||
        !TakeHex(IDC_MF_SIZE, r.size))
        return;
    if (r.kind == memblock::FILL_PATTERN) {
        std::string bad;
        if (!memblock::SplitPattern(std::string(GetDlgItemText(IDC_MF_WORDS)), r.pattern, bad)) {
            Refuse(IDC_MF_WORDS);
            return;
        }
    }
    m_request = r;
    EndDialog(IDOK);
}
