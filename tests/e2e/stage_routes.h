#pragma once

// Routes through the sample game's stages as input-script lines, shared by the whole-program
// tests that play them.
#include <sstream>
#include <string>

namespace e2e {

// From the map prompt's Yes to the stage's first frame of play: the map's fade-out, the play
// scene's fade-in and its two banners. The same from the clear display of a part to the next.
constexpr int kFramesToPlay = 180;

// A route through a stage, found by playing the stage in the test process and checked in the
// program: one action every ten frames, as a digit: 0 right, 1 right and jump, 2 stand, 3 left,
// 4 left and jump, 5 jump, 6 right with a short jump; with `fireballs`, a fireball at the start
// of every action.
constexpr int kActionFrames = 10;

struct Route {
  const char* actions;
  bool fireballs;
};

struct RouteKeys {
  bool right = false;
  bool left = false;
  bool jump = false;
};

inline RouteKeys KeysOf(char action, int frame) {
  RouteKeys k;
  k.right = action == '0' || action == '1' || action == '6';
  k.left = action == '3' || action == '4';
  k.jump = action == '1' || action == '4' || action == '5' || (action == '6' && frame < 4);
  return k;
}

// The route as key-script lines, every key up at its end.
inline void AppendRoute(std::ostringstream& s, const Route& route) {
  RouteKeys held;
  const auto change = [&](bool now, bool& was, const char* key) {
    if (now != was) s << (now ? "down " : "up ") << key << "\n";
    was = now;
  };
  for (const char action : std::string(route.actions)) {
    for (int frame = 0; frame < kActionFrames; ++frame) {
      const RouteKeys k = KeysOf(action, frame);
      change(k.right, held.right, "Right");
      change(k.left, held.left, "Left");
      change(k.jump, held.jump, "Z");
      if (route.fireballs && frame == 0) s << "press X\n";
      s << "wait 1\n";
    }
  }
  change(false, held.right, "Right");
  change(false, held.left, "Left");
  change(false, held.jump, "Z");
}

// Routes found for seed 5, each from its stage's first frame of play. The keep's begins against
// the wall behind the hero, where it stands whether it came in at the gate's cell or at its own
// placement.
inline constexpr Route kDuskRoute = {
     "60001216623131510232252222203262231243015620165250461101201600006112211122641150"
     "50121011100100006260166015161302236300430011001016062060001151116131000000000",
    true};
inline constexpr Route kCastleRoute = {
     "600012016000116001210666100002220220321012152202011411221210001601",
    true};
inline constexpr Route kKeepRoute = {
     "33333220213003311022642324210116101201106010620120101116201002",
    false};

}  // namespace e2e
