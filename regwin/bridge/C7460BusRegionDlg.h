// The 7460 bus region descriptor editor (28h-38h): value-only, titled by the kind its window
// passes (0-3 the local spaces, 4 the expansion ROM), centred over that window.
#pragma once

#include "BitFieldDlg.h"
#include "resource.h"

class C7460BusRegionDlg : public CKindEditorDlg {
public:
    enum { IDD = IDD_7460_BUS_REGION };
    explicit C7460BusRegionDlg(CWnd* pParent);
};
