#include "Trellis/TNTextSymbolAlgorithm.h"

#include <gtest/gtest.h>

using Vireo::TNTextSymbolAlgorithm;
using Vireo::unistring;

// Symbols and merge fields are replaced; what names nothing stays as written.
TEST(TNTextSymbolAlgorithm, ReplacesKnownSymbolsAndFieldsAndKeepsTheRest)
{
    TNTextSymbolAlgorithm::Context context;
    context.pageNumber = 3;
    context.recordNumber = 12;
    context.date = u"01/02/2027";
    context.fieldText = [](const unistring& name) -> std::optional<unistring> {
        if (name == u"LastName")
            return unistring(u"Okafor");
        return std::nullopt;
    };
    const struct {
        const char16_t* text;
        const char16_t* shown;
    } cases[] = {
        { u"Page {{PageNumber}} of record {{RecordNumber}}", u"Page 3 of record 12" },
        { u"{{CurrentDate}}", u"01/02/2027" },
        // Other Symbol pastes spaces before the name that is typed over.
        { u"{{  PageNumber}}", u"3" },
        { u"{{  Symbol}}", u"{{  Symbol}}" },
        { u"{{   }}", u"{{   }}" },
        { u"Dear <<LastName>>,", u"Dear Okafor," },
        { u"<<Unknown>> {{Unknown}} {{PageNumber", u"<<Unknown>> {{Unknown}} {{PageNumber" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(unistring(c.text).ToUTF8());
        EXPECT_EQ(TNTextSymbolAlgorithm::ProcessMergeFields(unistring(c.text), context), unistring(c.shown));
    }
    // The user name shows where the account's name is given.
    EXPECT_EQ(TNTextSymbolAlgorithm::ProcessMergeFields(u"By {{UserName}}", context), unistring(u"By {{UserName}}"));
    context.userName = u"Front Desk";
    EXPECT_EQ(TNTextSymbolAlgorithm::ProcessMergeFields(u"By {{UserName}}", context), unistring(u"By Front Desk"));
}
