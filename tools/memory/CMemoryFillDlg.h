// Memory Fill Options: how the Memory Display fills memory (random, sequential or a repeated
// pattern of hex words) and how many bytes. The caller reads the request after IDOK.
#pragma once

#include "Dialog.h"
#include "MemoryBlock.h"
#include "resource.h"

class CMemoryFillDlg : public CDialog {
public:
    enum { IDD = IDD_MEMORY_FILL };
    explicit CMemoryFillDlg(CWnd* parent = nullptr);

    memblock::FillRequest m_request; // valid after IDOK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnKind();
    // The field's text as hex into value; false with the message and the focus on it.
    bool TakeHex(int id, uint32_t& value);
    void Refuse(int id);
    DECLARE_MESSAGE_MAP()
};
