/*
 * Binds a string to its own copy of a style and owns the platform layout made for the pair.
 */
#pragma once

#include "text/XGraphicsTextStyle.h"

#include <memory>
#include <string>

class XCoreTextLayout;

// A measured string in a style; refers to the caller's characters unless cloned.
class XGraphicsTextLayout : public IGraphicsTextLayout {
public:
    XGraphicsTextLayout(const char16_t* chars, uint32_t length, const XGraphicsTextStyle& style, bool vertical);
    // Written out because m_platform, a unique_ptr, cannot be copied by default.
    XGraphicsTextLayout(const XGraphicsTextLayout& o);
    // Defined out of line because XCoreTextLayout is incomplete here and unique_ptr cannot delete
    // an incomplete type.
    ~XGraphicsTextLayout() override;

    std::unique_ptr<IGraphicsTextLayout> Clone() const override { return std::make_unique<XGraphicsTextLayout>(*this); }
    void SetTextPointer(const char16_t* chars) override;
    float MeasureText(uint32_t count) override;

    const char16_t* GetTextPointer() const { return m_chars; }
    uint32_t GetLength() const { return m_length; }
    const XGraphicsTextStyle& GetStyle() const { return m_style; }
    XCoreTextLayout& GetPlatformTextLayout();

private:
    // When borrowed, the buffer must outlive the layout or be replaced through SetTextPointer.
    const char16_t* m_chars;
    uint32_t m_length;
    XGraphicsTextStyle m_style;
    bool m_vertical;
    std::unique_ptr<XCoreTextLayout> m_platform;
    std::u16string m_owned;
    bool m_ownsText = false;
};
