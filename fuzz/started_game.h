#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "input/input_source.h"

// The program started in the fuzzer's own process on a copy of the sample game, the way the
// whole-program tests start it in theirs: headless, unpaced, with a fixed stage seed, through
// the start-up's own steps, so that what a player's file reaches is the program's real state
// (the project, the drawing library and its back buffer, fonts, sounds, key configuration).
// The targets then run the scene manager's own frame step, scene by scene.
//
// The copy differs from the sample game in three ways that let a player's file reach more:
// - a row of points on the world map's top edge whose events test game variables 1 to 27,
//   one point a comparison code (0 to 8) and operand (0, -1, 3): the sample map itself tests
//   no variable;
// - every hero status group is carried from stage to stage, so that all a save holds of the
//   hero (its definition's groups, flows included, the time, the lives, the music) reaches
//   the stage that takes the status over (Dusk, once Meadow is cleared);
// - a stage of its own, Reach.stg4 (see make_sample_game/reach_stage.h), with the character
//   bitmap entries and common-palette characters it needs: its characters name every record of
//   every database list in their first seconds of play, where the sample's stages leave some
//   unnamed and a patch of bytes cannot add a reference.
namespace fuzzgame {

// The program's input while the targets step frames: keys and pads set from the fuzzer's bytes.
class FuzzInput : public cInputSource {
 public:
  bool KeyDown(int virtualKey) override;
  int ReadJoystick(int id, platform::JoyReading& reading) override;

  // Nothing held, no pad, no key tapped (a tapped key keeps its place in its turns).
  void Release();
  // Holds the key configuration's bindings whose bits are set in `held` (bit 0 the left
  // binding ... bit 11 the eighth button), as the player presses the keys the file names.
  void HoldBindings(std::uint16_t held);
  void HoldKey(int virtualKey);
  // Pad `id` (0 or 1) answering with these axes and buttons.
  void SetPad(int id, const platform::JoyReading& reading);
  // The key reads down and up in turn, one look each: a player pressing it again and again,
  // whatever the frames or the display threads that look.
  void Tap(int virtualKey);

