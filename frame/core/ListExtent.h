// The horizontal extent of a list box that always fits its widest line: the string operations
// with the extent kept beside them, over the list as an interface so that the rules run
// without a window.
#pragma once

#include <string>

namespace hscroll {

constexpr int kListError = -1;      // LB_ERR
constexpr int kListErrorSpace = -2; // LB_ERRSPACE

class CExtentList {
public:
    virtual ~CExtentList() = default;
    virtual int Count() const = 0;
    virtual std::string Text(int index) const = 0;
    // Around one measuring pass (the device context with the list's font).
    virtual void BeginMeasure() {}
    virtual void EndMeasure() {}
    // The text's width plus the font's average character width; 0 without a font.
    virtual int TextWidth(const std::string& text) = 0;
    virtual int Extent() const = 0;
    virtual void SetExtent(int cx) = 0;
    // The list box's own operations.
    virtual int RawAdd(const std::string& text) = 0;
    virtual int RawDelete(unsigned index) = 0;
    virtual int RawInsert(int index, const std::string& text) = 0;
    virtual void RawReset() = 0;
    virtual int RawDir(unsigned attributes, const std::string& wildcard) = 0;
};

// The widest non-empty line, 0 for an empty list.
int WidestLine(CExtentList& list);
int AddLine(CExtentList& list, const std::string& text);
int DeleteLine(CExtentList& list, unsigned index);
int InsertLine(CExtentList& list, int index, const std::string& text);
void ResetLines(CExtentList& list);
int DirLines(CExtentList& list, unsigned attributes, const std::string& wildcard);

} // namespace hscroll
