/*
 * Paints the character sheets from text grids of sixteen characters per row, where a per-character
 * legend turns each letter into a palette colour and Stamp draws the grid at scale 2 into one S by
 * S cell. Each character is a CharaArt: a sheet row, a legend function and poses that pair a
 * column with a grid. PaintCharacter stamps those poses, then copies the first kInvincibleOffset
 * columns further along the same row, once brightened by Glow and once unchanged. PaintCharacters
 * fills the first sheet and a lift row, PaintSecondCharacters wraps two more ids onto a second
 * sheet, and PaintSpareCharacters returns an empty one.
 */
#include <array>
#include <vector>

#include "make_sample_game/art_helpers.h"
#include "make_sample_game/art_sheets.h"
#include "make_sample_game/chara_pictures.h"
#include "make_sample_game/hero_art.h"
#include "make_sample_game/sheet_layouts.h"
#include "make_sample_game/sprite_stamp.h"

namespace sample {

namespace {

// Side of one sheet cell in pixels; every pose lands at its column times S and its row times S,
// and Glow and PaintCharacter move whole S by S blocks.
constexpr int S = layout::kCell;

// Every character faces left on its sheet: the runtime mirrors the sheet cell by cell for the
// right-facing pictures.

}  // namespace

// Built once on the first call and returned by reference afterwards, so the same table serves
// every pose here, the function pointer in CharaArt and the interface art. 'e' and 'x' map to the
// same ink, so the hurt pose's changed eye keeps the outline colour.
const Legend& HeroLegend() {
  static const Legend legend{
      {'o', ink::kOutline},       {'C', Shade(kRed, 9)},     {'c', Shade(kRed, 5)},    {'F', Shade(kGold, 13)},
      {'f', Shade(kGold, 8)},     {'H', Shade(kBrown, 6)},   {'S', ink::kSkin},        {'s', Shade(kBrown, 11)},
      {'e', ink::kOutline},       {'K', Shade(kOrange, 10)}, {'T', Shade(kBlue, 9)},   {'t', Shade(kBlue, 5)},
      {'b', Shade(kBrown, 3)},    {'y', Shade(kGold, 13)},   {'P', Shade(kBlue, 3)},   {'B', Shade(kBrown, 5)},
      {'W', ink::kWhite},         {'x', ink::kOutline},
  };
  return legend;
}

// Shared top half of the hero: cap with a feather, hair, face.
#define HERO_HEAD                                                                                        \
  ".....oooooo.....", "....oCCCCCCo....", "...oCCCCCCCCo.F.", "..occccccccCoFf.", "..ooHHHHHHHHooF.", \
      ".oSSeSSHHHHHHo..", ".oSSSSSSSHHHo...", "..oSSsSSSSHo...."

// Stand, both walk steps and shoot take the eight HERO_HEAD rows and add eight body rows, giving
// sixteen rows; jump, hurt, cheer and fall change the head as well, so they write out all sixteen
// rows.
constexpr const char* kHeroStand[] = {
    HERO_HEAD,          "..oKKKKKKKKKo...", ".oTTTTTTTTKKKo..", ".oSoTTTTTTTtoKo.", ".ooobbybbbbbo.o.",
    "...oTTTTTTTto...", "...oPPPooPPPo...", "..oBBBBooBBBBo..", "..oooooo.ooooo..",
};
constexpr const char* kHeroWalkA[] = {
    HERO_HEAD,          "..oKKKKKKKKKo...", ".oTTTTTTTTKKKo..", ".oSoTTTTTTTtoKo.", ".ooobbybbbbbo.o.",
    "...oTTTTTTTto...", "..oPPPo..oPPo...", ".oBBBBo...oBBo..", ".oooooo...oooo..",
};
constexpr const char* kHeroWalkB[] = {
    HERO_HEAD,          "..oKKKKKKKKKo...", "..oTTTTTTTKKKo..", "..oTSoTTTTtoKo..", "..oobbybbbbo.o..",
    "...oTTTTTTto....", "....oPPPPPo.....", "....oBBBBBBo....", "....oooooooo....",
};
constexpr const char* kHeroJump[] = {
    ".....oooooo...F.", "....oCCCCCCo.Ff.", "...oCCCCCCCCoF..", "..occccccccCo...", "..ooHHHHHHHHo...",
    ".oSSeSSHHHHHo...", ".oSSSSSSSHHo....", "oSo.SSsSSSo.....", "oSooKKKKKKKo....", ".ooTTTTTTTKKKo..",
    "..oTTTTTTTtoKKo.", "..oobbybbbbo.oo.", "...oTTTTTTto....", "..oPPPoPPPPo....", ".oBBBo.oPPo.....",
    ".oooo..oBBBo....",
};
constexpr const char* kHeroHurt[] = {
    ".....oooooo.....", "....oCCCCCCo....", "...oCCCCCCCCo...", "..occccccccCo.F.", "..ooHHHHHHHHoFf.",
    ".oSSxSSHHHHHHo..", ".oSSSSSSSHHHo...", "..oSoooSSSHo....", "..oKKKKKKKKKo...", "oSoTTTTTTTKKKo..",
    "oSoTTTTTTTTtoKo.", ".oobbybbbbbbo.o.", "...oTTTTTTTto...", "...oPPPooPPPo...", "..oBBBBooBBBBo..",
    "..oooooo.ooooo..",
};
// Shoot differs from stand only in the arm rows, where skin reaches column 0, the front of a
// left-facing character.
constexpr const char* kHeroShoot[] = {
    HERO_HEAD,          "..oKKKKKKKKKo...", "ooTTTTTTTTKKKo..", "SSTTTTTTTTTtoKo.", "oooobbybbbbbo.o.",
    "...oTTTTTTTto...", "...oPPPooPPPo...", "..oBBBBooBBBBo..", "..oooooo.ooooo..",
};
constexpr const char* kHeroCheer[] = {
    ".oSo.oooooo.....", ".oSooCCCCCCo....", "..ooCCCCCCCCo.F.", "..occccccccCoFf.", "..ooHHHHHHHHooF.",
    ".oSSeSSHHHHHHo..", ".oSSSSSSSHHHo...", "..oSWWWSSSHo....", "..oKKKKKKKKKo...", "..oTTTTTTTKKKo..",
    "..oTTTTTTTTtoKo.", "..oobbybbbbbo.o.", "...oTTTTTTTto...", "...oPPPooPPPo...", "..oBBBBooBBBBo..",
    "..oooooo.ooooo..",
};
constexpr const char* kHeroFall[] = {
    ".....oooooo.....", "....oCCCCCCo....", "...oCCCCCCCCo.F.", "..occccccccCoFf.", "..ooHHHHHHHHooF.",
    ".oSSeSSHHHHHHo..", ".oSSSSSSSHHHo...", "..oSSoSSSSHo....", "oSoKKKKKKKKKoSo.", "oSTTTTTTTTKKKSo.",
    ".oTTTTTTTTTtoo..", "..oobbybbbbbo...", "...oTTTTTTTto...", "..oPPPo..oPPPo..", "..oBBo....oBBo..",
    "..ooo......ooo..",
};
#undef HERO_HEAD

// Maps a pose id to its grid. Any id not listed, kPoseStand included, falls through to the
// standing grid, so every id yields a full sixteen-row picture. The interface art also calls this
// for the lives icon and the world-map side views.
PixelRows HeroPoseRows(int pose) {
  switch (pose) {
    case charapic::kPoseWalkA: return kHeroWalkA;
    case charapic::kPoseWalkB: return kHeroWalkB;
    case charapic::kPoseJump: return kHeroJump;
    case charapic::kPoseHurt: return kHeroHurt;
    case charapic::kPoseShoot: return kHeroShoot;
    case charapic::kPoseCheer: return kHeroCheer;
    case charapic::kPoseFall: return kHeroFall;
    default: return kHeroStand;
  }
}

namespace {

// Each enemy legend follows the hero's pattern: a static table built on first call and then
// returned by reference.
const Legend& BeetleLegend() {
  static const Legend legend{
      {'o', ink::kOutline},      {'G', Shade(kGreen, 9)}, {'g', Shade(kGreen, 5)}, {'h', Shade(kGreen, 14)},
      {'H', Shade(kPurple, 5)},  {'W', ink::kWhite},      {'e', ink::kOutline},    {'L', Shade(kPurple, 3)},
      {'x', ink::kOutline},
  };
  return legend;
}

// Nine shared rows; each beetle grid adds seven more, so its pictures differ only in the eye
// letter and the leg rows.
#define BEETLE_BODY                                                                                      \
  "................", "................", "................", "......oooooo....", "....ooGGGGGGoo..", \
      "...oGGhhGGGGGGo.", "..oGGhGGGGGGGggo", ".oHHoGGGGGGGGggo", "oHWHHoGGGGGGgggo"

constexpr const char* kBeetleA[] = {
    BEETLE_BODY,        "oHeHHoGGGGGgggo.", "oHHHHoGGggggggo.", ".oHHHoooooooooo.", "..oooLoL.oL.oL..",
    "...oLL.oL..oLL..", "...oo..oo..oo...", "................",
};
constexpr const char* kBeetleB[] = {
    BEETLE_BODY,        "oHeHHoGGGGGgggo.", "oHHHHoGGggggggo.", ".oHHHoooooooooo.", "...oLoL.oLoL.oL.",
    "..oLL..oLL..oL..", "..oo...oo...oo..", "................",
};
// 'x' replaces the eye 'e', but both map to outline in BeetleLegend, so the hurt look comes only
// from the splayed legs.
constexpr const char* kBeetleOuch[] = {
    BEETLE_BODY,        "oHxHHoGGGGGgggo.", "oHHHHoGGggggggo.", ".oHHHoooooooooo.", "..oLo.oLo.oLo...",
    ".oL..oL..oL.....", ".o...o...o......", "................",
};
#undef BEETLE_BODY

const Legend& SentryLegend() {
  static const Legend legend{
      {'o', ink::kOutline},     {'R', Shade(kRed, 10)},  {'r', Shade(kRed, 14)}, {'M', Shade(kGrey, 10)},
      {'m', Shade(kGrey, 6)},   {'D', Shade(kGrey, 4)},  {'E', ink::kRed},       {'e', Shade(kRed, 15)},
      {'T', Shade(kGrey, 5)},   {'t', Shade(kGrey, 9)},  {'Y', ink::kYellow},    {'W', ink::kWhite},
  };
  return legend;
}

// Five top rows, four front rows and the seven SENTRY_BASE rows make sixteen; only the four front
// rows differ between the sentry pictures.
#define SENTRY_TOP                                                                                        \
  "................", "......oooo......", ".....orRRRo.....", "....oMMMMMMo....", "...oMMMMMMMMo..."
#define SENTRY_BASE \
  "...oMMMMMMMMmmo.", "...omMMMMMMmmmo.", "....oooooooooo..", "....oTTTTTTTo...", "...oTtTtTtTtTo..", \
      "...oTTTTTTTTTo..", "....ooooooooo..."

constexpr const char* kSentryA[] = {
    SENTRY_TOP, "oooooMMMMMMMmo..", "oDDDDDoEeMMMMmo.", "oDDDDDoEEMMMMmo.", "oooooMMMMMMMMmo.", SENTRY_BASE,
};
constexpr const char* kSentryB[] = {
    SENTRY_TOP, "..oooMMMMMMMmo..", "..oDDDoEeMMMMmo.", "..oDDDoEEMMMMmo.", "..oooMMMMMMMMmo.", SENTRY_BASE,
};
// The firing picture puts yellow and white in the leftmost columns, the side a left-facing
// character points to.
constexpr const char* kSentryFire[] = {
    SENTRY_TOP, "Y.ooooMMMMMMmo..", "YWYDDDoEeMMMMmo.", "YWYDDDoEEMMMMmo.", "Y.ooooMMMMMMMmo.", SENTRY_BASE,
};
#undef SENTRY_TOP
#undef SENTRY_BASE

const Legend& BatLegend() {
  static const Legend legend{
      {'o', ink::kOutline},     {'W', Shade(kPurple, 6)}, {'w', Shade(kPurple, 9)}, {'B', Shade(kPurple, 10)},
      {'e', ink::kYellow},      {'D', ink::kWhite},       {'x', ink::kOutline},
  };
  return legend;
}

// Up sits high in the cell and down lower, with the wings folded beneath, so alternating the two
// also bobs the bat.
constexpr const char* kBatUp[] = {
    "................", "................", "o............o..", "oWo........oWo..", "oWwo..oo..owWo..",
    "oWwWooBBooWwWo..", ".oWWoBBBBoWWo...", "..ooBeBBeBoo....", "....oBBBBo......", ".....oDDo.......",
    "......oo........", "................", "................", "................", "................",
    "................",
};
constexpr const char* kBatDown[] = {
    "................", "................", "................", "................", "................",
    "......oo........", ".....oBBo.......", "....oBeBeBo.....", ".oooBBBBBBooo...", "oWwWoBBBBoWwWo..",
    "oWwo.oDDo.owWo..", "oWo...oo...oWo..", "oo.........oo...", "................", "................",
    "................",
};
// Unlike the beetle, the bat maps 'e' to yellow and 'x' to outline, so the hurt picture darkens
// the eyes.
constexpr const char* kBatOuch[] = {
    "................", "................", "................", "oo..........oo..", "oWo...oo...oWo..",
    "oWwoooBBoooWwo..", ".oWWBBBBBBWWo...", "..ooBxBBxBoo....", "....oBBBBo......", ".....oDDo.......",
    "......oo........", "................", "................", "................", "................",
    "................",
};

const Legend& SpikerLegend() {
  static const Legend legend{
      {'o', ink::kOutline},     {'R', Shade(kRed, 8)},   {'r', Shade(kRed, 4)},   {'h', Shade(kRed, 13)},
      {'N', Shade(kGrey, 14)},  {'n', Shade(kGrey, 8)},  {'F', Shade(kGold, 10)}, {'W', ink::kWhite},
      {'e', ink::kOutline},     {'L', Shade(kGold, 6)},  {'x', ink::kOutline},
  };
  return legend;
}

// Ten shared rows plus six per grid; the two spiker pictures differ only in their leg rows.
#define SPIKER_BODY                                                                                      \
  "................", "................", "....N....N......", "...oNo..oNo.N...", "..ooRRooRRooNo..", \
      "..oRhhRRRRRRRo..", ".oRhRRRRRRRRRro.", "oFFoRRRRRRRRrro.", "oFWFoRRRRRRrrro.", "oFeFoRRRRRrrro.."

constexpr const char* kSpikerA[] = {
    SPIKER_BODY, "oFFFoooooooooo..", ".oooLoL.oL.oL...", "...oLL.oL..oLL..", "...oo..oo..oo...",
    "................", "................",
};
constexpr const char* kSpikerB[] = {
    SPIKER_BODY, "oFFFoooooooooo..", "..ooLoL.oLoL.oL.", "..oLL..oLL..oL..", "..oo...oo...oo..",
    "................", "................",
};
#undef SPIKER_BODY

const Legend& WizardLegend() {
  static const Legend legend{
      {'o', ink::kOutline},      {'P', Shade(kPurple, 8)}, {'p', Shade(kPurple, 4)}, {'Y', ink::kYellow},
      {'y', Shade(kGold, 12)},   {'S', ink::kSkin},        {'e', ink::kOutline},     {'W', ink::kWhite},
      {'T', Shade(kBrown, 6)},
  };
  return legend;
}

// Five hat rows, three face rows and eight robe rows make sixteen.
#define WIZARD_HAT \
  "......oo........", ".....oPPo.......", "....oPPPPo......", "...oPPPYPPo.....", "..oooooooooo...."
#define WIZARD_ROBE                                                                                      \
  "...oPWWWWPo.T...", "..oPPoWWoPPoT...", "..oPPPooPPPPo...", "..oPPPPPPPppo...", "..oPPPPPPPppo...", \
      "..oPPPPPPPppo...", "..oooooooooo....", "................"

constexpr const char* kWizardA[] = {
    WIZARD_HAT, "....oSSSSo..y...", "....oSeSeo.oTo..", "....oWWWWo..T...", WIZARD_ROBE,
};
// Casting differs only in the three face rows, where gold, yellow and white pixels take the place
// of the brown 'T' and gold 'y' beside the face.
constexpr const char* kWizardCast[] = {
    WIZARD_HAT, "....oSSSSo.yYy..", "....oSeSeo.YWY..", "....oWWWWo.yYy..", WIZARD_ROBE,
};
#undef WIZARD_HAT
#undef WIZARD_ROBE

const Legend& ChestLegend() {
  static const Legend legend{
      {'o', ink::kOutline},     {'B', Shade(kBrown, 8)}, {'b', Shade(kBrown, 5)}, {'G', Shade(kGold, 10)},
      {'Y', ink::kYellow},
  };
  return legend;
}

// The chest has a single picture; PaintCharacters puts it in all four pose columns, so it looks
// the same in every state.
constexpr const char* kChestShut[] = {
    "................", "................", "................", "................", "..oooooooooooo..",
    ".oBBBBBBBBBBBBo.", ".oBbbbbbbbbbbBo.", ".oGGGGGGGGGGGGo.", ".ooooooYYoooooo.", ".oBBBBoYYoBBBBo.",
    ".oBbbbbooobbbBo.", ".oBbbbbbbbbbbBo.", ".oGGGGGGGGGGGGo.", ".oBBBBBBBBBBBBo.", "..oooooooooooo..",
    "................",
};

// Stamped with an inline grey legend in PaintCharacters rather than a named legend function.
constexpr const char* kPlaceholderRows[] = {
    "................", ".....oooooo.....", "....oWWWWWWo....", "...oWWoooWWWo...", "...oWWWWoWWWo...",
    "...oWWWooWWWo...", "...oWWWoWWWWo...", "...oWWWWWWWWo...", "...oWWWoWWWWo...", "...oWWWWWWWWo...",
    "...oWoWWoWWoWo..", "...oo.oo.oo.o...", "................", "................", "................",
    "................",
};

const Legend& FrogLegend() {
  static const Legend legend{
      {'o', ink::kOutline}, {'G', Shade(kGreen, 9)}, {'g', Shade(kForest, 5)}, {'Y', Shade(kGold, 12)},
      {'W', ink::kWhite},   {'e', ink::kOutline},
  };
  return legend;
}

// Sitting fills both move poses and leaping fills action and ouch.
constexpr const char* kFrogSit[] = {
    "................", "................", "................", "................", "................", "..oo...oo.......", ".oWWo.oWWo......", ".oWeooWeWo......", "oGGGGGGGGGoo....", "oGGGGGGGGGGGo...", "ooooGGGGGGGGGo..", ".oYYoGGGgGGGGo..", ".oYYYoGGgGGGGo..", "..oYYYoggGGggGo.", ".oGGoooooGGoGGo.", "ooooo...ooooooo.",
};
constexpr const char* kFrogLeap[] = {
    "................", "..oo...oo.......", ".oWWo.oWWo......", ".oWeooWeWo......", "oGGGGGGGGGoo....", "oGGGGGGGGGGGo...", "ooooGGGGGGGGGo..", ".oYYoGGGGGGGGo..", ".oYYYoGGGGGGGGo.", "..ooooGGGGGGGGo.", "......oGGoooGGo.", ".....oGGo..oGGo.", "....oGGo....oGGo", "....ooo.....ooo.", "................", "................",
};

// The wisp's edge letter 'o' is a dark blue shade here, not the shared outline ink used by most
// other legends.
const Legend& WispLegend() {
  static const Legend legend{
      {'o', Shade(kBlue, 3)}, {'B', Shade(kSky, 9)}, {'b', Shade(kSky, 13)}, {'W', ink::kWhite}, {'e', Shade(kBlue, 2)},
  };
  return legend;
}

constexpr const char* kWispA[] = {
    "................", "......oo........", ".....oWbo.......", "....oWbbo.......", "...oWbbBBo......", "..oWbbBBBBo.....", "..oWbeBBeBo.....", ".oWbbBBBBBBo....", ".oWbBBBBBBBo....", ".oWbBBBBBBBo....", "..oBBBBBBBo.....", "..oBBoBBoBo.....", "...oo.oo.oo.....", "................", "................", "................",
};
// Differs from kWispA only in the two bottom rows, giving the trailing edge a flicker between
// steps.
constexpr const char* kWispB[] = {
    "................", "......oo........", ".....oWbo.......", "....oWbbo.......", "...oWbbBBo......", "..oWbbBBBBo.....", "..oWbeBBeBo.....", ".oWbbBBBBBBo....", ".oWbBBBBBBBo....", ".oWbBBBBBBBo....", "..oBBBBBBBo.....", "..oBoBBoBBo.....", "...o.oo.oo......", "................", "................", "................",
};

const Legend& HiveLegend() {
  static const Legend legend{
      {'o', ink::kOutline}, {'Y', Shade(kGold, 11)}, {'y', Shade(kBrown, 7)}, {'H', Shade(kBrown, 2)},
  };
  return legend;
}

// The hive has one picture, used for all four pose columns.
constexpr const char* kHiveRows[] = {
    "................", "......oooo......", "....ooYYYYoo....", "...oYYYYYYYYo...", "...oyyyyyyyyo...", "..oYYYYYYYYYYo..", "..oyyyyyyyyyyo..", "..oYYYYHHYYYYo..", ".oyyyyHHHHyyyyo.", ".oYYYYHHHHYYYYo.", ".oyyyyyyyyyyyyo.", ".oYYYYYYYYYYYYo.", "oyyyyyyyyyyyyyyo", "oYYYYYYYYYYYYYYo", "oooooooooooooooo", "................",
};

// Painted with rectangles instead of a grid and given the cell's top-left corner; its shapes stay
// within x to x + 25 and y + 4 to y + 30.
void PaintLift(Canvas& c, int x, int y) {
  // A floating stone lift with a glowing rune: a 32 x 32 block character.
  Bevel(c, x, y + 4, S, 20, kGrey, 9, 3);
  // Drawn after the bevel so the outline lies on top of the bevel's edge.
  c.FrameRect(x, y + 4, S, 20, ink::kOutline);
  c.FillRect(x + 6, y + 10, 20, 2, Shade(kTeal, 12));
  // A vertical stroke crossing the horizontal bar; the brighter core drawn next sits inside it, so
  // the rune's centre ends up lightest.
  c.FillRect(x + 14, y + 8, 4, 6, Shade(kTeal, 12));
  c.FillRect(x + 15, y + 9, 2, 4, Shade(kTeal, 15));
  // Three small marks below the block: k = 0, 1, 2 put them at x + 8, x + 15 and x + 22, at y +
  // 26, y + 27 and y + 26, with shades 9, 8 and 7.
  for (int k = 0; k < 3; ++k) c.FillRect(x + 8 + k * 7, y + 26 + (k % 2), 3, 2, Shade(kTeal, 9 - k));
  c.FillRect(x + 12, y + 29, 8, 2, Shade(kTeal, 5));
}

// As with the wisp, 'o' is a dark red shade rather than the outline ink, so the spark has no black
// edge.
const Legend& SparkLegend() {
  static const Legend legend{
      {'o', Shade(kRed, 4)}, {'R', Shade(kRed, 10)}, {'O', Shade(kOrange, 11)}, {'Y', Shade(kGold, 14)}, {'W', ink::kWhite},
  };
  return legend;
}

constexpr const char* kSparkA[] = {
    "................", "................", "................", "......o.........", ".....oRo........", ".....oROo.......", "....oROYOo......", "....ROYWYRo.....", "...oROYWYOo.....", "....oOYYORo.....", ".....oROOo......", "......ooo.......", "................", "................", "................", "................",
};
constexpr const char* kSparkB[] = {
    "................", "................", "................", "................", "......o.........", ".....oRo........", ".....ROYo.......", "....oOYWOo......", "....ROWWYRo.....", "....oOYYOo......", ".....oROOo......", "......oo........", "................", "................", "................", "................",
};

const Legend& BrazierLegend() {
  static const Legend legend{
      {'o', ink::kOutline}, {'I', Shade(kGrey, 6)}, {'i', Shade(kGrey, 10)}, {'R', Shade(kRed, 10)},
      {'O', Shade(kOrange, 11)}, {'Y', Shade(kGold, 14)},
  };
  return legend;
}

constexpr const char* kBrazierLit[] = {
    "................", "......R...R.....", ".....RO..ROR....", "....ROYR.ROYR...", "...RROYOROYYR...", "...ROYYYOYYYOR..", "..ooooooooooooo.", "..oiiiiiiiiiiio.", "..oIIIIIIIIIIIo.", "...oIIIIIIIIIo..", "....oIIIIIIIo...", ".....ooIIIoo....", "......oIIIo.....", ".....oIIIIIo....", "....ooooooooo...", "................",
};
// Flare shares the bowl rows with kBrazierLit; only the top six flame rows change, so alternating
// them animates just the fire.
constexpr const char* kBrazierFlare[] = {
    ".....R....R.....", "....ROR..ROR....", "...ROYOR.ROYR...", "...ROYYRROYYR...", "..RROYYOOYYYOR..", "..ROYYYYYYYYOR..", "..ooooooooooooo.", "..oiiiiiiiiiiio.", "..oIIIIIIIIIIIo.", "...oIIIIIIIIIo..", "....oIIIIIIIo...", ".....ooIIIoo....", "......oIIIo.....", ".....oIIIIIo....", "....ooooooooo...", "................",
};

// column is a cell index along the character's row, not a pixel offset; rows is the grid stamped
// there.
struct Pose {
  int column;
  PixelRows rows;
};

// row is a cell index on the sheet. legend is a function, so each static table is built on its
// first call; poses may list one grid under several columns.
struct CharaArt {
  int row;
  const Legend& (*legend)();
  std::vector<Pose> poses;
};

// Brighter, gold-edged copy of a cell: the invincible look.
void Glow(Canvas& c, int fromX, int toX, int y) {
  // Recolours a separate copy of the cell and writes it back to toX only when done, so the source
  // cell at fromX stays as it was.
  Canvas cell(S, S);
  cell.Blit(c, fromX, y, S, S, 0, 0, false);
  for (int row = 0; row < S; ++row) {
    for (int col = 0; col < S; ++col) {
      const std::uint8_t p = cell.At(col, row);
      // Only ramp colours are brightened: the pixel decodes into a ramp index and a level, then is
      // redrawn four levels higher in the same ramp. For example, kRampFirst + 2 * kRampShades + 5
      // gives ramp 2, level 5, redrawn at level 9. Pixels from kCycleFirst upward, and inks other
      // than outline and skin, are copied unchanged.
      if (p >= kRampFirst && p < kCycleFirst) {
        const int ramp = (p - kRampFirst) / kRampShades;
        const int level = (p - kRampFirst) % kRampShades;
        cell.Set(col, row, Shade(static_cast<Ramp>(ramp), level + 4));
      } else if (p == ink::kOutline) {
        cell.Set(col, row, Shade(kGold, 9));
      } else if (p == ink::kSkin) {
        cell.Set(col, row, ink::kWhite);
      }
    }
  }
  c.Blit(cell, 0, 0, S, S, toX, y, false);
}

// Every pose is stamped before the copy loop runs, because that loop reads columns 0 up to
// kInvincibleOffset and copying first would duplicate empty cells. art.legend() is called once per
// pose, returning the same static table each time.
void PaintCharacter(Canvas& sheet, const CharaArt& art) {
  const int y = art.row * S;
  for (const Pose& pose : art.poses) Stamp(sheet, pose.rows, art.legend(), pose.column * S, y, 2);
  // The first four poses again, glowing (invincible) and as they are (block character).
  for (int column = 0; column < layout::kInvincibleOffset; ++column) {
    // Glow writes the brightened copy kInvincibleOffset columns to the right; the Blit then copies
    // the untouched source kBlockCharaOffset columns to the right.
    Glow(sheet, column * S, (column + layout::kInvincibleOffset) * S, y);
    sheet.Blit(sheet, column * S, y, S, S, (column + layout::kBlockCharaOffset) * S, y, false);
  }
}

}  // namespace

// Paints the first sheet by passing each CharaArt through PaintCharacter in list order, then fills
// the lift row, so anything sharing a cell with a later step is overwritten by it.
Canvas PaintCharacters() {
  using namespace charapic;
  Canvas sheet(layout::kCharaWidth, layout::kCharaHeight);
  // Each enemy or object lists the four columns MoveA, MoveB, Action and Ouch; where it has fewer
  // pictures, one grid fills several of them.
  const std::vector<CharaArt> characters = {
      {kPlaceholder, []() -> const Legend& {
         static const Legend l{{'o', ink::kOutline}, {'W', Shade(kGrey, 13)}};
         return l;
       },
       {{0, kPlaceholderRows}, {1, kPlaceholderRows}, {2, kPlaceholderRows}, {3, kPlaceholderRows}}},
      {kHero, HeroLegend,
       {{kPoseStand, kHeroStand},
        {kPoseWalkA, kHeroWalkA},
        {kPoseWalkB, kHeroWalkB},
        {kPoseJump, kHeroJump},
        {kPoseHurt, kHeroHurt},
        {kPoseShoot, kHeroShoot},
        {kPoseCheer, kHeroCheer},
        {kPoseFall, kHeroFall}}},
      {kBeetle, BeetleLegend, {{kPoseMoveA, kBeetleA}, {kPoseMoveB, kBeetleB}, {kPoseAction, kBeetleA}, {kPoseOuch, kBeetleOuch}}},
      {kSentry, SentryLegend, {{kPoseMoveA, kSentryA}, {kPoseMoveB, kSentryB}, {kPoseAction, kSentryFire}, {kPoseOuch, kSentryB}}},
      {kBat, BatLegend, {{kPoseMoveA, kBatUp}, {kPoseMoveB, kBatDown}, {kPoseAction, kBatUp}, {kPoseOuch, kBatOuch}}},
      {kSpiker, SpikerLegend, {{kPoseMoveA, kSpikerA}, {kPoseMoveB, kSpikerB}, {kPoseAction, kSpikerA}, {kPoseOuch, kSpikerB}}},
      {kWizard, WizardLegend, {{kPoseMoveA, kWizardA}, {kPoseMoveB, kWizardA}, {kPoseAction, kWizardCast}, {kPoseOuch, kWizardA}}},
      {kChest, ChestLegend, {{kPoseMoveA, kChestShut}, {kPoseMoveB, kChestShut}, {kPoseAction, kChestShut}, {kPoseOuch, kChestShut}}},
      {kFrog, FrogLegend, {{kPoseMoveA, kFrogSit}, {kPoseMoveB, kFrogSit}, {kPoseAction, kFrogLeap}, {kPoseOuch, kFrogLeap}}},
      {kWisp, WispLegend, {{kPoseMoveA, kWispA}, {kPoseMoveB, kWispB}, {kPoseAction, kWispA}, {kPoseOuch, kWispB}}},
      {kHive, HiveLegend, {{kPoseMoveA, kHiveRows}, {kPoseMoveB, kHiveRows}, {kPoseAction, kHiveRows}, {kPoseOuch, kHiveRows}}},
  };
  for (const CharaArt& art : characters) PaintCharacter(sheet, art);
  // The same lift goes into each of the kCharaColumns cells of row kLift, with no glowing variant.
  for (int column = 0; column < layout::kCharaColumns; ++column) PaintLift(sheet, column * S, kLift * S);
  return sheet;
}

// Uses the same dimensions and painting steps as the first sheet, but has no lift row.
Canvas PaintSecondCharacters() {
  using namespace charapic;
  Canvas sheet(layout::kCharaWidth, layout::kCharaHeight);
  const CharaArt characters[] = {
      {kSpark % layout::kCharaRows, SparkLegend,
       {{kPoseMoveA, kSparkA}, {kPoseMoveB, kSparkB}, {kPoseAction, kSparkA}, {kPoseOuch, kSparkB}}},
      {kBrazier % layout::kCharaRows, BrazierLegend,
       {{kPoseMoveA, kBrazierLit}, {kPoseMoveB, kBrazierFlare}, {kPoseAction, kBrazierFlare}, {kPoseOuch, kBrazierLit}}},
  };
  for (const CharaArt& art : characters) PaintCharacter(sheet, art);
  return sheet;
}

// An empty canvas of the same size, so every character sheet has the same dimensions.
Canvas PaintSpareCharacters() { return Canvas(layout::kCharaWidth, layout::kCharaHeight); }

}  // namespace sample
