#include "gfx/font.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <optional>

#include "core/close_request.h"
#include "core/report_log.h"
#include "core/sjis.h"
#include "core/strings.h"
#include "data/surface_defs.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/frame_blit.h"
#include "gfx/render_target.h"
#include "gfx/sprite_batch.h"

std::vector<Font*>& FontList = *new std::vector<Font*>();

const char* const kFontPresetChars =
    "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ"
    "むめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケコ"
    "サシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピ"
    "プペポァィゥェォッャュョ□■☆★％＆＜＞：";

namespace {

constexpr unsigned kSpriteFlags = platform::kSpriteAlphaBlend | platform::kSpriteSortTexture;

bool IsDoubleAt(const char* p) {
  return IsSjisLeadByte(static_cast<unsigned char>(p[0])) && IsSjisTrailByte(static_cast<unsigned char>(p[1]));
}

// Calls visit with each of the text's lines, without its "\n". Text is measured every frame
// (the status line), so the walk keeps no list of its own.
template <typename Visit>
void ForEachLine(const char* szText, Visit visit) {
  const char* start = szText;
  for (const char* p = szText;; ++p) {
    if (*p == '\n' || *p == '\0') {
      visit(std::string_view(start, static_cast<std::size_t>(p - start)));
      if (*p == '\0') break;
      start = p + 1;
    }
  }
}

int CharCount(std::string_view line) {
  int count = 0;
  for (std::size_t i = 0; i < line.size(); i += SjisCharWidth(line, i)) ++count;
  return count;
}

// The GDI colour of the font's colour as the device context takes it (XRGB8888).
std::uint32_t ContextColour(DWORD colorRef) {
  const DWORD r = colorRef & 0xFF, g = (colorRef >> 8) & 0xFF, b = (colorRef >> 16) & 0xFF;
  return r << 16 | g << 8 | b;
}

// The palette an 8-bit glyph's ink is looked up in when a cell is added to a sheet. The screen's
// own will not do: in the middle of a fade every entry is darkened, the font's colour lands on
// some other entry (at worst the transparent 0) and the cell keeps it for good. This is the
// game's palette as loaded, which fades never darken, with the font's entry holding the font's
// colour, so the cell gets the preset cells' ink, also after another palette was chosen.
platform::Palette InkLookupPalette(int colorIndex, DWORD colorRef) {
  platform::PaletteEntry entries[platform::Palette::kSize];
  for (int i = 0; i < platform::Palette::kSize; ++i) {
    const PALETTEENTRY& e = DDPalette[i];
    entries[i] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
  }
  entries[static_cast<BYTE>(colorIndex)] = {static_cast<std::uint8_t>(colorRef & 0xFF),
                                            static_cast<std::uint8_t>((colorRef >> 8) & 0xFF),
                                            static_cast<std::uint8_t>((colorRef >> 16) & 0xFF), 0};
  return platform::Palette(entries);
}

// A device context on a DirectDraw record, given back when the holder ends.
class RecordContext {
 public:
  // lpInkPalette: where an 8-bit text colour is looked up instead of the surface's palette.
  RecordContext(DDSURFACEDATA* lpSD, DWORD colorRef, const platform::Palette* lpInkPalette = nullptr) {
    if (lpSD == nullptr || lpSD->lpDDraw == nullptr || lpSD->lpDDraw->lpSurface == nullptr) return;
    surface_ = lpSD->lpDDraw->lpSurface.get();
    if (!platform::Succeeded(surface_->GetDC(dc_))) {
      surface_ = nullptr;
      return;
    }
    // An off-screen surface has no palette of its own: an 8-bit text colour is looked up in
    // the screen's.
    if (lpInkPalette != nullptr) dc_.palette = lpInkPalette;
    if (dc_.palette == nullptr) dc_.palette = lpDDPalette.get();
    dc_.textColor = ContextColour(colorRef);
    dc_.transparentBackground = true;
  }
  ~RecordContext() {
    if (surface_ != nullptr) surface_->ReleaseDC();
  }
  RecordContext(const RecordContext&) = delete;
  RecordContext& operator=(const RecordContext&) = delete;
  platform::DeviceContext* Get() { return surface_ != nullptr ? &dc_ : nullptr; }

