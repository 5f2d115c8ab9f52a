// Font page: the console font's face, style, size and effects, with a sample.
#include "Keltra.h"
#include "Property.h"
#include "PropertyRows.h"
#include "resource.h"

using namespace proprows;

// The ranges reach the style combo only while its id lies between those of the face and size
// combos.
BEGIN_MESSAGE_MAP(CCfgFont, CPropertyPage)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_FONT_FACE, IDC_FONT_SIZE, &CCfgFont::OnFontChangeId)
ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_FONT_FACE, IDC_FONT_SIZE, &CCfgFont::OnFontChangeId)
ON_BN_CLICKED(IDC_FONT_STRIKEOUT, &CCfgFont::OnFontChange)
ON_BN_CLICKED(IDC_FONT_UNDERLINE, &CCfgFont::OnFontChange)
END_MESSAGE_MAP()

namespace {

// Carries the combo through the LPARAM of the font enumeration to AddFace.
struct FaceFill {
    HWND combo;
};

// With DEFAULT_CHARSET a face is reported once for each character set it supports, so a name
// already in the combo is skipped. Returning 0 would stop the enumeration.
int CALLBACK AddFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM param) {
    HWND combo = reinterpret_cast<FaceFill*>(param)->combo;
    if (::SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(lf->lfFaceName)) == CB_ERR)
        ::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(lf->lfFaceName));
    return 1;
}

void FillRows(HWND dlg, int id, const char* const* rows, int count) {
    for (int i = 0; i < count; ++i)
        ::SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, LPARAM(rows[i]));
}

// Selects the row with exactly the text, or puts the text into the edit.
void ShowText(HWND dlg, int id, const char* text) {
    // When the text is not found, row is CB_ERR (-1), and CB_SETCURSEL with -1 clears both the
    // selection and the edit. The text therefore has to be written after that message, not before
    // it.
    const LRESULT row =
        ::SendDlgItemMessageA(dlg, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
    ::SendDlgItemMessageA(dlg, id, CB_SETCURSEL, WPARAM(row), 0);
    if (row == CB_ERR) ::SetDlgItemTextA(dlg, id, text);
}

} // namespace

CCfgFont::CCfgFont() : CPropertyPage(IDD_CFG_FONT) {}

CCfgFont::~CCfgFont() {
    // The page owns m_hFont; the sample control only borrows it.
    if (m_hFont) ::DeleteObject(m_hFont);
}

// Makes lf the page's font. The sample is switched to the new font before the old one is deleted,
// so the control does not hold a deleted handle.
void CCfgFont::SetPageFont(const LOGFONTA& lf) {
    HFONT font = ::CreateFontIndirectA(&lf);
    ::SendDlgItemMessageA(m_hWnd, IDC_FONT_SAMPLE, WM_SETFONT, WPARAM(font), TRUE);
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = font;
}

void CCfgFont::FillFaces(HWND combo) {
    HDC dc = ::GetDC(nullptr);
    LOGFONTA all{};
    // DEFAULT_CHARSET with an empty face name asks for the faces of every character set.
    all.lfCharSet = DEFAULT_CHARSET;
    FaceFill fill{combo};
    ::SendMessageA(fill.combo, WM_SETREDRAW, FALSE, 0);
    ::EnumFontFamiliesExA(dc, &all, &AddFace, LPARAM(&fill), 0);
    ::SendMessageA(fill.combo, WM_SETREDRAW, TRUE, 0);
    ::ReleaseDC(nullptr, dc);
}

