#pragma once
// App — the program from command line to exit code.
//
//   int main(int argc, char** argv) { return app::Main(argc, argv); }
//
// Reads the options and the configuration, opens a window or runs headless,
// builds the scene and runs it: under the automation driver (--script),
// for a number of frames (--frames, --screenshot), or until the window closes.
namespace app {

int Main(int argc, char** argv);

}  // namespace app
