/*
 * Sets up the application first, then the window whose form it runs.
 */
#include "toolkit/Application.h"
#include "window/Pelorn.h"

int main(int argc, char** argv)
{
    tk::Application application(argc, argv);
    Pelorn pelorn;
    return application.run(pelorn.form());
}
