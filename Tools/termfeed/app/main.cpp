#include "termfeed/Pelno74_v6.h"

int main()
{
    Pelno74_v6 app;
    return app.Run();
}
