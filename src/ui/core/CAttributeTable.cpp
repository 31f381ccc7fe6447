/*
 * Builds a class's attribute table from its own rows followed by the shared rows, and resolves a
 * name by searching this table and then each base table in turn, returning the first row whose
 * name matches without regard to case.
 */
#include "ui/core/CAttributeTable.h"

#include "platform/TextCase.h"
#include "ui/core/UIString.h"

namespace dw::ui {

CAttributeTable::CAttributeTable(const CAttributeTable* base,
                                 std::initializer_list<AttributeRow> rows,
                                 const std::vector<AttributeRow>& shared)
    : m_base(base),
      m_rows(rows)
{
    // Shared rows go after the class's own rows, so Find meets an own row first when both use the
    // same name.
    m_rows.insert(m_rows.end(), shared.begin(), shared.end());
}

const AttributeRow* CAttributeTable::Find(std::wstring_view name) const
{
    for (const CAttributeTable* table = this; table != nullptr; table = table->m_base) {
        for (const AttributeRow& row : table->m_rows)
            if (EqualsIgnoringCase(row.name, name))
                return &row;
    }
    return nullptr;
}

AttributeResult CAttributeTable::Apply(CControlUI& control, std::wstring_view name,
                                       std::wstring_view value) const
{
    const AttributeRow* row = Find(name);
    return row != nullptr ? row->set(control, value) : AttributeResult::Unknown;
}

}  // namespace dw::ui
