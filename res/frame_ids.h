// Resource ids of the frame windows.
#pragma once
