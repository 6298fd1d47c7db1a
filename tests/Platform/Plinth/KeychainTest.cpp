// The keychain against a real keyring: the test program starts a private
// session bus and a keyring daemon on it, and stops the bus at the end
// (the daemon leaves with its bus).
#include "Plinth/PasswordKeychain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <signal.h>
#include <unistd.h>

namespace {

// Runs a command through the shell, feeding it input; answers what it
// wrote (secret-tool writes an item's attributes to its error output).
std::string Shell(const std::string& command, const std::string& input = {})
{
    // The process ID in the name keeps test programs that run at the same time apart.
    const std::string out = (std::filesystem::temp_directory_path() / ("tn-keychain-" + std::to_string(getpid()))).string();
    // A pipe from popen runs one way only, so it carries the input and the output goes through a
    // file. The braces make the redirection cover the whole command.
    FILE* pipe = popen(("{ " + command + "; } > '" + out + "' 2>&1").c_str(), "w");
    if (!pipe)
        return {};
    fwrite(input.data(), 1, input.size(), pipe);
    // Waits for the shell to end, so the file is complete before it is read.
    pclose(pipe);
    std::string text;
    if (FILE* f = fopen(out.c_str(), "r")) {
        std::array<char, 512> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), f)) > 0)
            text.append(buffer.data(), n);
        fclose(f);
    }
    std::filesystem::remove(out);
    return text;
}

// One bus and one keyring serve the whole suite, hence the static members. If the bus cannot be
// started its process ID stays 0, and SetUp then fails each test before its body runs.
class KeychainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A private runtime folder for the daemons' sockets; the keyrings go
        // to the program's private data folder.
        std::string runtime = (std::filesystem::temp_directory_path() / "tn-keyring-XXXXXX").string();
        // Replaces the X's in place, so it needs the string's own writable buffer.
        if (!mkdtemp(runtime.data()))
            return;
        sRuntime = runtime;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // Prints the address and then the process ID, one line each. Errors are discarded so that
        // the first line is the address, and forking lets the shell return while the bus runs on.
        const std::string bus = Shell("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null");
        const size_t newline = bus.find('\n');
        if (newline == std::string::npos)
            return;
        sBusPid = std::atoi(bus.c_str() + newline + 1);
        // Has to be set before the keyring daemon starts, as the daemon finds its bus through it.
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.substr(0, newline).c_str(), 1);
        Shell("gnome-keyring-daemon --unlock --components=secrets", "keyring-test");
    }
    static void TearDownTestSuite()
    {
        Vireo::PasswordKeychain::SetBackend(nullptr);
        // The guard matters: kill with process ID 0 would signal the test program's own group.
        if (sBusPid > 0)
            kill(sBusPid, SIGTERM);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::error_code ec;
        // The form with an error code does not throw if something cannot be removed.
        std::filesystem::remove_all(sRuntime, ec);
    }
    void SetUp() override
    {
        ASSERT_GT(sBusPid, 0) << "dbus-daemon did not start";
        Vireo::PasswordKeychain::SetBackend(nullptr);
    }
    static inline pid_t sBusPid = 0;
    static inline std::filesystem::path sRuntime;
};

TEST_F(KeychainTest, AStoredItemKeepsOnlyThePasswordAsItsSecret)
{
    const std::filesystem::path file = "/files/Praxis store.tnp12";
    const Vireo::unistringSecure password(std::u16string_view(u"s3cret-\u00e9"));
    ASSERT_EQ(Vireo::PasswordKeychain::AddOrUpdatePassword(file, u"Therapist", password, u"Tablinum file", true,
                  false),
        Vireo::PasswordKeychain::kOK);
    // The tool answers in UTF-8, so the é stored as one UTF-16 unit comes back as two bytes.
    EXPECT_EQ(Shell("secret-tool lookup file '" + file.string() + "'"), "s3cret-\xc3\xa9");
    const std::string items = Shell("secret-tool search --all file '" + file.string() + "'");
    EXPECT_NE(items.find("attribute.account = Therapist"), std::string::npos) << items;
    size_t at = 0;
    // Walks through every attribute line; going on from line + 1 keeps the search from finding the
    // same one again.
    for (size_t line = 0; (line = items.find("attribute.", at)) != std::string::npos; at = line + 1) {
        const std::string attribute = items.substr(line, items.find('\n', line) - line);
        EXPECT_EQ(attribute.find("s3cret"), std::string::npos) << attribute;
    }

    // Stored again for another account, the file keeps one item.
    ASSERT_EQ(Vireo::PasswordKeychain::AddOrUpdatePassword(file, u"Admin", password, u"Tablinum file", true, false),
        Vireo::PasswordKeychain::kOK);
    Vireo::unistring account;
    Vireo::unistringSecure found;
    ASSERT_EQ(Vireo::PasswordKeychain::LookupPassword(file, account, found, true), Vireo::PasswordKeychain::kOK);
    EXPECT_EQ(account, Vireo::unistring(u"Admin"));
    const std::string after = Shell("secret-tool search --all file '" + file.string() + "'");
    // First and last occurrence coincide, so there is at most one account; the next check shows
    // there is one, and that it is the new one.
    EXPECT_EQ(after.find("attribute.account"), after.rfind("attribute.account")) << after;
    EXPECT_NE(after.find("attribute.account = Admin"), std::string::npos) << after;
}

TEST_F(KeychainTest, AnItemAnotherProgramStoredIsFoundAndACertificateBindsAnItem)
{
    const std::filesystem::path file = "/files/Praxis tool.tnp12";
    // Stored with nothing but the file and account attributes, which are therefore enough for a
    // look-up.
    Shell("secret-tool store --label=Tool file '" + file.string() + "' account Reception", "from-tool");
    Vireo::unistring account;
    Vireo::unistringSecure password;
    ASSERT_EQ(Vireo::PasswordKeychain::LookupPassword(file, account, password, true), Vireo::PasswordKeychain::kOK);
    EXPECT_EQ(account, Vireo::unistring(u"Reception"));
    EXPECT_EQ(password.str(), u"from-tool");

    // An item bound to a host's certificate is not found for another one,
    // nor without one.
    const std::filesystem::path hosted = "/host/Praxis.tnp12";
    ASSERT_EQ(Vireo::PasswordKeychain::AddOrUpdatePassword(hosted, u"Therapist", password, u"Hosted", true, false,
                  "AB:CD"),
        Vireo::PasswordKeychain::kOK);
    // A different certificate gives the same answer as no item at all, and so does leaving it out.
    EXPECT_EQ(Vireo::PasswordKeychain::LookupPassword(hosted, account, password, true, nullptr, "EF:01"),
        Vireo::PasswordKeychain::kNotFound);
    EXPECT_EQ(Vireo::PasswordKeychain::LookupPassword(hosted, account, password, true), Vireo::PasswordKeychain::kNotFound);
    // The same item is found with its own certificate, so the two refusals above did not come from
    // a failed store.
    EXPECT_EQ(Vireo::PasswordKeychain::LookupPassword(hosted, account, password, true, nullptr, "AB:CD"),
        Vireo::PasswordKeychain::kOK);
}

}
