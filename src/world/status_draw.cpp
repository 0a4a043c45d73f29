// The status bar (scores, HP and SP bars, lives) and the time left.
#include "core/strings.h"
#include "core/timing.h"
#include "core/trunc_to_int.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/core_blit.h"
#include "gfx/frame_blit.h"
#include "gfx/game_fonts.h"
#include "gfx/surface_records.h"
#include "world/scene_play.h"
#include "world/world_sound.h"

namespace {

constexpr int kStatusBarRow = play_rows::kStatusBar;
constexpr int kAccessoryRow = play_rows::kAccessory;
constexpr int kWordRow = play_rows::kWord;
// The gauge frame's width in dots. EntryWidth uses it to measure each gauge entry, and DrawStatus
// uses it to clip the fill.
constexpr int kGaugeWidth = 50;

enum HudEntry : int { kTotalScore = 0, kStageScore = 1, kHp = 2, kSp = 3, kLives = 4 };

DDSURFACEDATA* Accessory() { return &SurfaceRecords[kAccessoryRow]; }

// An icon takes one 16-dot cell, and a text label takes 16 dots for each character. HP and SP then
// add the gauge, and the other entries add 16 dots per value cell. For example, a two-character HP
// label with no icon gives 32 + 50 = 82.
int EntryWidth(int entry, const cSysHudItem& item) {
  const int label = item.bIcon != 0 ? 16 : 16 * StrCharCount(item.strLabel);
  return label + (entry == kHp || entry == kSp ? kGaugeWidth : 16 * item.nValueCells);
}

}  // namespace

void cScenePlay::DrawStatus(DDSURFACEDATA* target) {
  if (bStatusOn == 0) return;
  int shown = 0;
  int widths = 0;
  for (int i = 0; i < kHudItemCount; ++i) {
    const cSysHudItem& item = SystemData.HudItems[i];
    if (item.bShow == 0) continue;
    ++shown;
    widths += EntryWidth(i, item);
  }
  if (shown == 0) return;
  // The leftover of 638 dots is split into shown + 1 equal gaps: one before the first entry, one
  // between each pair, and one after the last. For example, three entries totalling 338 dots leave
  // 300, so each gap is 75.
  const int gap = (638 - widths) / (shown + 1);
  // The bar's background is drawn only once at least one entry is shown.
  DDBlt(target, 0, 0, 640, 20, &SurfaceRecords[kStatusBarRow], 0, 0, DDBLT_KEYED);
  Font& font = GameFonts[1];
  const cSaveData& save = SaveDataCur;
  int x = gap;
  for (int i = 0; i < kHudItemCount; ++i) {
    const cSysHudItem& item = SystemData.HudItems[i];
    if (item.bShow == 0) continue;
    const char* label = item.strLabel.c_str();
    switch (i) {
      case kTotalScore:
      case kStageScore: {
        const int value = i == kTotalScore ? save.m_nTotalScore : save.m_nScore;
        if (item.bIcon != 0) {
          DDBlt(target, x, 3, 16, 16, Accessory(), i == kTotalScore ? 0 : 16, 32, DDBLT_KEYED);
          font.DrawF(target, x + 16, 3, "%d", value);
        } else {
          font.DrawF(target, x, 3, "%s%d", label, value);
        }
        break;
      }
      case kHp:
      case kSp: {
        const bool hp = i == kHp;
        const cPlayer& hero = Hero();
        const int value = hp ? hero.nHp : hero.nSp;
        const int maximum = hp ? hero.Def.nMaxHp : hero.Def.nMaxSp;
        // e is the gauge's left edge. With an icon it sits just past the 16-dot icon; with text it
        // sits past the label's 16 dots per character.
        int e = x + 16;
        if (item.bIcon != 0) {
          DDBlt(target, x, 3, 16, 16, Accessory(), hp ? 32 : 48, 32, DDBLT_KEYED);
        } else {
          font.DrawF(target, x, 3, "%s", label);
          e = x + 16 * StrCharCount(item.strLabel);
        }
        // HP and SP take different columns of the accessory sheet. The empty frame comes from row
        // 128, and the fill from row 144, or from row 160 when IsStatusLow reports the value as
        // low.
        const int sx = hp ? 0 : 64;
        DDBlt(target, e, 3, kGaugeWidth, 16, Accessory(), sx, 128, DDBLT_KEYED);
        // Held to 32 bits: an HP tens of millions of times its maximum has a share past them.
        const int fill = maximum != 0 ? SaturateToInt(static_cast<std::int64_t>(value) * kGaugeWidth / maximum) : 0;
        const int sy = SystemData.IsStatusLow(i, value, maximum) != 0 ? 160 : 144;
        // A value above its maximum (a file can start a hero that way) fills the frame and no
        // more: a longer fill would copy the sheet's neighbouring picture past the frame's end.
        if (fill > 0) DDBlt(target, e, 3, std::min(fill, kGaugeWidth), 16, Accessory(), sx, sy, DDBLT_KEYED);
        // The number is drawn in font 0 over the gauge itself, 6 dots down from the bar's top.
        if (item.bShowNumber != 0) GameFonts[0].DrawF(target, e, 6, "%d", value);
        break;
      }
      case kLives: {
        // Unlimited lives are shown as "-" in place of a count, with either an icon or a label.
        const bool unlimited = save.m_nLives == kUnlimitedLives;
        if (item.bIcon != 0) {
          DDBlt(target, x, 3, 16, 16, Accessory(), 64, 32, DDBLT_KEYED);
          if (unlimited) {
            font.DrawF(target, x + 16, 3, "-");
          } else {
            font.DrawF(target, x + 16, 3, "%d", save.m_nLives);
          }
        } else if (unlimited) {
          font.DrawF(target, x, 3, "%s-", label);
        } else {
          font.DrawF(target, x, 3, "%s%d", label, save.m_nLives);
        }
        break;
      }
      default:
        break;
    }
    // x advances by the same EntryWidth used to measure the total, so the entries land where the
    // gap sum expects them.
    x += EntryWidth(i, item) + gap;
  }
}

void cScenePlay::DrawTime(DDSURFACEDATA* target, int showStatus) {
  if (bNoTimeLimit != 0) return;
  // The remaining time is drawn from the word sheet's row 160 at (272, 24) in 32-dot cells.
  // Nothing is drawn when the stage has no time limit.
  DDDrawNumber(target, 272, 24, 32, 32, &SurfaceRecords[kWordRow], 0, 160, DDBLT_KEYED, nTimeLeft, 3, 0);
  // The warning sound plays only while between 1 and the stage's nTimeWarning seconds are left, on
  // frames where FrameCounter(2, 0) is nonzero, and only when the caller passes a nonzero
  // showStatus.
  if (nTimeLeft >= 1 && nTimeLeft <= Stage.nTimeWarning && FrameCounter(2, 0) != 0 && showStatus != 0) {
    WorldSound().PlaySE(kSoundTimeWarning);
  }
}
