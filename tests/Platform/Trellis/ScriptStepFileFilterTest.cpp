/*
 * Turns a script step's stored text and numbers into the settings of a file panel and checks the
 * outcome. Each case fills a new step, lets GetFileFilterSpec write into a new spec, and compares
 * the filters as one string next to the three settings. A last check goes the other way, with a
 * filled spec and an empty step.
 */
#include "Plinth/FileFilterSpec.h"
#include "Trellis/ScriptStep.h"
#include "Trellis/TNScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vireo::FileFilterSpec;
using Vireo::TNScriptStep;

// The filters as "name:ext,ext;name:…".
std::string Filters(const FileFilterSpec& spec)
{
    // A semicolon ends every filter, the last one too, and a filter without extensions still shows
    // as "All:;", which tells it from a dropped line.
    std::string out;
    for (int i = 0; i < spec.GetFilterCount(); ++i) {
        out += spec.GetFilterName_Solved(i).ToUTF8() + ":";
        const std::vector<Vireo::unistring>& extensions = *spec.GetFilterExtensions(i);
        for (size_t e = 0; e < extensions.size(); ++e)
            out += (e ? "," : "") + extensions[e].ToUTF8();
        out += ";";
    }
    return out;
}

// A step's stored panel settings: its filter lines, whatever their line
// ends, leading dots and doubled spaces; lines without a name are dropped;
// a setting out of range keeps the panel's own.
TEST(ScriptStepFileFilterTest, TheStepsLinesAndSettingsBecomeThePanelsFilter)
{
    struct Case {
        const char16_t* filters;
        int64_t storage, compression, display;
        std::string expected;
        int16_t storageOut, compressionOut, displayOut;
    };
    // In the second row "no tab here" has no tab and the pdf line no name, so both go, while All
    // stays with an empty list. In the third row 7, -1 and 5 are out of range, and the new spec's
    // own 0, 0 and 1 remain.
    const Case cases[] = {
        { u"Notes\ttxt text\nTables\t.csv", 1, 2, 0, "Notes:txt,text;Tables:csv;", 1, 2, 0 },
        { u"Pictures\tpng  jpg\r\nno tab here\r\n\tpdf\r\nAll\t", 2, 1, 1, "Pictures:png,jpg;All:;", 2, 1, 1 },
        { u"", 7, -1, 5, "", 0, 0, 1 },
    };
    for (const Case& c : cases) {
        TNScriptStep step(131);
        step.SetTextData(TNScriptStep::kFileFilters, c.filters);
        step.SetNumericData(TNScriptStep::kFileStorage, c.storage);
        step.SetNumericData(TNScriptStep::kFileCompression, c.compression);
        step.SetNumericData(TNScriptStep::kFileDisplay, c.display);
        step.SetTextData(TNScriptStep::kFileDialogTitle, u"Choose a letter");
        FileFilterSpec spec;
        Vireo::ScriptStep::GetFileFilterSpec(step, spec);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Filters(spec), c.expected);
        EXPECT_EQ(spec.GetStorageSetting(), c.storageOut);
        EXPECT_EQ(spec.GetCompressSetting(), c.compressionOut);
        EXPECT_EQ(spec.GetDisplaySetting(), c.displayOut);
        EXPECT_EQ(spec.GetDialogTitle_Solved().ToUTF8(), "Choose a letter");
    }
    // A step without settings leaves the panel as it was.
    FileFilterSpec spec;
    // A new spec has 0 here, as the third case shows, so a 1 that survives proves that nothing was
    // reset.
    spec.SetCompressSetting(1);
    spec.SetDialogTitleSolvedText(u"Insert");
    Vireo::ScriptStep::GetFileFilterSpec(TNScriptStep(131), spec);
    EXPECT_EQ(spec.GetFilterCount(), 0);
    EXPECT_EQ(spec.GetCompressSetting(), 1);
    EXPECT_EQ(spec.GetDisplaySetting(), 1);
    EXPECT_EQ(spec.GetDialogTitle_Solved().ToUTF8(), "Insert");
}

}
