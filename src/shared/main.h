#ifndef SHARED_MAIN_H_
#define SHARED_MAIN_H_

namespace shared {

// The whole life of the browser process: 0 after a normal close, 1 when the
// engine cannot start.
int main(int argc, char* argv[]);

}  // namespace shared

#endif  // SHARED_MAIN_H_
