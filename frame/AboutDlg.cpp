/*
 * Fills in the About box as it opens: the program's own version and date are fixed here, while the
 * SDK's version comes from VekSdkVersion at run time.
 */
#include "AboutDlg.h"

#include "VekApi.h"
#include "resource.h"

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    U8 major = 0, minor = 0, revision = 0;
    VekSdkVersion(&major, &minor, &revision);
    CString text;
    text.Format("Keltra Version %x.%x%x", 3, 1, 0);
    SetDlgItemText(IDC_ABOUT_VERSION, text);
    SetDlgItemText(IDC_ABOUT_DATE, "April 2000");
    text.Format("Using VEK SDK Version %x.%x%x", major, minor, revision);
    SetDlgItemText(IDC_ABOUT_SDK, text);
    SetWindowText("About Keltra");
    return TRUE;
}
