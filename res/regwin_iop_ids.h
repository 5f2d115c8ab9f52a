// Resource ids of the regwin_iop windows.
#pragma once
