/*
 * Answers the IFieldResult queries from values the object holds itself, so most getters just hand
 * out a member.
 */
#pragma once

#include "calc/IFieldResult.h"

#include <cstdint>

class NativeFieldResult : public IFieldResult {
public:
    NativeFieldResult(const Vireo::unistring& name, int fieldType, int dataType, const Vireo::DBFieldSpec& spec,
        uint32_t options, bool externalSource);

    Vireo::unistring GetName() const override { return m_name; }
    int GetFieldType() const override { return m_fieldType; }
    int GetDataType() const override { return m_dataType; }
    Vireo::unistring GetTooltip() const override { return m_tooltip; }
    /* The pointer leads into this object: it is valid only while the result lives, and a caller
       that needs the spec longer must copy it. */
    const Vireo::DBFieldSpec* GetFieldSpec() const override { return &m_spec; }
    bool IsExternal() const override;

private:
    Vireo::unistring m_name;
    Vireo::unistring m_tooltip;
    int m_fieldType;
    int m_dataType;
    Vireo::DBFieldSpec m_spec;
    uint32_t m_options;
    bool m_external;
};
