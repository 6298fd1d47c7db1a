// The program itself on a private X server and a private session bus,
// read from another process over the accessibility bus as a screen reader
// reads it.
#include "ProgramLaunch.h"
#include "XServer.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace tn::test;

namespace {

// A box on the screen.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    std::string centreX() const { return std::to_string(x + w / 2); }
    std::string centreY() const { return std::to_string(y + h / 2); }
};

class ProgramAccessibilityTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        const std::filesystem::path program = LinkProgram(m_dir.path());
        m_file = m_dir / std::filesystem::path(TN_PRIMARY_FILE).filename().string();
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_file);
        const std::string busFile = (m_dir / "bus-address").string();
        m_bus = std::make_unique<ChildProcess>(
            std::vector<std::string> { "dbus-daemon", "--session", "--nofork", "--print-address=1" },
            m_server.display(), std::vector<std::string> {}, busFile);
        ASSERT_TRUE(m_bus->started());
        std::string address;
        ASSERT_TRUE(WaitUntil(
            [&] {
                std::ifstream in(busFile);
                std::getline(in, address);
                return !address.empty();
            },
            30));
        // The program, its accessibility bridge and the reader meet on this bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        unsetenv("NO_AT_BRIDGE");
        std::vector<std::string> environment = ProgramEnvironment(m_dir.path());
        environment.erase(std::remove(environment.begin(), environment.end(), "NO_AT_BRIDGE=1"), environment.end());
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { program.string() }, m_server.display(),
            environment);
        ASSERT_TRUE(m_child->started());
        // A hang guard only: the program starts slowly on a busy machine.
        WaitUntil([&] { return read().find("Field: InsuranceCarrier|") != std::string::npos || m_child->poll(); }, 240,
            0.5);
    }

    void TearDown() override
    {
        if (m_child)
            m_child->terminate();
        if (m_bus)
            m_bus->terminate();
    }

    // Each line: identifier, role, name, text, focus and the box on the screen.
    std::string read()
    {
        std::string out;
        RunToEnd({ "/usr/bin/python3", TN_ATSPI_READER, "--ids", "TablinumNova" }, m_server.display(), &out);
        return out;
    }

    // The line that starts with the prefix, empty when none does.
    std::string lineOf(const std::string& prefix)
    {
        const std::string all = read();
        for (size_t at = 0; at < all.size();) {
            const size_t end = std::min(all.find('\n', at), all.size());
            if (all.compare(at, prefix.size(), prefix) == 0)
                return all.substr(at, end - at);
            at = end + 1;
        }
        return {};
    }

    static Box boxOf(const std::string& line)
    {
        Box b;
        if (!line.empty())
            std::sscanf(line.c_str() + line.rfind('|') + 1, "%d %d %d %d", &b.x, &b.y, &b.w, &b.h);
        return b;
    }

    // What the reader answers when it sets the text of the object with the id.
    std::string set(const std::string& id, const std::string& text)
    {
        std::string out;
        RunToEnd({ "/usr/bin/python3", TN_ATSPI_READER, "--set", id, text, "TablinumNova" }, m_server.display(), &out);
        return out.substr(0, out.find('\n'));
    }

    std::string sqlite(const std::string& sql)
    {
        std::string out;
        RunToEnd({ "sqlite3", "-cmd", ".load " TN_SQLITE_EXTENSION, m_file.string(), sql }, m_server.display(), &out);
        return out;
    }

    bool xdotool(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv { "xdotool" };
        argv.insert(argv.end(), args.begin(), args.end());
        return RunToEnd(argv, m_server.display()) == 0;
    }

    XServer m_server;
    TempDir m_dir;
    std::filesystem::path m_file;
    std::unique_ptr<ChildProcess> m_bus, m_child;
};

