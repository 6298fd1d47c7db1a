// stratum-make: makes a solution file from an XML description.
// Usage: stratum-make DESCRIPTION.xml OUTPUT.tnp12
//        stratum-make --encrypt DESCRIPTION.xml|SOURCE.tnp12 OUTPUT.tnp12
// With --encrypt the output is encrypted at rest; its password is the first
// line of the standard input.

#include "Stratum/DBSolutionBuilder.h"
#include "Stratum/HBFile.h"

#include "Plinth/unistringSecure.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Reads one line as the password and wipes the plain copies made on the way. Returns false when
// the line is empty or the input ends at once.
bool ReadPassword(Vireo::unistringSecure& out)
{
    std::string line;
    // The loop stops at the reserved capacity instead of letting the string grow, since growing
    // would move the text and leave an unwiped copy in the old buffer.
    line.reserve(1024);
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n' && line.size() < line.capacity())
        line.push_back(char(c));
    // A line ended by CR LF would otherwise carry the CR into the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    Vireo::unistring text = Vireo::unistring::FromUTF8(line);
    Vireo::SecureWipe(line);
    out.Assign(text.str());
    text.SecureClear();
    return !out.empty();
}

// Returns the program's exit code: 2 without a password, 1 when a step fails, 0 when the encrypted
// copy is made.
int Encrypt(const std::string& source, const std::string& output)
{
    Vireo::unistringSecure password;
    if (!ReadPassword(password)) {
        std::fprintf(stderr, "stratum-make: no password on the standard input\n");
        return 2;
    }
    std::filesystem::path from = source;
    // Stays empty when the source is already a solution file, and then there is nothing to remove
    // at the end.
    std::filesystem::path folder;
    if (from.extension() == ".xml") {
        // The plain file is made in a folder only its owner can enter.
        std::string tmpl = (std::filesystem::temp_directory_path() / "stratum-make-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("stratum-make");
            return 1;
        }
        folder = tmpl;
        from = folder / "plain.tnp12";
        Vireo::DBSolutionBuilder builder;
        if (Vireo::DBError e = builder.BuildFromFile(source, from.string())) {
            std::fprintf(stderr, "%s: error %d: %s\n", source.c_str(), e.Code(), builder.GetMessage().c_str());
            // A failed build may have left part of the plain file behind, so the folder goes here
            // too.
            std::filesystem::remove_all(folder);
            return 1;
        }
    }
    Vireo::DBError e = Vireo::HBFile::CreateEncryptedCopy(from, output, password);
    // The plain file is removed before the result is looked at, so it goes whether or not the
    // encryption worked.
    if (!folder.empty())
        std::filesystem::remove_all(folder);
    if (e) {
        std::fprintf(stderr, "%s: error %d\n", output.c_str(), e.Code());
        return 1;
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    // argc counts the program's name, so 4 means the option and two paths.
    if (argc == 4 && std::string(argv[1]) == "--encrypt")
        return Encrypt(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s [--encrypt] DESCRIPTION.xml OUTPUT.tnp12\n", argv[0]);
        return 2;
    }
    Vireo::DBSolutionBuilder builder;
    Vireo::DBError e = builder.BuildFromFile(argv[1], argv[2]);
    if (e) {
        std::fprintf(stderr, "%s: error %d: %s\n", argv[1], e.Code(), builder.GetMessage().c_str());
        return 1;
    }
    return 0;
}