 private:
  platform::DrawSurface* surface_ = nullptr;
  platform::DeviceContext dc_;
};

}  // namespace

// The work surface of a DirectDraw draw: cleared and lent out for the first glyph that no sheet
// holds. Text whose glyphs all come from the sheets then costs neither the clear nor the keyed
// copy of an empty rectangle, where the clear is the key (WorkFillIsKey) and the copy would
// leave the target as it was.
class Font::WorkContext {
 public:
  // lpInk: as for RecordContext.
  WorkContext(DDSURFACEDATA* lpWork, int w, int h, DWORD colorRef, const platform::Palette* lpInk)
      : work_(lpWork), w_(w), h_(h), colour_(colorRef), ink_(lpInk) {}
  platform::DeviceContext* Get() {
    if (!opened_) {
      opened_ = true;
      DDFillRect(work_, 0, 0, w_, h_, 0);
      dc_.emplace(work_, colour_, ink_);
    }
    return dc_->Get();
  }
  bool Opened() const { return opened_; }
  // Gives the surface back, so that it can be copied from.
  void Close() { dc_.reset(); }

 private:
  DDSURFACEDATA* work_;
  int w_, h_;
  DWORD colour_;
  const platform::Palette* ink_;
  bool opened_ = false;
  std::optional<RecordContext> dc_;
};

Font::~Font() { Release(); }

platform::TextFont* Font::TextFace() {
  if (m_hFont != nullptr) return m_hFont.get();
  if (lpFont != nullptr) return &lpFont->Font();
  return nullptr;
}

bool Font::Create(const char* szFace, int nWidth, int nHeight, int nSpacing, int nLine, int nColorIndex,
                  DDSURFACEDATA* lpFrame, int nFrameThick, int nFrameColor, DDSURFACEDATA* lpPicture,
                  int nCacheMode) {
  m_szFace = szFace != nullptr ? szFace : "";
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nSpacing = nSpacing;
  m_nLine = nLine;
  m_nColorIndex = nColorIndex;
  m_lpFrame = lpFrame;
  m_nFrameThick = nFrameThick;
  m_nFrameColor = nFrameColor;
  m_lpPicture = lpPicture;
  m_bPicture = lpPicture != nullptr ? 1 : 0;
  const PALETTEENTRY& entry = DDPalette[static_cast<BYTE>(nColorIndex)];
  if (lpDTCon != nullptr) {
    m_dwColor = 0xFF000000u | DWORD{entry.peRed} << 16 | DWORD{entry.peGreen} << 8 | entry.peBlue;
    lpFont = platform::SpriteFont::Create(lpDevice.get(), m_szFace, nHeight, 0);
    if (lpDevice != nullptr) lpDevice->CreateSprite(m_lpSprite);
    if (m_SDWork.lpDT == nullptr) DDCreateSurface(&m_SDWork, SDBackBuffer.nWidth, SDBackBuffer.nHeight, 1, 0, 0, 0, 0);
    m_nId = lpDTCon->nNextFontId++;
  } else if (DDCtx != nullptr) {
    DWORD r = entry.peRed, g = entry.peGreen, b = entry.peBlue;
    if (DDBpp == 16) {
      r = static_cast<DWORD>(platform::FieldToComponent(r, DDPixelFormat.nRedMax));
      g = static_cast<DWORD>(platform::FieldToComponent(g, DDPixelFormat.nGreenMax));
      b = static_cast<DWORD>(platform::FieldToComponent(b, DDPixelFormat.nBlueMax));
    }
    m_dwColor = r | g << 8 | b << 16;
    m_hFont = platform::TextFont::Create(m_szFace, nHeight, nWidth);
    if (m_SDWork.lpDDraw == nullptr || m_SDWork.lpDDraw->lpSurface == nullptr) {
      if (!DDCreateSurface(&m_SDWork, SDBackBuffer.nWidth, SDBackBuffer.nHeight, 1, 0, 0, 0, 0)) {
        ErrLogf("DDCreateSurface Font::Work");
        PostCloseRequest();
        return false;
      }
    }
    m_nId = DDCtx->nNextFontId++;
  } else {
    return false;
  }
  // Appending at every successful creation and never removing would restore a font made twice
  // twice, and rebuild a released one at the next device recovery as if in use. A font is
  // listed once, and leaves the list on release.
  if (std::find(FontList.begin(), FontList.end(), this) == FontList.end()) FontList.push_back(this);
  m_nCacheMode = nCacheMode;
  DestroySheets();
  if (nCacheMode == 0) return true;
  if (nSpacing == 0 || nLine == 0) {
    ErrLogf("※フォントクラスで文字間が未設定！");
    m_nCacheMode = 0;  // no sheets: drawn as a font without the cache
    return true;
  }
  return MakeSheets();
}

