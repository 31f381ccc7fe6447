#pragma once

// The attributes one control class accepts from a layout, registered once per class as rows of
// name → setter. A class's table chains to its base class's table, so a name is looked up in the
// class's own rows first and then up the chain: a class's own row wins over a base row of the
// same name (a check box's "group" is not an option's). Names compare without regard to case; a
// name no table of the chain knows is reported as unknown, not fatal.
//
// A class declares its table as a function-local static, built the first time it is asked for:
//
//   const CAttributeTable& CLabelUI::Attributes()
//   {
//       static const CAttributeTable table(&CControlUI::Attributes(), {
//           {L"autocalcwidth", attr::Bool<&CLabelUI::SetAutoCalcWidth>},
//       });
//       return table;
//   }

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace dw::ui {

class CControlUI;

// What setting one attribute made of its text.
enum class AttributeResult { Ok, Unknown, Malformed };

// Applies the text of one attribute to a control of the class that registered the row. Most are
// plain functions; rows a helper makes for several classes carry what reaches into each class.
using AttributeSetter =
    std::function<AttributeResult(CControlUI& control, std::wstring_view value)>;

struct AttributeRow {
    std::wstring_view name;  // lower case, as the table looks it up
    AttributeSetter set;
};

class CAttributeTable {
public:
    // shared: rows that a helper makes for several classes (the item look of lists and combos),
    // after the class's own rows.
    CAttributeTable(const CAttributeTable* base, std::initializer_list<AttributeRow> rows,
                    const std::vector<AttributeRow>& shared = {});

    // The row of a name in this table or up its chain; null when no table knows the name.
    const AttributeRow* Find(std::wstring_view name) const;
    // Sets one attribute on a control of this table's class; Unknown when no row has the name.
    AttributeResult Apply(CControlUI& control, std::wstring_view name,
                          std::wstring_view value) const;

    // The class's own rows, without those of its base classes.
    std::span<const AttributeRow> OwnRows() const { return m_rows; }
    const CAttributeTable* Base() const { return m_base; }

private:
    const CAttributeTable* m_base;
    std::vector<AttributeRow> m_rows;
};

}  // namespace dw::ui
