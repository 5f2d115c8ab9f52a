#include "ListExtent.h"

#include <algorithm>

namespace hscroll {

namespace {

int MeasureOne(CExtentList& list, const std::string& text) {
    list.BeginMeasure();
    const int w = list.TextWidth(text);
    list.EndMeasure();
    return w;
}

} // namespace

int WidestLine(CExtentList& list) {
    const int count = list.Count();
    if (count <= 0) return 0;
    int widest = 0;
    list.BeginMeasure();
    for (int i = 0; i < count; ++i) {
        const std::string text = list.Text(i);
        if (!text.empty()) widest = std::max(widest, list.TextWidth(text));
    }
    list.EndMeasure();
    return widest;
}

int AddLine(CExtentList& list, const std::string& text) {
    const int w = MeasureOne(list, text);
    if (w > list.Extent()) list.SetExtent(w);
    return list.RawAdd(text);
}

int DeleteLine(CExtentList& list, unsigned index) {
    const int r = list.RawDelete(index);
    if (r == kListError) return kListError;
    list.SetExtent(WidestLine(list));
    return r;
}

int InsertLine(CExtentList& list, int index, const std::string& text) {
    const int r = list.RawInsert(index, text);
    if (r == kListError) return kListError;
    const int w = MeasureOne(list, text);
    if (w > list.Extent()) list.SetExtent(w);
    return r;
}

void ResetLines(CExtentList& list) {
    list.SetExtent(0);
    list.RawReset();
}

int DirLines(CExtentList& list, unsigned attributes, const std::string& wildcard) {
    const int r = list.RawDir(attributes, wildcard);
    if (r != kListError && r != kListErrorSpace) list.SetExtent(WidestLine(list));
    return r;
}

} // namespace hscroll
