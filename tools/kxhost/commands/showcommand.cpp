#include "tools/kxhost/commands/showcommand.h"

#include <memory>
#include <vector>

#include "framework/notation/expression.h"
#include "framework/core/fcstring.h"
#include "framework/notation/staff.h"
#include "framework/notation/textexpressiondef.h"
#include "simhost/simhost.h"
#include "tools/kxhost/documentfiles.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

namespace {

constexpr uint32_t kStaffTag = FCStaff::kTag;
constexpr uint32_t kMeasureTag = 0x534F4D53; // 'SOMS'
// The staff lists an expression also shows on are read from the first family.
constexpr int kStaffListMode = 1;

std::vector<uint16_t> itemsOf(uint32_t tag) {
    std::vector<uint16_t> items;
    for (const sim::Key& k : sim::keys(tag))
        if (k.w1 == 0 && k.w0 <= 0x7FFF) items.push_back(k.w0);
    return items;
}

std::string staffName(uint16_t number) {
    FCStaff staff;
    if (!staff.Load(number)) return "(no staff record)";
    std::unique_ptr<FCString> name(staff.CreateTrimmedFullNameString());
    std::unique_ptr<FCString> abbreviated(staff.CreateTrimmedAbbreviatedNameString());
    std::string shown = name->GetLength() == 0 ? "(no name)" : name->GetCString();
    // Most staves have no abbreviated name; a listing of them all would be noise.
    if (abbreviated->GetLength() != 0) shown += std::string(" (") + abbreviated->GetCString() + ")";
    return shown;
}

// What a reader sees of one expression.
std::string expressionText(FCExpression& expression) {
    if (expression.IsShape()) return format("(shape %u)", expression.GetDefinitionNumber());
    std::unique_ptr<FCTextExpressionDef> definition(expression.CreateTextExpressionDef());
    if (definition->DataSizeSave() <= 0)
        return format("(definition %u is missing)", expression.GetDefinitionNumber());
    std::unique_ptr<FCString> text(definition->CreateTextString());
    text->TrimEnigmaTags();
    return text->GetLength() == 0 ? "(no text)" : text->GetCString();
}

} // namespace

void showCommand(const std::string& document, std::ostream& out) {
    openDocument(document);
    const std::vector<uint16_t> staves = itemsOf(kStaffTag);
    out << "document  " << document << "\n";
    out << format("staves    %d\n", static_cast<int>(staves.size()));
    for (uint16_t staff : staves) out << format("  %-4u %s\n", staff, staffName(staff).c_str());

    out << "expressions\n";
    bool any = false;
    for (uint16_t measure : itemsOf(kMeasureTag)) {
        for (uint16_t staff : staves) {
            FCCell cell(measure, staff);
            FCExpressions expressions;
            expressions.LoadAllInCell(&cell, kStaffListMode);
            for (int32_t i = 0; i < expressions.GetCount(); ++i) {
                auto* expression = static_cast<FCExpression*>(expressions.GetItemAt(i));
                std::string line = format(
                    "  m %-4u staff %-3u %s", measure, staff, expressionText(*expression).c_str());
                if (expression->GetAttachedStaff() != staff)
                    line += format("   (from staff %d)", expression->GetAttachedStaff());
                out << line << "\n";
                any = true;
            }
        }
    }
    if (!any) out << "  none\n";
}

} // namespace kxhost