 private:
  bool keys_[256] = {};
  bool tapped_[256] = {};
  bool tapDown_[256] = {};
  bool padOk_[2] = {};
  platform::JoyReading pads_[2] = {};
};

// Once, before the first input (this file's LLVMFuzzerInitialize, so a target that links it
// defines none; it also makes libFuzzer's paths absolute, since the program runs in the game
// folder): makes the amended game and starts the program in it, the input source above in
// place. Aborts, with the report log on stderr, when it cannot start: nothing would be tested.
void StartSampleGame();

FuzzInput& Input();

// Before every input: the program as the start-up left it, at the title (the live progress,
// rankings, replays, scene ids and choices, options and key configuration, cursor, fades, the
// player's input) with no scene alive, and no file left in the user folders by an earlier input.
// Fades take two frames instead of nine (their speed is not what is under test).
void BackToTitle();

// Writes `bytes` as the player's file at the game path; empty bytes leave no file there.
void WriteUserFile(std::string_view gamePath, std::string_view bytes);

// Runs `body` as the game thread runs the game, while the calling thread (the main thread)
// serves the main window as it does in the program: the game side's requests (sounds, music,
// dialogs) and repaints. Every step of a target after its files are written runs in here.
void OnGameThread(const std::function<void()>& body);

// One frame of the scene manager, the game loop's own step, on the game thread; false when the
// step ends the loop. A player's file must never end the program: a close request (a
// bounds-checked access that failed asks for one too) aborts the process with its stack,
// except as AcceptCheckedAccessCloses allows.
bool Frame();

// For a target whose input carries an author's file: a replay holds the stage as its attempt
// began, and a number in that stage past its list is answered as in any stage, by the checked
// access's "err V[...]" line and the orderly close. From the next BackToTitle on, such a close
// ends the input's play (Frame is false until the BackToTitle after it) instead of failing the
// target; a close request that no such line came just before still fails it.
void AcceptCheckedAccessCloses();

// For a target whose input changes the project's own files: the program's answer to a damaged
// project file is a box and an orderly close, wherever the file is read (the start-up, a stage's
// set-up, a checked access), so from the next BackToTitle on any close request ends the input's
// play (Frame is false until the BackToTitle after it) instead of failing the target.
void AcceptProjectFileCloses();

// The start-up run again from its first step on the project's files as they now stand (after
// the shut-down of what the last start-up set up), the input source kept in place: false when
// the start-up stopped, having said why, as the program would then end.
bool RestartProgram();

// Every frame of play of an input is timed by the processor time the game thread spends on it
// (a frame that makes its scene or decides the next one reads files and pictures, and is not).
// A frame is a finding, and the process aborts with a line saying so, when it costs more than
// kSlowFrameFactor times the median of the input's frames before it (once there are
// kSlowFrameBaseline of them) and more than kSlowFrameFloorMs. A busy machine neither stalls a
// thread's processor time nor slows one frame alone; the floor keeps a stage set up again after
// a miss, and the instrumented build's slow first draw of a picture, from counting.
inline constexpr double kSlowFrameFactor = 50.0;
inline constexpr std::size_t kSlowFrameBaseline = 8;
inline constexpr double kSlowFrameFloorMs = 250.0;

// The bytes of a frame of the player's input.
inline constexpr std::size_t kFrameBytes = 3;

// Holds one frame of the player's input: the key configuration's bindings (bits 0-11 of the
// first two bytes, little-endian: left, right, up, down, buttons 1 to 8), F3 (bit 12), and the
// first pad (third byte: x and y each at rest, low or high in two bits, then four buttons that
// also stand for buttons 5 to 12). Nothing is held for a frame the bytes do not fill.
void HoldFrame(std::string_view frame);

// Up to `frames` frames while `going()` holds, each with the next frame of `input` held;
// returns the input the frames left.
template <typename Going>
std::string_view StepFrames(std::string_view input, int frames, Going going) {
  for (int f = 0; f < frames && going(); ++f) {
    HoldFrame(input.substr(0, kFrameBytes));
    input.remove_prefix(std::min(input.size(), kFrameBytes));
    if (!Frame()) break;
  }
  return input;
}

// Up to `frames` frames while scene `scene` runs, each with the next frame of `input` held (see
// HoldFrame) and, on top, the key configuration's bindings held in turn, each for the first
// half of kTurnFrames frames: whatever the input, the hero walks and jumps and every button
// fires its shots, swords and volleys. Returns the input the frames left.
inline constexpr int kTurnFrames = 8;
std::string_view PlayInTurn(std::string_view input, int frames, int scene);

// The title left for the play scene (its mode and stage already chosen) and the scene's set-up
// frame run; then its banners stand two frames before their end, as they only draw their words.
// False when the program ended or the scene was not made.
bool EnterPlayScene();

// The title's continue entry choosing slot 1: the story mode, the slot read, and the world map
// next. False, at the title still, when the slot does not read (the entry refuses it).
bool ContinueFromFirstSlot();

// The title's challenge entry: the challenge mode, the challenge file read, and the stage select
// next. False, at the title still, when the file does not read (the entry would start afresh).
bool EnterChallengesFromFile();

// The stage select's first row decided (the decide button pressed again and again while the list
// fades in) and the play scene set up from it as EnterPlayScene sets it up; false when no stage
// started within `frames` frames (no row open, or the stage does not load).
bool DecideFirstChallenge(int frames);

// The title's replay entry with the file at `gamePath` chosen, read as the main window reads the
// chosen file, and the play scene next; false, at the title still, when the file does not read.
bool ChooseReplayFile(std::string_view gamePath);

}  // namespace fuzzgame
