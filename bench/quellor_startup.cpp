// The program as its main() starts it, ending after its window's first paint. Measured beside
// the minimal window by bench/startup-memory.sh.

#include "FirstPaintProbe.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "window/Pelorn.h"

int main(int argc, char** argv)
{
    tk::Application application(argc, argv);
    Pelorn pelorn;
    FirstPaintProbe probe(pelorn.form().widget());
    return application.run(pelorn.form());
}