bool Font::MakeSheets() {
  m_lpFastFont_Half = std::make_unique<FastFont>(0, m_nSpacing, m_nLine, 16, 16);
  if (!m_lpFastFont_Half->CreateSurface()) {
    ErrLogf("m_lpFastFont_Half Err");
    PostCloseRequest();
    return false;
  }
  const bool d3d = lpDTCon != nullptr;
  const int sheetW = d3d ? 1024 : SDBackBuffer.nWidth;
  const int sheetH = d3d ? 1024 : SDBackBuffer.nHeight;
  const int columns = std::min(sheetW / m_nSpacing, 32);
  const int rows = std::min(sheetH / m_nLine, d3d ? 32 : 30);
  m_lpFastFont_FullAdd = std::make_unique<FastFont>(1, m_nSpacing, m_nLine, columns, rows);
  if (!m_lpFastFont_FullAdd->CreateSurface()) {
    ErrLogf("m_lpFastFont_FullAdd Err");
    PostCloseRequest();
    return false;
  }
  FillHalfSheet();
  FillFullSheet(false);
  return true;
}

void Font::DestroySheets() {
  m_lpFastFont_Half.reset();
  m_lpFastFont_FullAdd.reset();
}

void Font::FillSheet(FastFont* lpSheet, const std::string& text) {
  DDFillSurface(&lpSheet->m_SD, 0);
  const int picture = m_bPicture, cache = m_nCacheMode;
  m_bPicture = 0;
  m_nCacheMode = 0;
  // The sheets are filled again after a loss of surfaces, which can come at any step of a
  // fade: looked up in the screen's palette, the ink would land on whatever entry the fade has
  // darkened nearest, at its black step the transparent one, and every cached glyph would stay
  // invisible for the rest of the run. The ink comes from the loaded palette, as for a cell
  // added during a fade.
  std::optional<platform::Palette> ink;
  if (lpDTCon == nullptr && DDBpp == 8) ink.emplace(InkLookupPalette(m_nColorIndex, m_dwColor));
  m_lpFillInk = ink ? &*ink : nullptr;
  Draw(&lpSheet->m_SD, 0, 0, text.c_str(), 0);
  m_lpFillInk = nullptr;
  m_bPicture = picture;
  m_nCacheMode = cache;
}

void Font::FillHalfSheet() {
  std::string text = "\n";
  for (int r = 1; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) text += static_cast<char>(r * 16 + c);
    text += '\n';
  }
  FillSheet(m_lpFastFont_Half.get(), text);
}

