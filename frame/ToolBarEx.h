// A toolbar that can hold one control in place of a button.
#pragma once

#include "ControlBars.h"

// The control classes InsertControl knows (only the button class is created).
enum class ToolBarControlClass { Button, Other };

class CToolBarEx : public CToolBar {
public:
    ~CToolBarEx() override;
    BOOL LoadToolBar(UINT id, BOOL unused = FALSE);
    // Turns the button of command id into a separator as wide as the rectangle and creates
    // the control there (button class only), with the caption, style | WS_CHILD | WS_VISIBLE
    // and the command id as its control id. Null when nothing was created.
    CWnd* InsertControl(ToolBarControlClass cls, const char* caption, const RECT& rect, UINT id,
                        DWORD style);
    CWnd* m_pControl = nullptr;

    // Buttons, and the control through the same update handler as its command.
    void UpdateCmdUI(CCmdTarget* target) override;
};
