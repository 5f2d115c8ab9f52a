// Resource ids of the regwin_bridge windows.
#pragma once