void Font::FillFullSheet(bool bRebuild) {
  FastFont& sheet = *m_lpFastFont_FullAdd;
  if (!bRebuild) {
    for (const char* p = kFontPresetChars; p[0] != '\0' && p[1] != '\0'; p += 2) {
      if (sheet.AddChar(p) == 0) break;
    }
  }
  std::string text;
  for (const FastFont::Glyph& glyph : sheet.m_Glyphs) {
    text.append(glyph.szChar, 2);
    if ((glyph.nIndex + 1) % sheet.m_nColumns == 0) text += '\n';
  }
  FillSheet(&sheet, text);
}

void Font::Release() {
  m_lpSprite.reset();
  lpFont.reset();
  m_hFont.reset();
  DestroySheets();
  DDDestroySurface(&m_SDWork);
  std::erase(FontList, this);
}

void Font::Restore() {
  if (lpDTCon != nullptr) {
    for (FastFont* sheet : {m_lpFastFont_Half.get(), m_lpFastFont_FullAdd.get()}) {
      if (sheet == nullptr || !sheet->m_SD.bLost) continue;
      if (sheet == m_lpFastFont_Half.get()) {
        FillHalfSheet();
      } else {
        FillFullSheet(true);
      }
      sheet->m_SD.bLost = 0;
    }
    return;
  }
  auto surfaceOf = [](DDSURFACEDATA& sd) -> platform::DrawSurface* {
    return sd.lpDDraw != nullptr ? sd.lpDDraw->lpSurface.get() : nullptr;
  };
  if (platform::DrawSurface* work = surfaceOf(m_SDWork); work != nullptr && work->IsLost()) work->Restore();
  for (FastFont* sheet : {m_lpFastFont_Half.get(), m_lpFastFont_FullAdd.get()}) {
    if (sheet == nullptr) continue;
    platform::DrawSurface* surface = surfaceOf(sheet->m_SD);
    if (surface == nullptr) continue;
    if (surface->IsLost()) surface->Restore();
    if (sheet == m_lpFastFont_Half.get()) {
      FillHalfSheet();
    } else {
      FillFullSheet(true);
    }
  }
}

void Font::TextExtent(const char* szText, int* lpWidth, int* lpHeight) const {
  int width = 0, lines = 0;
  ForEachLine(szText != nullptr ? szText : "", [&](std::string_view line) {
    width = std::max(width, CharCount(line) * m_nSpacing);
    ++lines;
  });
  if (lpWidth != nullptr) *lpWidth = width;
  if (lpHeight != nullptr) *lpHeight = m_nLine * lines;
}

void Font::MeasureText(const char* szText, int* lpWidth, int* lpHeight) {
  if (m_nSpacing != 0) {
    TextExtent(szText, lpWidth, lpHeight);
    return;
  }
  int width = 0, lines = 0;
  platform::TextFont* face = TextFace();
  ForEachLine(szText != nullptr ? szText : "", [&](std::string_view line) {
    ++lines;
    if (line.empty() || face == nullptr) return;
    width = std::max(width, face->GetTextExtent(line.data(), static_cast<int>(line.size())).cx);
  });
  if (lpWidth != nullptr) *lpWidth = width;
  if (lpHeight != nullptr) *lpHeight = m_nLine * lines;
}

bool Font::BeginSpriteOn(DDSURFACEDATA* lpDst) {
  if (m_lpSprite == nullptr || !DDBeginScene()) return false;
  DDSetRenderTarget(0, lpDst);
  m_lpSprite->Begin(kSpriteFlags);
  return true;
}

void Font::EndSpriteOn() {
  m_lpSprite->End();
  DDSetRenderTarget(0, lpDTCon->lpRestRT);
}

