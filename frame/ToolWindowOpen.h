// The usual opener of a tool window: bring the open one forward, or construct it with the
// frame, store it and call its Create (which reports a failure itself and frees the object).
#pragma once

#include "MainFrm.h"

template <class T> BOOL OpenToolWindow(CMainFrame* frame, CToolWindowPtr<T>& slot) {
    if (slot) {
        frame->ActivateToolWindow(slot.Window());
        return TRUE;
    }
    T* window = new T(frame);
    slot = window;
    if (window->Create()) return TRUE;
    // A window that failed has called WindowClosed and freed itself; never keep its pointer.
    if (slot.m_pWindow == static_cast<CWnd*>(window)) slot = nullptr;
    return FALSE;
}
