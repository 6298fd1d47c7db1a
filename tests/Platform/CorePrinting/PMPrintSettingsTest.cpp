// Print settings kept as data read back, whatever their job name holds.
#include "CorePrinting/PMPrintSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(PMPrintSettingsTest, AJobNameWithCharactersXMLCannotHoldStillReadsBack)
{
    struct Case {
        const char* what;
        std::string name;
        std::string readBack;
    };
    // The length 6 in the last case takes in the literal's closing NUL. That NUL and the 0x01 are
    // dropped on the way, while 0x7F and the carriage return come back unchanged.
    const Case cases[] = {
        { "plain", "Invoices 2026", "Invoices 2026" },
        { "markup and a return", "a<b>&c\rd", "a<b>&c\rd" },
        { "U+FFFF and U+FFFE", "x\xEF\xBF\xBFy\xEF\xBF\xBEz", "xyz" },
        { "controls", std::string("t\x01u\x7Fv", 6), "tu\x7Fv" },
    };
    for (const Case& c : cases) {
        PMPrintSettingsRef settings;
        PMCreatePrintSettings(settings);
        // The copies travel in the same data as the name, so reading 3 back shows that a name with
        // dropped characters does not spoil the settings beside it.
        PMSetCopies(*settings, 3, false);
        PMPrintSettingsSetJobName(*settings, Vireo::unistring::FromUTF8(c.name));
        PMPrintSettingsRef back = PMPrintSettingsCreateWithDataRepresentation(PMPrintSettingsCreateDataRepresentation(*settings));
        ASSERT_TRUE(back) << c.what;
        Vireo::unistring name;
        PMPrintSettingsGetJobName(*back, name);
        EXPECT_EQ(name.ToUTF8(), c.readBack) << c.what;
        uint32_t copies = 0;
        PMGetCopies(*back, copies);
        EXPECT_EQ(copies, 3u) << c.what;
    }
}

}
