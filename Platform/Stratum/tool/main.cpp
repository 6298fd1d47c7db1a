// stratum-make: makes a solution file from an XML description.
// Usage: stratum-make DESCRIPTION.xml OUTPUT.tnp12

#include "Stratum/DBSolutionBuilder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION.xml OUTPUT.tnp12\n", argv[0]);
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
