#include "HotLinkRows.h"

int HotLinkRow(int controlId, int firstId) {
    const int row = controlId - firstId;
    return (row >= 0 && row < kHotLinkCount) ? row : -1;
}

CString BrowseFolderOf(const CString& text) {
    const int cut = text.ReverseFind('\\');
    return cut >= 0 ? text.Left(cut) : CString();
}
