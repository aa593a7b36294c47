/*
 * Hands the command line to app::Main, whose result becomes the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
