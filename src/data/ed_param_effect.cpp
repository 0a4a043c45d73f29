#include "data/ed_param_effect.h"

#include "data/record_ranges.h"

namespace {

using KindRows = cEdParamEffect::KindRows;

// A parameter the kind does not read.
constexpr EffectParamRow kUnread = {kAnyLow, kAnyHigh, 0};

// The run time in tenths of a second; the step per frame divides by it only when it is above 0.
constexpr EffectParamRow RunTime(std::int32_t initial) { return {1, 9999, initial}; }

// The editor's rows of the character-effect kinds.
constexpr KindRows kCharaRows[] = {
    {kUnread, kUnread, kUnread, kUnread, kUnread},                                          // none
    {RunTime(5), {0, 999, 0}, {0, 999, 32}, kUnread, kUnread},                               // burst
    {RunTime(5), {0, 999, 0}, {0, 999, 32}, {2, 16, 4}, kUnread},                            // split across
    {RunTime(5), {0, 999, 0}, {0, 999, 32}, {2, 16, 4}, kUnread},                            // split down
    {RunTime(5), {0, 999, 0}, {0, 999, 32}, {2, 16, 2}, {1, 4, 2}},                          // wave across
    {RunTime(5), {0, 999, 0}, {0, 999, 32}, {2, 16, 2}, {1, 4, 2}},                          // wave down
    {RunTime(10), {1, 9999, 2}, kUnread, kUnread, kUnread},                                  // blink
    {RunTime(10), {0, 9999, 0}, {0, 9999, 1440}, kUnread, kUnread},                          // turn A
    {RunTime(10), {0, 9999, 0}, {0, 9999, 1440}, kUnread, kUnread},                          // turn B
    {RunTime(10), {0, 9999, 0}, {0, 9999, 256}, kUnread, kUnread},                           // turn in depth
    {RunTime(5), {0, 32, 32}, {0, 32, 0}, {1, 4, 2}, kUnread},                               // circle
    {RunTime(10), {0, 320, 32}, {0, 320, 64}, kUnread, kUnread},                             // grow
    {RunTime(10), {0, 100, 100}, {0, 100, 5}, {-16, 16, 0}, {-16, 16, 0}},                   // lens
    {RunTime(10), {1, 4, 1}, {1, 4, 1}, {16, 207, 16}, kUnread},                             // colour
    {RunTime(10), {1, 9999, 9999}, kUnread, kUnread, kUnread},                               // see-through
    {RunTime(10), {1, 16, 1}, {1, 16, 8}, kUnread, kUnread},                                 // mosaic
    {RunTime(10), {1, 4, 1}, {1, 4, 4}, kUnread, kUnread},                                   // blur
};

// The editor's rows of the screen-effect kinds.
constexpr KindRows kScrRows[] = {
    {kUnread, kUnread, kUnread, kUnread, kUnread},                                           // none
    {RunTime(10), {-640, 640, 0}, {-480, 480, 0}, {-640, 640, 640}, {-480, 480, 0}},         // slide
    {RunTime(10), {1, 640, 4}, {1, 9999, 4}, kUnread, kUnread},                              // shake across
    {RunTime(10), {1, 480, 4}, {1, 9999, 4}, kUnread, kUnread},                              // shake down
    {RunTime(10), {0, 640, 0}, {0, 640, 640}, {2, 240, 15}, kUnread},                        // split across
    {RunTime(10), {0, 480, 0}, {0, 480, 480}, {2, 320, 20}, kUnread},                        // split down
    {RunTime(10), {0, 640, 0}, {0, 640, 640}, {2, 240, 4}, {1, 48, 8}},                      // wave across
    {RunTime(10), {0, 480, 0}, {0, 480, 480}, {2, 320, 4}, {1, 64, 10}},                     // wave down
    {RunTime(10), {1, 9999, 10}, kUnread, kUnread, kUnread},                                 // blink
    {RunTime(10), {0, 9999, 0}, {0, 9999, 1440}, kUnread, kUnread},                          // turn
    {RunTime(10), {0, 640, 640}, {0, 640, 0}, {1, 48, 8}, kUnread},                          // circle
    {RunTime(10), {0, 6400, 640}, {0, 6400, 1280}, kUnread, kUnread},                        // grow
    {RunTime(10), {0, 1500, 1500}, {0, 1500, 5}, {-320, 320, 0}, {-240, 240, 0}},            // lens
    {RunTime(10), {1, 240, 1}, {1, 240, 60}, kUnread, kUnread},                              // mosaic
};

}  // namespace

cEdParamEffect::cEdParamEffect() {
  RegisterFields(CurrentVersion);
  Clear();
  nKind = 1;
}

void cEdParamEffect::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&nKind);
  AddInt(nParam, kParamCount);
  AddStrings(&strName);
}

bool cEdParamEffect::ReadHeld(RecordReader& in, std::span<const ParamFixUp> fixUps, std::span<const KindRows> rows) {
  if (!cData::Read(in)) return false;
  if (in.Version() <= kParamFixUpsUpTo) {
    for (const ParamFixUp& fix : fixUps) {
      if (nKind == fix.kind) nParam[fix.param] = rows[fix.kind][fix.param].initial;
    }
  }
  // A kind past the editor's list has no handler to draw or time it: it reads as none, which
  // draws the plain picture and, started by a command, runs on and never ends, as a record of
  // kind none does. The parameters keep every value: each kind's draw and step reckon any of
  // them, and the editor's rows only say where a kind starts.
  if (nKind < 0 || nKind >= static_cast<std::int32_t>(rows.size())) nKind = 0;
  return true;
}

bool cEdCharaEffect::Read(RecordReader& in) {
  static constexpr ParamFixUp kFixUps[] = {{4, 4}, {5, 4}, {10, 3}};
  return ReadHeld(in, kFixUps, ParamRows());
}

std::span<const cEdParamEffect::KindRows> cEdCharaEffect::ParamRows() { return kCharaRows; }

bool cEdScrEffect::Read(RecordReader& in) {
  static constexpr ParamFixUp kFixUps[] = {{6, 4}, {7, 4}, {10, 3}};
  return ReadHeld(in, kFixUps, ParamRows());
}

std::span<const cEdParamEffect::KindRows> cEdScrEffect::ParamRows() { return kScrRows; }
