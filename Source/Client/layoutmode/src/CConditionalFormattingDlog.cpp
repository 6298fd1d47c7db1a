/*
 * Converts a dialog colour to a style colour and registers a small tree of class records at
 * startup. Each record points to its parent's record, with CTNLayoutPage as the root;
 * CLabelContentPage reaches it through CLayoutContentPage, the others directly. Every record has
 * its own MAC_CLASSINIT object, which is given the record's address.
 */
#include "layoutmode/CConditionalFormattingDlog.h"

#include "framework/CMacRuntimeClass.h"

Vireo::TNStyle::Color CConditionalFormattingDlog::ColorForColorStruct(const ColorStruct& color)
{
    // The channels are passed on unscaled, and the last value is false whatever the input.
    return Vireo::TNStyle::Color { color.red, color.green, color.blue, color.alpha, false };
}

namespace {

// The assistant's pages have no code here; only their class records are
// registered, for code that looks them up by name.
constinit CMacRuntimeClass sLayoutPageClass { "CTNLayoutPage", 0, 0xFFFF, nullptr, nullptr, nullptr };
// A parent has to be defined above its children, whose initializers take its address; that address
// is a constant, as constinit requires.
constinit CMacRuntimeClass sLayoutContentPageClass { "CLayoutContentPage", 304, 0xFFFF, nullptr, &sLayoutPageClass,
    nullptr };
constinit CMacRuntimeClass sLabelSetupPageClass { "CLabelSetupPage", 0, 0xFFFF, nullptr, &sLayoutPageClass, nullptr };
constinit CMacRuntimeClass sLabelContentPageClass { "CLabelContentPage", 0, 0xFFFF, nullptr, &sLayoutContentPageClass,
    nullptr };
// The report pages of the same assistant.
constinit CMacRuntimeClass sReportFinishPageClass { "CReportFinishPage", 0, 0xFFFF, nullptr, &sLayoutPageClass,
    nullptr };
constinit CMacRuntimeClass sReportGroupRecPageClass { "CReportGroupRecPage", 0, 0xFFFF, nullptr, &sLayoutPageClass,
    nullptr };
constinit CMacRuntimeClass sReportHdrFtrPageClass { "CReportHdrFtrPage", 0, 0xFFFF, nullptr, &sLayoutPageClass,
    nullptr };
constinit CMacRuntimeClass sReportScriptPageClass { "CReportScriptPage", 0, 0xFFFF, nullptr, &sLayoutPageClass,
    nullptr };
constinit CMacRuntimeClass sReportTotalPageClass { "CReportTotalPage", 0, 0xFFFF, nullptr, &sLayoutPageClass, nullptr };
// The report records are listed before their parent's sLayoutPageInit; their parent pointers are
// valid even so, because constinit records are complete before any startup code runs.
MAC_CLASSINIT sReportFinishPageInit(&sReportFinishPageClass);
MAC_CLASSINIT sReportGroupRecPageInit(&sReportGroupRecPageClass);
MAC_CLASSINIT sReportHdrFtrPageInit(&sReportHdrFtrPageClass);
MAC_CLASSINIT sReportScriptPageInit(&sReportScriptPageClass);
MAC_CLASSINIT sReportTotalPageInit(&sReportTotalPageClass);
MAC_CLASSINIT sLayoutPageInit(&sLayoutPageClass);
MAC_CLASSINIT sLayoutContentPageInit(&sLayoutContentPageClass);
MAC_CLASSINIT sLabelSetupPageInit(&sLabelSetupPageClass);
MAC_CLASSINIT sLabelContentPageInit(&sLabelContentPageClass);

}
