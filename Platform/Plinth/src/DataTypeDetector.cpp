#include "Plinth/DataTypeDetector.h"

#include "Plinth/HeldFile.h"

#include <array>
#include <cstring>
#include <fstream>

namespace Vireo {

namespace {

constexpr char kDatabaseHeader[] = "SQLite format 3";

}

DataTypeDetector::Kind DataTypeDetector::GuessDataType(const std::filesystem::path& file)
{
    // A file the process holds open is not opened again to be looked at.
    if (HeldFile::IsOpenHere(file))
        return kUnknown;
    std::ifstream in(file, std::ios::binary);
    std::array<char, sizeof kDatabaseHeader> header {};
    if (!in.read(header.data(), std::streamsize(header.size())))
        return kUnknown;
    return std::memcmp(header.data(), kDatabaseHeader, sizeof kDatabaseHeader) == 0 ? kCurrentDatabase : kUnknown;
}

}
