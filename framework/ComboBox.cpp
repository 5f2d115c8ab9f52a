#include "ComboBox.h"

#include <vector>

CString CComboBox::GetLBText(int index) const {
    const int len = int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index)));
    if (len < 0) return CString();
    std::vector<char> text(size_t(len) + 1, '\0');
    SendMessage(CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
    return CString(text.data());
}
