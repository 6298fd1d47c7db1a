/*
 * Builds the definition of a summary field from a source field, a summary type and its options,
 * then creates it in the table under a name the schema accepts. The source field supplies the data
 * type and the start of the name. Errors from the lookups and from the creation go back to the
 * caller.
 */
#include "schema/CreateSummaryField.h"

#include "framework/XResString.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"

#include <string>
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kFunctionNames = 1116;
constexpr size_t kNameLimit = 97;
constexpr int kUniqueTries = 100;

Vireo::unistring Truncated(Vireo::unistring text, size_t limit)
{
    if (text.size() > limit)
        text.str().resize(limit);
    return text;
}

}

Vireo::Error CreateSummaryField(Vireo::DBSchema& schema, uint64_t table, uint64_t sourceField, uint8_t type,
    uint8_t options, const Vireo::unistring& comment, uint64_t& field)
{
    const int function = Vireo::DBSummaryDef::GetSubTotalFunctionFromSummaryInfo(type, options);
    Vireo::DBFieldDefinition source;
    if (Vireo::Error e = schema.GetFieldDefinition(table, sourceField, source))
        return e;
    Vireo::unistring sourceName;
    if (Vireo::Error e = schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(sourceField), sourceName))
        return e;
    // A negative function number would give a wrong string id further down, so it stops here. The
    // source lookups come first, which means their errors win over kUnsupported.
    if (function < 0 || !Vireo::DBSummaryDef { type, options }.IsKnown())
        return Vireo::Error(Vireo::DBErr::kUnsupported);

    Vireo::DBFieldDefinition def;
    def.kind = Vireo::DBFieldDefinition::kSummary;
    def.dataType = Vireo::DBSummaryDef::ResultType(type, source.dataType);
    def.summaryOp = Vireo::DBSummaryDef { type, options }.ToWord();
    def.summaryField = sourceField;
    def.comment = comment;
    const Vireo::unistring name
        = Truncated(sourceName + u" " + XGetResString(329, int16_t(kFunctionNames + function)), kNameLimit);
    Vireo::Error error = schema.CreateField(table, name, def, field);
    // Only kNotUnique leads to another try. With n running from 2 to 99, up to 98 numbered names
    // follow the plain one, and after that kNotUnique is returned.
    for (int n = 2; error.Code() == Vireo::DBErr::kNotUnique && n < kUniqueTries; ++n) {
        const Vireo::unistring number = Vireo::unistring::FromUTF8(" " + std::to_string(n));
        // The base is cut to make room for the suffix: " 2" leaves 95 characters and " 10" leaves
        // 94, so the whole stays within 97.
        error = schema.CreateField(table, Truncated(name, kNameLimit - number.size()) + number, def, field);
    }
    return error;
}
