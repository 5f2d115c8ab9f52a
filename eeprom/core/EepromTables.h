// The field tables of the serial EEPROM editors.
#pragma once

#include "EepromEditor.h"

namespace eeprom {

extern const EepromEditorDesc k7460Eeprom;
extern const EepromEditorDesc kIop730Eeprom;
extern const EepromEditorDesc k7420Eeprom;
extern const EepromEditorDesc k7440Eeprom;

} // namespace eeprom