BOOL CCfgFont::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The font of an earlier window of this page is dropped, so the page starts again from
    // m_pLogFont or, without one, from the desktop's current font.
    if (m_hFont) {
        ::DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
    HDC dc = ::GetDC(::GetDesktopWindow());
    m_nLogPixelsY = ::GetDeviceCaps(dc, LOGPIXELSY);
    LOGFONTA lf{};
    if (m_pLogFont)
        lf = *m_pLogFont;
    else
        ::GetObjectA(::GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
    ::ReleaseDC(::GetDesktopWindow(), dc);
    // Sets m_hFont, which OnFontChange later uses as the base for its changes.
    SetPageFont(lf);

    ::SendDlgItemMessageA(m_hWnd, IDC_FONT_SIZE, CB_LIMITTEXT, 32, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_FONT_FACE, CB_LIMITTEXT, 31, 0);
    CheckDlgButton(IDC_FONT_STRIKEOUT, lf.lfStrikeOut ? BST_CHECKED : 0);
    CheckDlgButton(IDC_FONT_UNDERLINE, lf.lfUnderline ? BST_CHECKED : 0);
    FillFaces(::GetDlgItem(m_hWnd, IDC_FONT_FACE));
    FillRows(m_hWnd, IDC_FONT_SIZE, kSizeRows, 15);
    FillRows(m_hWnd, IDC_FONT_STYLE, kStyleRows, 4);
    CString size;
    size.Format("%d", PointsOfHeight(lf.lfHeight, m_nLogPixelsY));
    ShowText(m_hWnd, IDC_FONT_FACE, lf.lfFaceName);
    ShowText(m_hWnd, IDC_FONT_SIZE, size);
    ShowText(m_hWnd, IDC_FONT_STYLE, StyleText(lf.lfWeight, lf.lfItalic != 0));
    return TRUE;
}

void CCfgFont::OnFontChangeId(UINT) {
    OnFontChange();
}

// Builds the new font from the present one and overwrites only what the page edits, so fields
// without a control, such as the character set, are carried over.
void CCfgFont::OnFontChange() {
    if (!m_hWnd) return;
    SetModified(TRUE);
    theApp.m_bPropertiesChanged = TRUE;
    // A combo with the focus in its edit shows its selected row's text.
    HWND focus = ::GetFocus();
    // CBN_SELCHANGE arrives before the edit shows the new row, and the values below are read from
    // the edits, so the row's text is copied there first.
    for (int id : {IDC_FONT_FACE, IDC_FONT_STYLE, IDC_FONT_SIZE}) {
        HWND combo = ::GetDlgItem(m_hWnd, id);
        if (!focus || !::IsChild(combo, focus)) continue;
        const LRESULT row = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
        if (row == CB_ERR) continue;
        char text[256] = {};
        // The strict comparison leaves room for the terminating null: at most 255 characters fit.
        if (::SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(row), 0) < LRESULT(sizeof text)) {
            ::SendMessageA(combo, CB_GETLBTEXT, WPARAM(row), LPARAM(text));
            ::SetWindowTextA(combo, text);
        }
    }
    LOGFONTA lf{};
    if (m_hFont) ::GetObjectA(m_hFont, sizeof lf, &lf);
    lf.lfStrikeOut = IsDlgButtonChecked(IDC_FONT_STRIKEOUT) == BST_CHECKED;
    lf.lfUnderline = IsDlgButtonChecked(IDC_FONT_UNDERLINE) == BST_CHECKED;
    CopyFaceName(lf.lfFaceName, GetDlgItemText(IDC_FONT_FACE));
    // atoi gives 0 for text that does not start with a number.
    lf.lfHeight = HeightOfPoints(std::atoi(GetDlgItemText(IDC_FONT_SIZE)), m_nLogPixelsY);
    int weight = 400;
    bool italic = false;
    StyleOfText(GetDlgItemText(IDC_FONT_STYLE), &weight, &italic);
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    SetPageFont(lf);
}

// If the page has no window or no font, the caller's structure stays untouched, so it should hold
// usable values beforehand.
void CCfgFont::GetLogFont(LOGFONTA* out) const {
    if (!m_hWnd || !m_hFont || !out) return;
    ::GetObjectA(m_hFont, sizeof *out, out);
}
