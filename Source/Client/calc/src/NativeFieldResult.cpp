/*
 * Describes one field as a completion candidate, with a tooltip built from its field and data
 * types and marked when the field counts as external.
 */
#include "calc/NativeFieldResult.h"

#include "calc/NativeCalcCompletionResult.h"

#include "Stratum/DBField.h"

NativeFieldResult::NativeFieldResult(const Vireo::unistring& name, int fieldType, int dataType,
    const Vireo::DBFieldSpec& spec, uint32_t options, bool externalSource)
    : m_name(name), m_fieldType(fieldType), m_dataType(dataType), m_spec(spec), m_options(options),
      m_external(externalSource)
{
    m_tooltip = NativeCalcCompletionResult::FieldTooltip(fieldType, dataType);
    if (IsExternal())
        m_tooltip += u"\n[External]";
}

bool NativeFieldResult::IsExternal() const
{
    // The shadow option overrides the external source flag.
    return m_external && !(m_options & Vireo::DBField::kOptExternalShadow);
}
