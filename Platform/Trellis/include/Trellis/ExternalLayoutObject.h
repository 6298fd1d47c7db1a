#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// An object drawn by an outside component: the web viewer and others.
class ExternalLayoutObject : public LayoutObject {
public:
    ExternalLayoutObject() : LayoutObject(kExternal) {}
    // The component that draws it ("webviewer").
    const std::string& GetComponent() const { return m_component; }
    void SetComponent(std::string c) { m_component = std::move(c); }
    // The address as a calculation.
    const unistring& GetURLFormula() const { return m_url; }
    void SetURLFormula(unistring u) { m_url = std::move(u); }
    bool IsWebViewer() const { return m_component == "webviewer"; }
    // Option bits kept for the component; a new object starts with 1, 4 and 8.
    uint32_t GetExternalFlags() const { return m_externalFlags; }
    bool HasExternalFlag(uint32_t flag) const { return (m_externalFlags & flag) != 0; }
    void SetExternalFlag(uint32_t flag, bool on) { m_externalFlags = on ? m_externalFlags | flag : m_externalFlags & ~flag; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<ExternalLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    std::string m_component = "webviewer";
    unistring m_url;
    uint32_t m_externalFlags = 0;
};

}
