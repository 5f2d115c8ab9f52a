#include "WindowRegistry.h"

#include "frame_ids.h"

void CWindowRegistry::Bind(int type, ToolWindowSlot* slot) {
    if (IsWindowType(type)) m_slots[type] = slot;
}

ToolWindowSlot* CWindowRegistry::Slot(int type) const {
    return IsWindowType(type) ? m_slots[type] : nullptr;
}

bool CWindowRegistry::IsOpen(int type) const {
    ToolWindowSlot* s = Slot(type);
    return s && s->m_pWindow;
}

bool CWindowRegistry::AnyOpen() const {
    for (int t = WT_FIRST; t <= WT_LAST; ++t)
        if (IsOpen(t)) return true;
    return false;
}

void CWindowRegistry::AfterOpen(int type, OpenKind kind, bool created) {
    if (!created) return;
    m_commands.DisableCommandItems();
    if (kind != OpenKind::Exclusive) return;
    m_commands.DisableRegisterItems();
    if (type == WT_SELECT_DEVICE) m_commands.m_bSelectDevice = TRUE;
    if (type == WT_DOWNLOAD) m_commands.m_bDownload = TRUE;
}

BOOL CWindowRegistry::Closed(int type, int connectionMode) {
    ToolWindowSlot* s = Slot(type);
    BOOL cleared = FALSE;
    if (s && s->m_pWindow) {
        s->m_pWindow = nullptr;
        cleared = TRUE;
    }
    if (!AnyOpen()) {
        m_commands.SetRegisterItems(connectionMode);
        m_commands.SetCommandItems(connectionMode);
    }
    return cleared;
}
