// Resource ids of the eeprom windows.
#pragma once
