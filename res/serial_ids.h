// Resource ids of the serial windows.
#pragma once
