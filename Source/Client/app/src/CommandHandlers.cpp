/*
 * Keeps one process-wide table of inclusive command id ranges and their handlers, filled by
 * registration and searched in the order the ranges came in.
 */
#include "app/CommandHandlers.h"

#include <vector>

namespace {

struct Registered {
    unsigned first;
    unsigned last;
    CommandHandler handler;
};

std::vector<Registered>& Handlers()
{
    static std::vector<Registered> handlers;
    return handlers;
}

}

void APP_RegisterCommandHandler(unsigned first, unsigned last, CommandHandler handler)
{
    for (Registered& registered : Handlers())
        if (registered.first == first && registered.last == last) {
            // Registering exactly the same range again swaps the handler in place, so the entry
            // keeps its rank in the search.
            registered.handler = handler;
            return;
        }
    Handlers().push_back({ first, last, handler });
}

CommandHandler APP_CommandHandlerOf(unsigned id)
{
    // The first match wins: with 1 to 10 registered before 5 to 5, id 5 gets the handler of 1 to
    // 10.
    for (const Registered& registered : Handlers())
        if (id >= registered.first && id <= registered.last)
            return registered.handler;
    return nullptr;
}
