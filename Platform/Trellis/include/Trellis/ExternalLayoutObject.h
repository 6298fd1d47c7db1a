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
    // The component's option bits, one word for the flags a new object
    // starts with (1, 4 and 8) and a web viewer's options: 0x02 shows
    // content in find mode, 0x04 a progress bar, 0x08 a status message and
    // the lock of secure pages.
    uint32_t GetOptions() const { return m_options; }
    void SetOptions(uint32_t options) { m_options = options; }
    uint32_t GetExternalFlags() const { return m_options; }
    bool HasExternalFlag(uint32_t flag) const { return (m_options & flag) != 0; }
    void SetExternalFlag(uint32_t flag, bool on) { m_options = on ? m_options | flag : m_options & ~flag; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<ExternalLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    std::string m_component = "webviewer";
    unistring m_url;
    uint32_t m_options = 0;
};

}
