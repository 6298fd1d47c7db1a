/*
 * Registers two file types and returns the shared Termfeed instance as default window.
 */
#include "termfeed/Pelno74_v6.h"

#include "termfeed/Termfeed.h"

Pelno74_v6::Pelno74_v6()
{
    AddFileType({"any", "????", ""});
    AddFileType({"text/plain", "TEXT", ".txt,.csv"});
}

RapidApp::Window& Pelno74_v6::DefaultWindow() { return Termfeed::Instance(); }
