/*
 * Splits a 24-bit register value into check box states, a carried bit 15 and a boundary byte
 * edited as hex text, then composes it again. Decode has to come before Show, which only copies
 * the decoded members to the controls. Click then keeps the members in step with the boxes, and Ok
 * builds the result from those members without reading the boxes again. A refused boundary leaves
 * m_dwValue as it was.
 */
#include "EndianMisc.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "eeprom_ids.h"

namespace eeprom {

// Bits 11 and 15 have no row: Ok leaves 11 zero and takes 15 from m_bBit15.
const EndianMiscCheck kEndianMiscChecks[kEndianMiscCheckCount] = {
    {IDC_EEM_CFG_BIG, 0},    {IDC_EEM_DM_BIG, 1},        {IDC_EEM_DS0_BIG, 2},
    {IDC_EEM_ROM_BIG, 3},    {IDC_EEM_BYTE_LANE, 4},     {IDC_EEM_DS1_BIG, 5},
    {IDC_EEM_DMA1_BIG, 6},   {IDC_EEM_DMA0_BIG, 7},      {IDC_EEM_IO_CFG, 8},
    {IDC_EEM_SHIFT_BAR1, 9}, {IDC_EEM_INIT_DONE, 10},    {IDC_EEM_DELAYED_READ, 12},
    {IDC_EEM_TEA_MASK, 13},  {IDC_EEM_RETRY_ENABLE, 14},
};

std::string BoundaryText(uint32_t value) {
    char text[8];
    // 0x001A0000 gives "1a" and a zero byte gives "0", so ParseBoundary accepts whatever this
    // writes.
    std::snprintf(text, sizeof text, "%x", unsigned((value >> 16) & 0xFF));
    return text;
}

bool ParseBoundary(const char* text, uint8_t* boundary) {
    const size_t n = text ? std::strlen(text) : 0;
    if (n < 1 || n > 2) return false;
    unsigned v = 0;
    for (size_t i = 0; i < n; ++i) {
        // The ctype functions need a non-negative value, which a plain char above 7Fh may not be.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c)) return false;
        // "4F" gives 4, then 4 * 16 + 15 = 79.
        v = v * 16 + unsigned(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    *boundary = uint8_t(v);
    return true;
}

void EndianMiscEditor::Decode(DWORD value) {
    m_dwValue = value & 0x00FFFFFF;
    for (int i = 0; i < kEndianMiscCheckCount; ++i)
        m_bChecks[i] = (m_dwValue >> kEndianMiscChecks[i].bit) & 1;
    m_bBit15 = (m_dwValue >> 15) & 1;
    m_strBoundary = BoundaryText(m_dwValue);
}

void EndianMiscEditor::Show(regwin::DialogPort& port) const {
    for (int i = 0; i < kEndianMiscCheckCount; ++i)
        port.SetCheck(kEndianMiscChecks[i].id, m_bChecks[i]);
    port.LimitText(IDC_EEM_BOUNDARY, 2);
    port.SetText(IDC_EEM_BOUNDARY, m_strBoundary.c_str());
}

void EndianMiscEditor::Click(regwin::DialogPort& port, UINT id) {
    for (int i = 0; i < kEndianMiscCheckCount; ++i)
        if (kEndianMiscChecks[i].id == id) m_bChecks[i] = port.GetCheck(id);
}

bool EndianMiscEditor::Ok(regwin::DialogPort& port) {
    m_strBoundary = port.GetText(IDC_EEM_BOUNDARY).GetString();
    uint8_t boundary = 0;
    if (!ParseBoundary(m_strBoundary.c_str(), &boundary)) {
        port.Message(kBoundaryMessage, regwin::kMbOk);
        port.Focus(IDC_EEM_BOUNDARY, true);
        return false;
    }
    DWORD v = DWORD(boundary) << 16;
    for (int i = 0; i < kEndianMiscCheckCount; ++i)
        if (m_bChecks[i]) v |= 1u << kEndianMiscChecks[i].bit;
    if (m_bBit15) v |= 1u << 15;
    m_dwValue = v;
    return true;
}

} // namespace eeprom
