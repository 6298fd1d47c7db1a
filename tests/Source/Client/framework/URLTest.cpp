/*
 * Follows an address from running text to the program that opens it: finding it around a
 * selection, splitting it into parts, escaping it and sending it. The opening tests replace the
 * opener for the whole process and queue answers to the alerts before each call that asks.
 */
#include "framework/XURL.h"

#include "AppKit/NSModalAnswers.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using Vireo::unistring;

namespace {

NSModalAnswer Answer(NSModalResponse response)
{
    NSModalAnswer answer;
    answer.response = response;
    return answer;
}

struct FindCase {
    const char16_t* text;
    uint32_t start, end;
    bool found;
    const char16_t* address;
};

TEST(URLs, FoundAroundTheSelectionByScheme)
{
    // Equal start and end stand for a caret. The address ends at a blank, an angle bracket or a
    // control character; a caret at the very end of the text still finds it, and blanks at the
    // ends of a selection are passed over.
    const FindCase cases[] = {
        { u"see <http://example.com/a b> now", 10, 10, true, u"http://example.com/a" },
        { u"see <http://example.com/ab> now", 10, 10, true, u"http://example.com/ab" },
        { u"go to https://x.org/p?q=1 today", 12, 12, true, u"https://x.org/p?q=1" },
        { u"HTTPS://HOST:8080/x", 3, 3, true, u"HTTPS://HOST:8080/x" },
        { u"mail mailto:a@b.com", 19, 19, true, u"mailto:a@b.com" },
        { u"   ", 0, 3, false, u"" },
        { u"x  ftp://f.net/z  y", 1, 17, true, u"ftp://f.net/z" },
        { u"www.example.com", 4, 4, false, u"www.example.com" },
        { u"", 0, 0, false, u"" },
        { u"line\nldaps://dir\tnext", 8, 8, true, u"ldaps://dir" },
    };
    for (const FindCase& c : cases) {
        unistring address;
        Vireo::TextBuffer text { unistring(c.text) };
        EXPECT_EQ(XFindURL(address, text, c.start, c.end), c.found) << unistring(c.text).ToUTF8();
        if (c.found || address.size()) {
            EXPECT_EQ(address, unistring(c.address)) << unistring(c.text).ToUTF8();
        }
    }
}

struct ParseCase {
    const char16_t* address;
    bool ok;
    uint16_t service;
    const char16_t* host;
    const char16_t* path;
    uint16_t port;
};

TEST(URLs, ParsedIntoServiceHostPathAndPort)
{
    const ParseCase cases[] = {
        { u"HTTPS://host:8080/a/b", true, 3, u"host", u"/a/b", 8080 },
        { u"http://example.com", true, 3, u"example.com", u"", 0 },
        { u"mailto:someone@example.com", true, 4098, u"someone@example.com", u"", 0 },
        { u"mailto://someone@example.com", true, 4098, u"someone@example.com", u"", 0 },
        { u"file:///Users/me/My File.txt", true, 4097, u"", u"/Users/me/My File.txt", 0 },
        { u"gopher://g.org/1", true, 2, u"g.org", u"/1", 0 },
        { u"telnet://a:b:23", true, 4104, u"a:b", u"", 23 },
        { u"ldaps://dir", true, 4107, u"dir", u"", 0 },
        { u"example.com/path", false, 4096, nullptr, nullptr, 0 },
        { u"javascript:alert(1)", false, 4096, nullptr, nullptr, 0 },
        { u"http:/", false, 4096, nullptr, nullptr, 0 },
    };
    for (const ParseCase& c : cases) {
        // Starting the port at 99 shows that a result of 0 was really written.
        uint16_t service = 0, port = 99;
        unistring host, path;
        std::string name = unistring(c.address).ToUTF8();
        EXPECT_EQ(XParseURL(service, host, path, port, unistring(c.address)), c.ok) << name;
        EXPECT_EQ(service, c.service) << name;
        // The failing rows hold null for host and path, so they must not reach the string
        // constructor. The service is still checked, and is 4096 for each of them.
        if (!c.ok)
            continue;
        EXPECT_EQ(host, unistring(c.host)) << name;
        EXPECT_EQ(path, unistring(c.path)) << name;
        EXPECT_EQ(port, c.port) << name;
    }
}

TEST(URLs, PercentEscapesAddedUnlessAlreadyEscaped)
{
    EXPECT_FALSE(XURLMac_AlreadyHasPercentEncoding("http://a/b c"));
    EXPECT_TRUE(XURLMac_AlreadyHasPercentEncoding("http://a/b%20c#x[1]"));
    // One raw blank is enough to make the address count as not yet escaped, despite the valid
    // escape before it.
    EXPECT_FALSE(XURLMac_AlreadyHasPercentEncoding("http://a/b%20 c"));
    EXPECT_EQ(XURLAddPercentEscapes("http://a/b c#f[0]"), "http://a/b%20c#f[0]");
    // A percent sign that starts no escape becomes %25 itself, and the blank after it %20.
    EXPECT_EQ(XURLAddPercentEscapes("http://a/50% off"), "http://a/50%25%20off");
    // Bytes outside ASCII are escaped one by one, so this two-byte UTF-8 letter gives two escapes.
    EXPECT_EQ(XURLAddPercentEscapes("http://a/\xC3\xA9"), "http://a/%C3%A9");
}

// The opener is a script that records its arguments, one a line.
class URLOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_script = m_dir / "opener.sh";
        m_log = m_dir / "opened.txt";
        // Each run ends its arguments with a line of two dashes, so the log also shows how often
        // the opener ran. The log's path is quoted for the shell because it may contain blanks.
        std::ofstream(m_script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_log.string()
                                << "'; done\nprintf -- '--\\n' >> '" << m_log.string() << "'\n";
        std::filesystem::permissions(m_script, std::filesystem::perms::owner_all);
        // Kept so that TearDown can put the opener back even after a failed check.
        m_saved = XURLGetOpener();
        XURLSetOpener(m_script.string());
        NSModalAnswers::clear();
    }
    void TearDown() override
    {
        XURLSetOpener(m_saved);
        NSModalAnswers::clear();
    }
    // Gives an empty string when the opener never ran, as the log does not exist then.
    std::string Opened() const
    {
        std::ifstream in(m_log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    tn::test::TempDir m_dir;
    std::filesystem::path m_script, m_log;
    std::string m_saved;
};

TEST_F(URLOpening, WebAndMailOpenDirectlyAsOneArgument)
{
    // The semicolon and blanks must reach the opener inside one argument; a shell in between would
    // split them. The log is read straight afterwards, so XSendURL has to return after the opener
    // has finished.
    EXPECT_EQ(XSendURL(u"http://example.com/a b; rm -rf x"), 0);
    EXPECT_EQ(XSendURL(u"mailto:a@b.com"), 0);
    // Already escaped, so %25 must not turn into %2525.
    EXPECT_EQ(XSendURL(u"https://x.org/50%25"), 0);
    EXPECT_EQ(Opened(), "http://example.com/a%20b;%20rm%20-rf%20x\n--\nmailto:a@b.com\n--\nhttps://x.org/50%25\n--\n");
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

TEST_F(URLOpening, OtherSchemesOpenOnlyWhenConfirmed)
{
    // The second button declines and the first agrees. A declined address must leave the log
    // empty.
    NSModalAnswers::push(Answer(NSAlertSecondButtonReturn));
    EXPECT_EQ(XSendURL(u"file:///etc/passwd"), kXURLUserCanceled);
    EXPECT_EQ(Opened(), "");

    NSModalAnswers::push(Answer(NSAlertFirstButtonReturn));
    EXPECT_EQ(XSendURL(u"ftp://f.net/z"), 0);
    EXPECT_EQ(Opened(), "ftp://f.net/z\n--\n");

    NSModalAnswers::push(Answer(NSAlertSecondButtonReturn));
    EXPECT_EQ(XSendURL(u"shttp://x"), kXURLUserCanceled) << "only plain http and https go without asking";
}

TEST_F(URLOpening, EmptyTextOrMissingOpenerFails)
{
    EXPECT_EQ(XSendURL(u""), -1);
    XURLSetOpener((m_dir / "no-such-opener").string());
    EXPECT_EQ(XSendURL(u"http://example.com"), kXURLOpenerFailed);
}

} // namespace
