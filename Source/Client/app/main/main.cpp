#include "app/CTNNovaApp.h"

int main(int argc, char** argv)
{
    CTNNovaApp app;
    return app.Main(argc, const_cast<const char**>(argv));
}
