/*
 * Renders each built stage into a PNG picture using the sample art sheets and palette. DrawStage
 * paints one stage's cells onto an indexed canvas, and WriteStagePreviews turns that canvas into
 * RGB pixels and writes one file per stage.
 */
#include <string>

#include "data/common_palette.h"
#include "make_sample_game/art_sheets.h"
#include "make_sample_game/bitmap_catalog.h"
#include "make_sample_game/sample_palette.h"
#include "make_sample_game/sample_stages.h"
#include "make_sample_game/sheet_layouts.h"
#include "make_sample_game/stage_plans.h"
#include "platform/video/frame.h"
#include "platform/video/png_writer.h"

namespace sample {

namespace {

constexpr int C = layout::kCell;

// The stage drawn as the play field would show it with the camera standing still.
Canvas DrawStage(const cStageData& stage, const Canvas& blocks, const Canvas (&charas)[2], const Canvas& items) {
  // One 32-dot cell per stage cell, so a 20 x 15 stage gives a 640 x 480 picture.
  Canvas field(stage.nWidth * C, stage.nHeight * C);
  if (!stage.Backgrounds.empty()) {
    // Only the first background is drawn. It is tiled sideways from the top edge, and when its
    // bitmap isn't found the canvas is left as constructed.
    if (const BitmapEntry* far = FindBitmap(stage.Backgrounds[0].strPicture.c_str())) {
      const Canvas back = far->paint();
      for (int x = 0; x < field.Width(); x += back.Width()) field.BlitAll(back, x, 0, false);
    }
  }
  // The layers go down in order blocks, items, then characters, so characters cover whatever
  // shares their cell.
  for (const cEdBlock& b : stage.Blocks) {
    // Picture 17 lies in column 17 / 15 = 1, row 17 mod 15 = 2, so it is read from (32, 64).
    field.Blit(blocks, b.nPicture / layout::kBlockRows * C, b.nPicture % layout::kBlockRows * C, C, C, b.x * C, b.y * C);
  }
  for (const cEdItem& i : stage.Items) {
    // Item columns are 64 dots wide, so only the left frame of each pair is drawn.
    field.Blit(items, i.nPicture / layout::kItemRows * 2 * C, i.nPicture % layout::kItemRows * C, C, C, i.x * C, i.y * C);
  }
  for (const cEdChara& c : stage.Charas) {
    // Facing right shows the sheet's picture mirrored; a block character shows its block pose.
    const int column = c.bBlockChara != 0 ? layout::kBlockCharaOffset : 0;
    // Pictures 15 to 29 come from the second sheet, and every other picture comes from the first.
    // The row is the picture mod 15 either way.
    const Canvas& sheet = charas[c.nPicture / layout::kCharaRows == 1 ? 1 : 0];
    field.Blit(sheet, column * C, c.nPicture % layout::kCharaRows * C, C, C, c.x * C, c.y * C, true, c.nFacing == 1);
  }
  return field;
}

}  // namespace

bool WriteStagePreviews(const std::filesystem::path& folder) {
  // The sheets are painted once and reused for every stage.
  const Canvas blocks = PaintBlocks();
  const Canvas charas[2] = {PaintCharacters(), PaintSecondCharacters()};
  const Canvas items = PaintItems();
  const PaletteColors& palette = SamplePalette();
  const std::vector<BuiltStage> stages = BuildStages();
  for (std::size_t n = 0; n < stages.size(); ++n) {
    const Canvas field = DrawStage(stages[n].stage, blocks, charas, items);
    platform::Frame frame;
    frame.width = field.Width();
    frame.height = field.Height();
    frame.pixels.resize(field.Pixels().size());
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
      const Rgb& c = palette[field.Pixels()[i]];
      // The palette index becomes 0xRRGGBB with the top byte left zero.
      frame.pixels[i] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    // Files are numbered from stage_1. The first failed write stops the loop, and files already
    // written stay in the folder.
    if (!platform::WritePng((folder / ("stage_" + std::to_string(n + 1) + ".png")).string(), frame)) return false;
  }
  return true;
}

}  // namespace sample
