#include "app/TNURL.h"

#include <gtest/gtest.h>

namespace {

using Vireo::unistring;

unistring U(const char* s) { return unistring::FromUTF8(s); }

unistring Variable(const TNURL& url, const char* name)
{
    Vireo::DBData d;
    if (!url.GetVariables().GetVariableValue(U(name), d))
        return U("<none>");
    return d.GetAsText();
}

TEST(TNURLTest, TheAddressPortFileAndCredentialsAreRead)
{
    struct Case {
        const char* text;
        bool ok;
        bool product;
        const char* address;
        const char* network;
        const char* file;
        const char* account;
        const char* password;
    } cases[] = {
        { "tnp://host.example/Praxis", true, true, "host.example", "host.example", "Praxis", "", "" },
        { "TNP://Admin:secret@10.0.0.2:5003/My+File.tnp12", true, true, "10.0.0.2", "10.0.0.2:5003", "My File.tnp12",
            "Admin", "secret" },
        { "tnp://[fe80::1]:5003/Praxis", true, true, "fe80::1", "[fe80::1]:5003", "Praxis", "", "" },
        { "tnp:///Praxis?script=X", true, true, "*", "*", "Praxis", "", "" },
        { "tnp://~/Praxis%20Copy", true, true, "~", "~", "Praxis Copy", "", "" },
        // Another scheme parses, but is no product URL.
        { "http://host/Praxis", true, false, "host", "host", "Praxis", "", "" },
        { "no url at all", false, false, "", "", "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TNURL url;
        EXPECT_EQ(url.SetWithURLString(U(c.text)), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(url.IsTNURL(), c.product);
        EXPECT_EQ(url.GetAddress(), U(c.address));
        EXPECT_EQ(url.GetNetworkAddress(), U(c.network));
        EXPECT_EQ(url.GetFileName(), U(c.file));
        EXPECT_EQ(url.GetAccount(), U(c.account));
        EXPECT_EQ(url.GetPassword(), U(c.password));
    }
}

TEST(TNURLTest, TheQueryGivesScriptParameterAndVariables)
{
    TNURL url(U("tnp://*/Praxis?SCRIPT=New%20Appointment&param=a%26b&$x=%C3%A9&$$y=1&$=2&bad=1=2&$z=3&other=4"));
    EXPECT_EQ(url.GetScriptName(), U("New Appointment"));
    EXPECT_EQ(url.GetScriptParameter(), U("a&b"));
    EXPECT_EQ(Variable(url, "$x"), unistring(u"\u00e9"));
    EXPECT_EQ(Variable(url, "$z"), U("3"));
    EXPECT_EQ(Variable(url, "$$y"), U("<none>"));
    EXPECT_EQ(url.GetVariables().GetCount(), 2u);

    // A second URL clears what the first one gave.
    url.SetWithURLString(U("tnp://*/Praxis"));
    EXPECT_TRUE(url.GetScriptName().empty());
    EXPECT_TRUE(url.GetScriptParameter().empty());
    EXPECT_TRUE(url.GetVariables().IsEmpty());
}

TEST(TNURLTest, RefusedFormsOpenNothingAndKeepNoCredentials)
{
    const char* refused[] = {
        "tnp://Admin:secret@~/..%2Fetc%2Fpasswd",
        "tnp://Admin:secret@~/sub%2FPraxis",
        "tnp://Admin:secret@~/..",
        "tnp://Admin:secret@*/../Praxis",
        "http://Admin:secret@host/Praxis",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        TNURL url(U(text));
        EXPECT_EQ(url.HandleOpen(TNURL::kFromInside).Code(), 5);
        EXPECT_TRUE(url.GetAccount().empty());
        EXPECT_TRUE(url.GetPassword().empty());
    }
}

TEST(TNURLTest, WithoutAnyoneToConfirmAURLFromOutsideIsCancelled)
{
    TNURL url(U("tnp://Admin:secret@*/Praxis?script=X"));
    EXPECT_EQ(url.HandleOpen().Code(), 1);
    EXPECT_TRUE(url.GetPassword().empty());
}

TEST(TNURLTest, OpeningAsGuestUsesTheGuestAccount)
{
    TNURL url(U("tnp:///Praxis"));
    url.SetToOpenAsGuest();
    EXPECT_EQ(url.GetAddress(), U("*"));
    EXPECT_FALSE(url.GetAccount().empty());
    EXPECT_EQ(url.GetAccount(), url.GetPassword());
}

}
