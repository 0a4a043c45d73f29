#pragma once

#include <filesystem>
#include <functional>
#include <string>

class cScenePlay;

namespace e2e {

// The program's start-up run in this test process, headless, in the game folder given (the
// current folder meanwhile); `body` runs with everything up as the real program has it after
// its start-up (drawing, sound, scenes), and the program's shut-down follows. False when the
// start-up failed. `commandLine` is the program's (a stage to play at once, say). A close the
// program asks for meanwhile goes to its window, as the running program's would, and is counted
// in `closeRequests`; without it, a close fails the test.
bool WithProgramStarted(const std::filesystem::path& game, const std::function<void()>& body,
                        const std::string& commandLine = "", int* closeRequests = nullptr);

// Runs the play scene's frames, each with the input taken as the game loop takes it, until the
// stage is in play; false when it is not after 1000 frames.
bool RunUntilPlaying(cScenePlay& scene);

}  // namespace e2e