void Font::Draw(DDSURFACEDATA* lpDst, int x, int y, const char* szText, int bPlain) {
  if (lpDst == nullptr || szText == nullptr) return;
  const int picture = bPlain != 0 ? 0 : m_bPicture;
  if (lpDTCon != nullptr) {
    DDResolveAlias(&lpDst);
    DDRedirectBackBuffer(&lpDst);
    if (lpDst->lpDT == nullptr) return;
    const bool direct = !Cached();
    if (lpDst->lpDT->bRenderTarget) {
      if (direct && !BeginSpriteOn(lpDst)) return;
      GlyphPass(lpDst, nullptr, x, y, lpDst, x, y, szText, picture);
      if (direct) m_lpSprite->End();
      PicturePass(lpDst, x, y, szText);
      if (direct) DDSetRenderTarget(0, lpDTCon->lpRestRT);
      return;
    }
    int w = 0, h = 0;
    MeasureText(szText, &w, &h);
    DDFillRect(&m_SDWork, 0, 0, w, h, 0);
    if (direct && !BeginSpriteOn(&m_SDWork)) return;
    GlyphPass(&m_SDWork, nullptr, 0, 0, lpDst, x, y, szText, picture);
    if (direct) m_lpSprite->End();
    PicturePass(&m_SDWork, 0, 0, szText);
    DDSetRenderTarget(0, lpDTCon->lpRestRT);
    DDBlt(lpDst, x, y, w, h, &m_SDWork, 0, 0, DDBLT_KEYED);
    return;
  }
  if (DDCtx == nullptr) return;
  int w = 0, h = 0;
  MeasureText(szText, &w, &h);
  WorkContext work(&m_SDWork, w, h, m_dwColor, m_lpFillInk);
  // A clear that is not the key shows through the copy: it is made whatever the glyphs.
  const bool clearShows = !WorkFillIsKey();
  if (!clearShows || work.Get() != nullptr) GlyphPass(&m_SDWork, &work, 0, 0, lpDst, x, y, szText, picture);
  work.Close();
  if (work.Opened()) DDBlt(lpDst, x, y, w, h, &m_SDWork, 0, 0, DDBLT_KEYED);
  PicturePass(lpDst, x, y, szText);
}

bool Font::WorkFillIsKey() {
  if (m_SDWork.lpDDraw == nullptr || m_SDWork.lpDDraw->lpSurface == nullptr) return false;
  const platform::DrawSurface& surface = *m_SDWork.lpDDraw->lpSurface;
  const std::optional<std::uint32_t> key = surface.ColorKey();
  if (!key.has_value()) return false;
  const int bits = 8 * platform::BytesPerPixel(surface.Format());
  const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  return ((PalNumToRGB(0) ^ *key) & mask) == 0;
}

void Font::DrawLineDirect(DDSURFACEDATA* lpDst, platform::DeviceContext* lpDC, int x, int y, const char* szLine,
                          int nCount) {
  if (lpDTCon != nullptr) {
    if (lpFont == nullptr) return;
    platform::PixelRect rect{x, y, x, y};
    lpFont->DrawText(m_lpSprite.get(), szLine, nCount, &rect, platform::kTextNoClip, m_dwColor);
    return;
  }
  (void)lpDst;
  if (m_hFont != nullptr && lpDC != nullptr) m_hFont->TextOut(*lpDC, x, y, szLine, nCount);
}

