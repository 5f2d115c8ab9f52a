// The value-only bit-field editors the 7420 and 7440 EEPROM editors open from their "->"
// buttons.
#pragma once

#include "EepromEditor.h"
#include "Framework.h"

// Runs the editor modally over parent with the value; after IDOK *result holds the composed
// value.
INT_PTR RunEepromSubEditor(eeprom::SubEditor editor, CWnd* parent, DWORD value, DWORD* result);
