/*
 * Reads the environment and the options, then hands control to xpc_main with PsBridge::Listener as
 * the handler of new connections. The built-in name gives way to PSBRIDGE_SOCKET, and --socket
 * overrides both. Limits and name are set before xpc_main, since that call does not return.
 */
#include "PsBridge.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kServiceName = "org.tablinum.PsBridge";

[[noreturn]] void Usage(int status)
{
    std::fprintf(status ? stderr : stdout,
        "usage: PsBridge [--socket PATH] [--cpu-seconds N] [--wall-seconds N] [--memory-mb N]\n"
        "Serves PostScript-to-PDF conversions on the socket of %s (or PATH,\n"
        "or $PSBRIDGE_SOCKET) until stopped with SIGTERM or SIGINT.\n",
        kServiceName);
    std::exit(status);
}

unsigned long Number(const char* text)
{
    char* end = nullptr;
    errno = 0;
    unsigned long value = text ? std::strtoul(text, &end, 10) : 0;
    // The whole text must be a number from 1 to 1000000: "12x" stops at the x, and "-1" wraps to a
    // huge value that fails the upper bound.
    if (!text || !*text || *end || errno || value == 0 || value > 1000000)
        Usage(2);
    return value;
}

}

int main(int argc, char** argv)
{
    std::string service = kServiceName;
    if (const char* path = std::getenv("PSBRIDGE_SOCKET"); path && *path)
        service = path;
    CGPSConverterLimits limits = CGPSConverterGetLimits();

    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Tested before the value check, because help takes no value.
        if (option == "--help" || option == "-h")
            Usage(0);
        if (!value)
            Usage(2);
        ++i;
        if (option == "--socket") {
            if (value[0] != '/')
                Usage(2);
            service = value;
        } else if (option == "--cpu-seconds") {
            limits.cpuSeconds = unsigned(Number(value));
        } else if (option == "--wall-seconds") {
            limits.wallSeconds = unsigned(Number(value));
        } else if (option == "--memory-mb") {
            // Shifting by 20 turns megabytes into bytes: 512 becomes 536870912.
            limits.memoryBytes = size_t(Number(value)) << 20;
        } else {
            Usage(2);
        }
    }

    CGPSConverterSetLimits(limits);
    XPC_SetServiceName(service);
    xpc_main(PsBridge::Listener);
}
