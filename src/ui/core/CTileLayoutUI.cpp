/*
 * Lays children out in a grid, row by row, with each visible non-float child taking one cell. The
 * column count comes from m_columns, or from the scaled item width when one is set. The cell width
 * comes from the client width or from that item width, and row heights come from the item height
 * or from the children's estimates. After placing cells it passes the total content width and
 * height to ProcessScrollBar.
 */
#include "ui/core/CTileLayoutUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIString.h"

namespace dw::ui {

std::wstring CTileLayoutUI::GetClass() const
{
    return L"TileLayoutUI";
}

void* CTileLayoutUI::GetInterface(std::wstring_view name)
{
    if (name == L"TileLayout")
        return this;
    return CContainerUI::GetInterface(name);
}

void CTileLayoutUI::SetColumns(int columns)
{
    // Zero or negative counts are ignored, and a set column count is used only while the item
    // width is zero.
    if (columns <= 0 || m_columns == columns)
        return;
    m_columns = columns;
    NeedUpdate();
}

UISize CTileLayoutUI::GetItemSize() const
{
    return Scale(m_itemSize);
}

void CTileLayoutUI::SetItemSize(UISize size)
{
    // Negative sizes are ignored; the size is kept unscaled and scaled on each read.
    if (size.cx < 0 || size.cy < 0 || m_itemSize == size)
        return;
    m_itemSize = size;
    NeedUpdate();
}

void CTileLayoutUI::SetChildrenPos(const UIRect& client)
{
    const UISize itemSize = GetItemSize();
    const int gap = GetChildPadding();
    int columns = m_columns;
    // An item width sets the columns to as many as fit with gaps between: width 500, item 100, gap
    // 10 gives 510 / 110 = 4 columns, and never fewer than 1.
    if (itemSize.cx > 0)
        columns = std::max(1, (client.GetWidth() + gap) / (itemSize.cx + gap));
    // Without an item width the columns share what the gaps leave: width 320, 3 columns, gap 10
    // gives (320 - 20) / 3 = 100, floored at 0.
    const int cellWidth = itemSize.cx > 0
                              ? itemSize.cx
                              : std::max(0, (client.GetWidth() - gap * (columns - 1)) / columns);
    const UISize scroll = GetScrollPos();

    std::vector<CControlUI*> cells;
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = m_items[static_cast<size_t>(i)];
        // Hidden children take no cell, so later children move up into their place.
        if (!child->IsVisible())
            continue;
        if (child->IsFloat())
            SetFloatPos(i);
        else
            cells.push_back(child);
    }

    int y = client.top - scroll.cy;
    int totalHeight = 0;
    for (size_t rowStart = 0; rowStart < cells.size(); rowStart += static_cast<size_t>(columns)) {
        const size_t rowEnd = std::min(cells.size(), rowStart + static_cast<size_t>(columns));
        // The row is as high as the item size, else as its tallest child's wish (with padding).
        int rowHeight = itemSize.cy;
        if (rowHeight <= 0) {
            for (size_t i = rowStart; i < rowEnd; ++i) {
                const UIRect pad = cells[i]->GetPadding();
                const UISize want = cells[i]->EstimateSize({cellWidth - pad.left - pad.right, 0});
                // Each child counts as its estimate for the cell width minus its side padding,
                // raised to its min height, plus its top and bottom padding.
                rowHeight = std::max(rowHeight, std::max(want.cy, cells[i]->GetMinHeight()) +
                                                    pad.top + pad.bottom);
            }
        }
        int x = client.left - scroll.cx;
        for (size_t i = rowStart; i < rowEnd; ++i) {
            CControlUI* child = cells[i];
            UIRect rc{x, y, x + cellWidth, y + rowHeight};
            rc.Deflate(child->GetPadding());
            // The estimate is asked for the padded cell, and a zero in either direction keeps the
            // full cell extent.
            const UISize want = child->EstimateSize({rc.GetWidth(), rc.GetHeight()});
            // A fixed size smaller than the cell sits at the cell's top left.
            if (want.cx > 0 && want.cx < rc.GetWidth())
                rc.right = rc.left + want.cx;
            if (want.cy > 0 && want.cy < rc.GetHeight())
                rc.bottom = rc.top + want.cy;
            child->SetPos(rc, false);
            x += cellWidth + gap;
        }
        y += rowHeight + gap;
        // No gap is counted after the last row: two rows of 50 with gap 10 give 110.
        totalHeight += rowHeight + (rowEnd < cells.size() ? gap : 0);
    }
    // The width counts every column even when the last row is short or there are no cells.
    const int totalWidth = columns * cellWidth + gap * (columns - 1);
    ProcessScrollBar(client, totalWidth, totalHeight);
}

const CAttributeTable& CTileLayoutUI::Attributes()
{
    static const CAttributeTable table(&CContainerUI::Attributes(),
                                       {
                                           {L"columns",
                                            [](CControlUI& c, std::wstring_view v) {
                                                const auto columns = ParseInt(v);
                                                // Zero, negative or unparsable column counts are
                                                // Malformed.
                                                if (!columns || *columns <= 0)
                                                    return AttributeResult::Malformed;
                                                static_cast<CTileLayoutUI&>(c).SetColumns(*columns);
                                                return AttributeResult::Ok;
                                            }},
                                           {L"itemsize",
                                            [](CControlUI& c, std::wstring_view v) {
                                                const auto size = ParseSize(v);
                                                if (!size || size->cx < 0 || size->cy < 0)
                                                    return AttributeResult::Malformed;
                                                static_cast<CTileLayoutUI&>(c).SetItemSize(*size);
                                                return AttributeResult::Ok;
                                            }},
                                       });
    return table;
}

const CAttributeTable& CTileLayoutUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui
