// Host FLASH programming and reading over PCI, as the Download window calls them. The code
// that maps the FLASH window and drives the chip registers itself here; until it does, the
// window reports that the host access is not available.
#pragma once

#include "IopProtocol.h"

class CHostFlash {
public:
    virtual ~CHostFlash() = default;
    // The image at the FLASH offset; resetIop: hold the IOP in reset meanwhile, release after.
    virtual BOOL Program(iopproto::CDownloadWindow& window, const BYTE* data, DWORD size,
                         DWORD offset, BOOL resetIop) = 0;
    // size bytes from the FLASH offset.
    virtual BOOL Read(iopproto::CDownloadWindow& window, BYTE* buffer, DWORD size,
                      DWORD offset) = 0;
};

// The registered implementation (null when none); returns the previous one.
CHostFlash* SetHostFlash(CHostFlash* flash);
CHostFlash* GetHostFlash();

constexpr char kNoHostFlash[] = "ERROR: Host FLASH access is not available in this program";