void Font::GlyphPass(DDSURFACEDATA* lpDirect, WorkContext* lpWork, int x, int y, DDSURFACEDATA* lpFinal, int fx, int fy,
                     const char* szText, int bPicture) {
  const auto context = [lpWork] { return lpWork != nullptr ? lpWork->Get() : nullptr; };
  DDBeginBatch(1);
  if (m_nSpacing == 0) {
    int lineOffset = 0;
    ForEachLine(szText, [&](std::string_view line) {
      if (!line.empty()) {
        DrawLineDirect(lpDirect, context(), x, y + lineOffset, line.data(), static_cast<int>(line.size()));
      }
      lineOffset += m_nLine;
    });
    DDFlushBatch();
    return;
  }
  const bool cached = Cached() && lpFinal != nullptr;
  const bool pictures = bPicture != 0 && m_lpPicture != nullptr &&
                        (m_lpPicture->lpDT != nullptr || m_lpPicture->lpDDraw != nullptr);
  int column = 0, line = 0;
  for (const char* p = szText; *p != '\0';) {
    if (IsDoubleAt(p)) {
      if (!(p[0] == "　"[0] && p[1] == "　"[1])) {
        if (!cached) {
          DirectGlyph(lpDirect, context(), x + column, y + line, p, 2);
        } else if (m_lpFastFont_FullAdd->DrawChar(lpFinal, fx + column, fy + line, p, DDBLT_KEYED) == 0) {
          if (m_lpFastFont_FullAdd->AddChar(p) == 0) {
            DirectGlyph(lpDirect, context(), x + column, y + line, p, 2);
          } else {
            DrawNewCell(lpFinal, m_lpFastFont_FullAdd->m_nCount - 1, p);
            m_lpFastFont_FullAdd->DrawCell(lpFinal, fx + column, fy + line, m_lpFastFont_FullAdd->m_nCount - 1,
                                           DDBLT_KEYED);
          }
        }
      }
      column += m_nSpacing;
      p += 2;
      continue;
    }
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\n') {
      line += m_nLine;
      column = 0;
    } else if (c == ' ' || (pictures && c >= 'a' && c <= 'z')) {
      column += m_nSpacing;
    } else {
      if (cached) {
        m_lpFastFont_Half->DrawCell(lpFinal, fx + column, fy + line, c, DDBLT_KEYED);
      } else {
        DirectGlyph(lpDirect, context(), x + column, y + line, p, 1);
      }
      column += m_nSpacing;
    }
    ++p;
  }
  DDFlushBatch();
}

void Font::DirectGlyph(DDSURFACEDATA* lpDst, platform::DeviceContext* lpDC, int x, int y, const char* szBytes,
                       int nCount) {
  platform::TextFont* face = TextFace();
  if (face == nullptr) return;
  int px = x, py = y;
  if (m_bCenter) {
    const platform::TextExtent size = face->GetTextExtent(szBytes, nCount);
    px = x + (m_nSpacing >> 1) - (size.cx >> 1);
    py = y + (m_nLine >> 1) - (size.cy >> 1);
  } else if (nCount == 1) {
    px = x + (m_nSpacing >> 3);
    py = y + (m_nLine >> 4) - 1;
  }
  if (lpDTCon != nullptr) {
    // With the cache on nobody has begun the sprite for this glyph.
    const bool own = Cached();
    if (own && !BeginSpriteOn(lpDst)) return;
    DrawLineDirect(lpDst, nullptr, px, py, szBytes, nCount);
    if (own) EndSpriteOn();
    return;
  }
  DrawLineDirect(lpDst, lpDC, px, py, szBytes, nCount);
}

// A glyph met after the sheet was filled is drawn into its cell as a direct glyph is, centred
// in the cell when the font centres, whatever the final target: the preset glyphs were placed
// that way when the sheet was filled, and a later one written at the cell's top-left on a
// render target would stand off its line beside them.
void Font::DrawNewCell(DDSURFACEDATA* /*lpFinal*/, int nIndex, const char* szBytes) {
  FastFont& sheet = *m_lpFastFont_FullAdd;
  const int cx = (nIndex % sheet.m_nColumns) * sheet.m_nCellW;
  const int cy = (nIndex / sheet.m_nColumns) * sheet.m_nCellH;
  if (lpDTCon != nullptr) {
    DirectGlyph(&sheet.m_SD, nullptr, cx, cy, szBytes, 2);
    return;
  }
  std::optional<platform::Palette> ink;
  if (DDBpp == 8) ink.emplace(InkLookupPalette(m_nColorIndex, m_dwColor));
  RecordContext dc(&sheet.m_SD, m_dwColor, ink ? &*ink : nullptr);
  if (dc.Get() != nullptr) DirectGlyph(&sheet.m_SD, dc.Get(), cx, cy, szBytes, 2);
}

