#include "layoutmode/CConditionalFormattingDlog.h"

#include "framework/CMacRuntimeClass.h"

Vireo::TNStyle::Color CConditionalFormattingDlog::ColorForColorStruct(const ColorStruct& color)
{
    return Vireo::TNStyle::Color { color.red, color.green, color.blue, color.alpha, false };
}

namespace {

// The assistant's pages have no code here; only their class records are
// registered, for code that looks them up by name.
constinit CMacRuntimeClass sLayoutPageClass { "CTNLayoutPage", 0, 0xFFFF, nullptr, nullptr, nullptr };
constinit CMacRuntimeClass sLayoutContentPageClass { "CLayoutContentPage", 304, 0xFFFF, nullptr, &sLayoutPageClass,
    nullptr };
constinit CMacRuntimeClass sLabelSetupPageClass { "CLabelSetupPage", 0, 0xFFFF, nullptr, &sLayoutPageClass, nullptr };
constinit CMacRuntimeClass sLabelContentPageClass { "CLabelContentPage", 0, 0xFFFF, nullptr, &sLayoutContentPageClass,
    nullptr };
MAC_CLASSINIT sLayoutPageInit(&sLayoutPageClass);
MAC_CLASSINIT sLayoutContentPageInit(&sLayoutContentPageClass);
MAC_CLASSINIT sLabelSetupPageInit(&sLabelSetupPageClass);
MAC_CLASSINIT sLabelContentPageInit(&sLabelContentPageClass);

}
