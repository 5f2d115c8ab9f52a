// Control bars of a frame: toolbar (from a toolbar resource and its bitmap), status bar with
// panes, and a static splitter of panes with a draggable bar.
#pragma once

#include "Framework.h"

// Toolbar button styles as the toolbar resource code knows them.
#define TBBS_BUTTON    0x00
#define TBBS_SEPARATOR 0x01

// Control-bar styles (only those the frame uses have an effect).
#define CBRS_TOP          0x0001
#define CBRS_TOOLTIPS     0x0010
#define CBRS_FLYBY        0x0020
#define CBRS_SIZE_DYNAMIC 0x0040

class CToolBar : public CWnd {
public:
    ~CToolBar() override;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = 0xE800);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  UINT id = 0xE800) {
        (void)ctrlStyle;
        return Create(parent, style, id);
    }
    // Loads the buttons of toolbar resource id (type 241) and its bitmap id; replaces the
    // buttons shown so far.
    virtual BOOL LoadToolBar(UINT id);
    int GetCount() const;
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, RECT* rect) const;
    // Turns a button into a separator of the given width (style TBBS_SEPARATOR) or back.
    void SetButtonInfo(int index, UINT id, UINT style, int widthOrImage);
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    void EnableDocking(DWORD) {}
    // The width and height the bar needs for its buttons.
    SIZE CalcSize() const;
    UINT GetResourceId() const { return m_nResourceId; }
    // Enables and checks each button through the target's update handlers.
    virtual void UpdateCmdUI(CCmdTarget* target);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    DWORD m_dwStyle = 0;
    UINT m_nResourceId = 0;
    HIMAGELIST m_hImages = nullptr;
    HIMAGELIST m_hDisabledImages = nullptr; // greyed copies of the glyphs
};

class CStatusBar : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE801);
    // count panes; ids may be null (the panes have no command ids).
    BOOL SetIndicators(const UINT* ids, int count);
    // SBPS_NOBORDERS / SBPS_STRETCH, width in pixels.
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    int GetPaneCount() const { return int(m_panes.size()); }
    // The average character width of the font the bar draws its text in.
    int GetAverageCharWidth() const;
    // The panes' right edges in client pixels (the stretching pane ends at the bar's edge).
    void Layout();

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        CString text;
    };
    std::vector<Pane> m_panes;
};

#define SBPS_NORMAL    0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_STRETCH   0x0800

class CView;
class CDocument;

// A splitter of fixed rows and columns (one column is what the program uses); the bars
// between rows can be dragged.
class CSplitterWnd : public CWnd {
public:
    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = 0xE900);
    // Creates the pane's view window with its object, as a child of the splitter.
    BOOL CreateView(int row, int col, CView* view, SIZE initialSize, CDocument* doc);
    CWnd* GetPane(int row, int col) const;
    int GetRowCount() const { return m_rows; }
    void RecalcLayout();
    void SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    static constexpr int kBarSize = 6;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int HitBar(int y) const;
    int m_rows = 0, m_cols = 0;
    std::vector<CWnd*> m_panes;
    std::vector<int> m_heights;
    int m_dragBar = -1;
    int m_dragOffset = 0;
};