TEST_F(ProgramAccessibilityTest, AnotherProcessReadsTheFormsFieldsWithTheirRolesAndValues)
{
    const std::string fields = read();
    for (const char* line :
        { "|label|Last name|Last name||", "Field: LastName|entry|Last name|Becker||",
            "Field: FirstName|entry|First name|Anna||", "Field: BirthDate|combo box|Date of birth|3/14/1961||",
            "Field: InsuranceCarrier|combo box|Carrier|AOK||" })
        EXPECT_NE(fields.find(line), std::string::npos) << line << " in\n" << fields;
    // The tabs read as their labels, and the shown panel's portal rows as fields.
    for (const char* part : { "|radio button|Appointments|", "|radio button|Invoices|", "Field: Date|entry|Date|" })
        EXPECT_NE(fields.find(part), std::string::npos) << part << " in\n" << fields;
    EXPECT_EQ(fields.find("|radio button||"), std::string::npos) << "no unnamed radio button in\n" << fields;
    EXPECT_EQ(fields.find("Field: Amount|"), std::string::npos) << "the hidden panel's rows are not read";

    // The window's hit test at the middle of each box the reader reports names that object.
    for (const char* prefix : { "Field: LastName|entry|Last name|", "Field: BirthDate|combo box|Date of birth|",
             "Field: InsuranceCarrier|combo box|Carrier|" }) {
        SCOPED_TRACE(prefix);
        const Box box = boxOf(lineOf(prefix));
        std::string out;
        RunToEnd({ "/usr/bin/python3", TN_ATSPI_READER, "--at", box.centreX(), box.centreY(), "TablinumNova" },
            m_server.display(), &out);
        const std::string expected = std::string(prefix).substr(0, std::string(prefix).rfind('|'));
        EXPECT_EQ(out.substr(0, out.find('\n')), expected);
    }

    // A press where the reader says Last name lies enters it, and the reader hears it focused.
    const Box last = boxOf(lineOf("Field: LastName|entry|Last name|Becker||"));
    EXPECT_GT(last.w, 100);
    EXPECT_GT(last.h, 10);
    ASSERT_TRUE(xdotool({ "mousemove", last.centreX(), last.centreY(), "click", "1" }));
    std::string now;
    WaitUntil(
        [&] {
            now = read();
            return now.find("Field: LastName|entry|Last name|Becker|focused|") != std::string::npos || m_child->poll();
        },
        60, 0.5);
    EXPECT_NE(now.find("Field: LastName|entry|Last name|Becker|focused|"), std::string::npos) << now;

    // What is typed reads as the field's text while it is edited.
    ASSERT_TRUE(xdotool({ "key", "End" }));
    ASSERT_TRUE(xdotool({ "type", "--delay", "30", "Ott" }));
    WaitUntil(
        [&] {
            now = read();
            return now.find("Field: LastName|entry|Last name|BeckerOtt|focused|") != std::string::npos
                || m_child->poll();
        },
        60, 0.5);
    EXPECT_NE(now.find("Field: LastName|entry|Last name|BeckerOtt|focused|"), std::string::npos) << now;
}

// Another process sets fields as a reader sets them. Last name's new value
// is kept in the record in the file; a date that is no date is refused, the
// reader hears it refused, and the record stays as it was.
TEST_F(ProgramAccessibilityTest, AValueSetOverTheBusIsKeptInTheFileOrRefusedLeavingTheRecord)
{
    const std::string query = "SELECT f1, f2, f3, f4 FROM r1 ORDER BY f1";
    const std::string before = sqlite(query);
    ASSERT_NE(before.find("|Becker|Anna|"), std::string::npos) << before;
    std::string expected = before;
    expected.replace(expected.find("|Becker|"), 8, "|Ott|");
    const struct {
        const char* id;
        const char* text;
        const char* answer;
        const char* line; // as the reader then reads the field
    } cases[] = {
        { "Field: BirthDate", "31/31/1961", "refused", "Field: BirthDate|combo box|Date of birth|3/14/1961||" },
        { "Field: LastName", "Ott", "taken", "Field: LastName|entry|Last name|Ott||" },
        { "Field: BirthDate", "no date", "refused", "Field: BirthDate|combo box|Date of birth|3/14/1961||" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.text);
        EXPECT_EQ(set(c.id, c.text), c.answer);
        std::string now;
        WaitUntil(
            [&] {
                now = read();
                return now.find(c.line) != std::string::npos || m_child->poll();
            },
            60, 0.5);
        EXPECT_NE(now.find(c.line), std::string::npos) << now;
    }
    std::string after;
    WaitUntil([&] { return (after = sqlite(query)) == expected || m_child->poll(); }, 60, 0.5);
    EXPECT_EQ(after, expected);
}

}
