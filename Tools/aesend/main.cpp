// tn-aesend [--socket PATH] [--timeout SECONDS] [EVENT]
// Sends the event (the argument, else standard input) to the running
// program and prints the reply. Exits 0 when the reply holds no error
// number, 1 when it does, 2 when the event could not be sent.
#include "Carbon/AERemoteListener.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tn-aesend [--socket PATH] [--timeout SECONDS] [EVENT]\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    std::string socket, text;
    long timeout = 60;
    bool haveText = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--socket" && i + 1 < argc) {
            socket = argv[++i];
        } else if (arg == "--timeout" && i + 1 < argc) {
            char* end = nullptr;
            timeout = std::strtol(argv[++i], &end, 10);
            if (!end || *end || timeout <= 0 || timeout > 3600)
                return Usage();
        } else if (!haveText && (arg.empty() || arg[0] != '-')) {
            text = arg;
            haveText = true;
        } else {
            return Usage();
        }
    }
    if (!haveText)
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (socket.empty()) {
        std::string why;
        socket = AERemoteListener::DefaultSocketPath(&why);
        if (socket.empty()) {
            std::fprintf(stderr, "tn-aesend: %s\n", why.c_str());
            return 2;
        }
    }
    AppleEvent event;
    AEBuildError error;
    if (AEBuildAppleEventText(&event, &error, text.c_str()) != noErr) {
        std::fprintf(stderr, "tn-aesend: the event does not read, at character %zu\n", error.fErrorPos + 1);
        return 2;
    }
    AppleEvent reply;
    if (const OSErr e = AESendToSocket(socket, event, reply, timeout)) {
        std::fprintf(stderr, "tn-aesend: the event was not answered (%d)\n", int(e));
        return 2;
    }
    std::string printed;
    AEPrintDescToHandle(&reply, &printed);
    std::printf("%s\n", printed.c_str());
    int32_t number = 0;
    DescType type = 0;
    size_t size = 0;
    return AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, &type, &number, sizeof number, &size) == noErr && number
        ? 1
        : 0;
}