void Font::PicturePass(DDSURFACEDATA* lpDst, int x, int y, const char* szText) {
  if (!m_bPicture || m_lpPicture == nullptr || m_nSpacing == 0) return;
  if (m_lpPicture->lpDT == nullptr && m_lpPicture->lpDDraw == nullptr) return;
  DDBeginBatch(0);
  int column = 0, line = 0;
  for (const char* p = szText; *p != '\0';) {
    if (IsDoubleAt(p)) {
      column += m_nSpacing;
      p += 2;
      continue;
    }
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 'a' && c <= 'z') {
      DDBlt(lpDst, x + column, y + line, m_nSpacing, m_nLine, m_lpPicture, m_nSpacing * (c - 'a'), 0, DDBLT_KEYED);
      column += m_nSpacing;
    } else if (c == '\n') {
      line += m_nLine;
      column = 0;
    } else {
      column += m_nSpacing;
    }
    ++p;
  }
  DDFlushBatch();
}

void Font::DrawF(DDSURFACEDATA* lpDst, int x, int y, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const std::string text = VFormat(szFormat, args);
  va_end(args);
  Draw(lpDst, x, y, text.c_str(), 0);
}

// Without a frame there is nothing to centre on: the numbers stand as given.
void Font::CentreOnFrame(int& x, int& y, int w, int h) const {
  if (m_lpFrame == nullptr) return;
  if (x == kCentreOnFrame) x = (m_lpFrame->nWidth >> 1) - (w >> 1);
  if (y == kCentreOnFrame) y = (m_lpFrame->nHeight >> 1) - (h >> 1);
}

void Font::DrawFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h) {
  CentreOnFrame(x, y, w, h);
  DDBltFrame(lpDst, x, y, w, h, m_lpFrame, m_nFrameThick, m_nFrameColor);
}

void Font::DrawBoxColor(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const char* szText, int nIndent,
                        DWORD /*dwColor*/) {
  if (szText == nullptr) szText = "";
  if (w == 0 || h == 0) {
    int tw = 0, th = 0;
    MeasureText(szText, &tw, &th);
    if (w == 0) w = nIndent + tw;
    if (h == 0) h = th;
  }
  DrawFrame(lpDst, x, y, w, h);
  CentreOnFrame(x, y, w, h);
  Draw(lpDst, x + nIndent, y, szText, 0);
}

void Font::DrawBox(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const char* szText, int nIndent) {
  DrawBoxColor(lpDst, x, y, w, h, szText, nIndent, m_dwColor);
}

void Font::DrawBoxF(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const std::string text = VFormat(szFormat, args);
  va_end(args);
  DrawBox(lpDst, x, y, w, h, text.c_str(), 0);
}

int DDCreateFonts(Font* lpFonts, FontDef* lpRows, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    const FontDef& row = lpRows[i];
    if (!lpFonts[i].Create(row.faceName, row.width, row.height, row.charSpacing, row.lineSpacing, row.colorIndex,
                           DDTableRow(row.frameRow), row.frameParam1, row.frameParam2, DDTableRow(row.sheetRow),
                           row.cacheMode)) {
      return 0;
    }
  }
  return 1;
}

int DDCreateNumberSheets(DDSURFACEDATA* lpRecords, const SurfaceDef* lpBlank, int nCount, Font* lpFonts,
                         const FontDef* lpRows) {
  for (int i = 0; i < nCount; ++i) {
    const SurfaceDef& blank = lpBlank[i];
    if (!DDCreateSurface(&lpRecords[i], 10 * lpRows[i].charSpacing, lpRows[i].lineSpacing, blank.colorKey,
                         blank.ddSystemMemory, blank.d3dMemoryType, blank.d3dAlias, 0)) {
      return 0;
    }
    DDDrawNumberSheet(&lpRecords[i], &lpFonts[i]);
  }
  return 1;
}

void DDDrawNumberSheet(DDSURFACEDATA* lpSD, Font* lpFont) {
  if (lpSD == nullptr || lpFont == nullptr) return;
  DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, 0);
  lpFont->Draw(lpSD, 0, 0, "0123456789", 0);
}
