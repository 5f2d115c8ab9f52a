// The one application message box. The real program shows a real box; a test installs a hook
// that records the text and the buttons and answers for the user.
#pragma once

#include <functional>

#include "CString.h"
#include "MessageMap.h"

int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT idString, UINT type = MB_OK, UINT helpId = 0);

namespace kfw {
struct MessageBoxCall {
    CString text;
    UINT type;
};
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
// Installs a hook (or removes it with an empty function); returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
} // namespace kfw
