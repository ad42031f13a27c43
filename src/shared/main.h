#ifndef SHARED_MAIN_H_
#define SHARED_MAIN_H_

namespace shared {

// The whole life of the browser process: 0 after a normal close, after
// answering --help or --version and after handing over to the instance
// already running in the session; 1 when the engine cannot start;
// kExitUsage for a command line it refuses; a program command's own exit
// status (RunProgramCommand).
int main(int argc, char* argv[]);

}  // namespace shared

#endif  // SHARED_MAIN_H_
