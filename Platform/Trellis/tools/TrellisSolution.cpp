// Builds a solution file from its description:
//   TrellisSolution <description.xml> <output file>
#include "Trellis/TNSolutionBuilder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description.xml> <output file>\n", argv[0]);
        return 2;
    }
    std::string message;
    Vireo::Error e = Vireo::TNSolutionBuilder::Build(argv[1], argv[2], message);
    if (e) {
        std::fprintf(stderr, "%s: %s (error %d)\n", argv[1], message.c_str(), e.Code());
        return 1;
    }
    return 0;
}
