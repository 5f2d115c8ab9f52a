// A list box whose horizontal scroll range always fits its widest line.
#pragma once

#include "ListBox.h"
#include "ListExtent.h"

// The overrides run each change of content through a Lines object, so that the scroll extent can
// follow the text.
class CHScrollListBox : public CListBox {
public:
    int AddString(const char* text) override;
    int DeleteString(UINT index) override;
    int InsertString(int index, const char* text) override;
    void ResetContent() override;
    int Dir(UINT attributes, const char* wildcard) override;

private:
    // The list box as the extent rules see it.
    class Lines : public hscroll::CExtentList {
    public:
        // Holds only a reference, so it must not outlive the box; the overrides create one per
        // call.
        explicit Lines(CHScrollListBox& box) : m_box(box) {}
        int Count() const override { return m_box.GetCount(); }
        std::string Text(int index) const override { return m_box.GetText(index).GetString(); }
        void BeginMeasure() override;
        void EndMeasure() override;
        int TextWidth(const std::string& text) override;
        int Extent() const override { return m_box.GetHorizontalExtent(); }
        void SetExtent(int cx) override { m_box.SetHorizontalExtent(cx); }
        // The Raw calls name CListBox explicitly. A plain virtual call would land in the override
        // above, which would build another Lines and recurse without end.
        int RawAdd(const std::string& text) override {
            return m_box.CListBox::AddString(text.c_str());
        }
        int RawDelete(unsigned index) override { return m_box.CListBox::DeleteString(index); }
        int RawInsert(int index, const std::string& text) override {
            return m_box.CListBox::InsertString(index, text.c_str());
        }
        void RawReset() override { m_box.CListBox::ResetContent(); }
        int RawDir(unsigned attributes, const std::string& wildcard) override {
            return m_box.CListBox::Dir(attributes, wildcard.c_str());
        }

    private:
        CHScrollListBox& m_box;
        // Set only between BeginMeasure and EndMeasure, and null there too if the box has no font.
        HDC m_dc = nullptr;
        HGDIOBJ m_oldFont = nullptr;
        // Average character width of the selected font, added to each measured width.
        int m_aveChar = 0;
    };
};
