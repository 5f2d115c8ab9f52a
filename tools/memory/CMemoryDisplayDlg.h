// The Memory Display window: shows, writes back and fills 256-byte blocks of the board's
// memory, over PCI in the spaces the library mapped (S0-S3, the DMA buffer), over the serial
// link at local addresses. Modeless, at most one; it frees itself when its window goes.
#pragma once

#include <string>
#include <vector>

#include "Dialog.h"
#include "MemoryBlock.h"
#include "MemoryItemAccess.h"
#include "resource.h"

class CMainFrame;

// The dump area: paints the window's dump lines in Courier; typing changes nothing.
class CMemoryDumpEdit : public CWnd {
public:
    explicit CMemoryDumpEdit(const std::vector<std::string>& lines) : m_lines(lines) {}
    ~CMemoryDumpEdit() override;
    HFONT Font();

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    const std::vector<std::string>& m_lines;
    HFONT m_hFont = nullptr;
};

class CMemoryDisplayDlg : public CDialog {
public:
    enum { IDD = IDD_MEMORY_DISPLAY };
    explicit CMemoryDisplayDlg(CMainFrame* frame);

    BOOL Create();

    // The shown dump (17 lines after a good display) and the block read last.
    const std::vector<std::string>& DumpLines() const { return m_dump; }
    const memblock::DumpResult& Block() const { return m_block; }
    uint32_t BlockAddress() const { return m_dwBlockAddress; }
    int Width() const;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override { OnReadBlock(); }
    void PostNcDestroy() override { delete this; }

    void OnSpace();
    void OnReadBlock();
    void OnNextBlock();
    void OnWriteBlock();
    void OnFill();

    void SetUpSpaces();
    // The checked space (0-4), or -1.
    int CheckedSpace() const;
    // The offset field as hex; false with the message and the focus on the field.
    bool TakeOffset(uint32_t& offset);
    // The address of a write or fill of length bytes at the field's offset, checked against
    // the space's window or the serial limit; false after the message.
    bool SpanAddress(uint64_t length, uint32_t& address);
    void Display(uint32_t address, int width);
    uint32_t SerialLimit() const;

    CMainFrame* m_pFrame;
    keltra::console::ConsoleVariables* m_pVariables = nullptr;
    std::vector<std::string> m_dump;
    CMemoryDumpEdit m_dumpEdit{m_dump};
    memblock::DumpResult m_block;
    memblock::MemorySpace m_spaces[memblock::kSpaceCount]{};
    uint32_t m_dwOffset = 0;
    uint32_t m_dwBlockAddress = 0;
    BOOL m_bBlockRead = FALSE;
    DECLARE_MESSAGE_MAP()
};
