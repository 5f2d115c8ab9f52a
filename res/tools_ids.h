// Resource ids of the tools windows.
#pragma once

// Console and terminal panes.
#define ID_FILE_CLEAR 33000
// Posted (once until handled) when a pane's screen changed on another thread.
#define WM_CONSOLE_SCREENCHANGED 0x8130
