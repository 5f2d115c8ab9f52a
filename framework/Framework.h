// A thin class layer over Win32 in the shape the program is written in: application object,
// command targets with message maps, windows, dialogs with data exchange, and the one
// application message box that tests can intercept. One header per class family; this one
// brings them all.
#pragma once

#include "Dialog.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "MessageMap.h"
#include "WinApp.h"
#include "Wnd.h"
