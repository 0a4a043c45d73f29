#pragma once

#include "make_sample_game/pixel_canvas.h"

// Painters of every bitmap of the sample game, one per file. Each returns the finished picture
// in the shared palette.
namespace sample {

Canvas PaintPalette();
Canvas PaintDebugSheet();
Canvas PaintBlocks();
Canvas PaintCharacters();
// The second character sheet: the castle's embers and brazier.
Canvas PaintSecondCharacters();
// Sheets three to eight, which the surface table loads but no picture of this game uses:
// empty, all colour key.
Canvas PaintSpareCharacters();
Canvas PaintShots();
Canvas PaintItems();
Canvas PaintMiniItems();
Canvas PaintMarks();
Canvas PaintWindow();
Canvas PaintStatusBar();
Canvas PaintTitle();
Canvas PaintGameMode();
Canvas PaintAccessory();
Canvas PaintSymbols();
Canvas PaintWords();
Canvas PaintWorldChips();
Canvas PaintWorldEvents();
Canvas PaintWorldBack();
Canvas PaintBackSky();
Canvas PaintBackHills();
Canvas PaintBackDusk();
Canvas PaintBackNight();
Canvas PaintSignPicture();
Canvas PaintBurstEffect();
Canvas PaintSparkleEffect();
Canvas PaintSwordLeft();
Canvas PaintSwordRight();

}  // namespace sample
