/*
 * Keeps the game's 256-entry palette and its transparent colour for whichever backend is running:
 * lpDTCon being non-null selects the Direct3D rules, otherwise DirectDraw's DDCtx and
 * DDPixelFormat apply. A palette comes from an 8-bit bitmap's colour table, or, at 16 to 32 bits,
 * from a 16 x 16 block of the bitmap's pixels read by DDSetPalette_UnPal. The transparent colour
 * comes either from pixel (0, 0) of a bitmap or from an explicit RGB value, and ends up in
 * DDTransmitKey and the Direct3D context's keys. PalNumToRGB turns a palette index into the pixel
 * value each backend and depth draws with.
 */
#include "gfx/dd_palette.h"

#include <cstring>

#include "core/message_boxes.h"
#include "core/report_log.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/render_target.h"
#include "gfx/surface_lock.h"
#include "platform/video/pixel_format.h"

PALETTEENTRY DDPalette[256];
// DDRestore writes this copy back to the screen palette after an 8-bit surface loss.
PALETTEENTRY DDPaletteSaved[256];
// The transparent colour as a raw pixel value of the running depth; it is masked to 16 bits at
// 16-bit depth.
DWORD DDTransmitKey = 0;

namespace {

// Loads a bitmap file into a temporary record of the current depth, as the palette and the
// transparent colour read it: no colour key, system memory.
int LoadTemporaryRecord(DDSURFACEDATA& record, const char* szFileName) {
  // Returns 0 on success, as DDLoadPaletteFromFile's check of it shows.
  return DDCreateSurfaceFromFile(&record, szFileName, 0, DDBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0);
}

void SetScreenPalette(const PALETTEENTRY* lpPalette) {
  // Only a palette made by the DirectDraw start-up can be set; otherwise the call does nothing.
  if (lpDDPalette == nullptr) return;
  platform::PaletteEntry entries[256];
  for (int i = 0; i < 256; ++i) {
    entries[i] = {lpPalette[i].peRed, lpPalette[i].peGreen, lpPalette[i].peBlue, lpPalette[i].peFlags};
  }
  lpDDPalette->SetEntries(0, 256, entries);
}

RGBTRIPLE AsTriple(std::uint32_t xrgb) {
  // RGBTRIPLE stores blue first, so the low byte is blue. For example, 0x00123456 gives blue 0x56,
  // green 0x34 and red 0x12.
  return RGBTRIPLE{static_cast<BYTE>(xrgb), static_cast<BYTE>(xrgb >> 8), static_cast<BYTE>(xrgb >> 16)};
}

DWORD ReadPixel(const cSurfaceLock& lock, int x, int y) {
  // The pitch is multiplied by the byte size here, so m_nPitch counts pixels. For example, y 8, x
  // 3, pitch 640 and 2 bytes give (5120 + 3) * 2 = 10246.
  const BYTE* p = lock.m_lpBits + (static_cast<std::ptrdiff_t>(y) * lock.m_nPitch + x) * lock.m_nBytes;
  DWORD value = 0;
  // Only m_nBytes bytes are copied into a zeroed DWORD, so for a 16-bit pixel on a little-endian
  // machine the upper half stays 0.
  std::memcpy(&value, p, static_cast<std::size_t>(lock.m_nBytes));
  return value;
}

// Relies on maximum being a run of low bits, such as 31 or 63, so that it works as the field's
// mask.
DWORD Field(DWORD pixel, int shift, int maximum) { return (pixel >> shift) & static_cast<DWORD>(maximum); }

// The bitmap's colour-table entry 0 when it is an 8-bit bitmap; false for any other bitmap.
bool ColorTableEntry0(const char* szFileName, RGBTRIPLE& entry) {
  platform::BmpImage bitmap;
  // Loads the file a second time just to read its colour table. Hi-colour bitmaps leave entry
  // untouched.
  if (!DDLoadBitmapFile(szFileName, bitmap) || bitmap.bitsPerPixel != 8) return false;
  entry = AsTriple(bitmap.colors[0]);
  return true;
}

void TakeTransmitD3D(const cSurfaceLock& lock, const char* szFileName) {
  const DWORD texel = ReadPixel(lock, 0, 0);
  // At 32 bits the texel's bytes 2, 1 and 0 are red, green and blue.
  if (DDBpp == 32) {
    DDSetTransmit(static_cast<BYTE>(texel >> 16), static_cast<BYTE>(texel >> 8), static_cast<BYTE>(texel));
    return;
  }
  if (DDBpp != 16) return;
  // At 16 bits the key keeps only the low 16 bits. The colour is then split into fields using
  // DDPixelFormat, which the Direct3D 16-bit start-up set to the 1555 texture layout.
  DDTransmitKey = texel & 0xFFFF;
  ColorTableEntry0(szFileName, lpDTCon->rgbKey16);
  const DDPixelLayout& f = DDPixelFormat;
  DDSetTransmit(static_cast<BYTE>(Field(texel, f.nRedShift, f.nRedMax)),
                static_cast<BYTE>(Field(texel, f.nGreenShift, f.nGreenMax)),
                static_cast<BYTE>(Field(texel, f.nBlueShift, f.nBlueMax)));
  ErrLogf("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", lpDTCon->wTransmit_16);
}

void TakeTransmitDD(const cSurfaceLock& lock, const char* szFileName) {
  // Under DirectDraw the raw pixel itself becomes the key, with no splitting into channels; 24-bit
  // and other depths leave the key unchanged.
  if (DDBpp != 8 && DDBpp != 16 && DDBpp != 32) return;
  DDTransmitKey = ReadPixel(lock, 0, 0);
  if (DDBpp == 16 && DDCtx != nullptr) ColorTableEntry0(szFileName, DDCtx->rgbKey16);
}

// The transparent colour as the Direct3D 16-bit back buffer holds it. The arguments are field
// values of the texture layout, widened to 8 bits; the 16-bit key is that colour packed as the
// device packs a clear of it, so that it is the very pixel a key clear leaves on the back buffer.
void SetBackBufferKeys16(BYTE cbRed, BYTE cbGreen, BYTE cbBlue) {
  const DDPixelLayout& t = DDPixelFormat;
  const int red = platform::FieldToComponent(cbRed, t.nRedMax);
  const int green = platform::FieldToComponent(cbGreen, t.nGreenMax);
  const int blue = platform::FieldToComponent(cbBlue, t.nBlueMax);
  // The 32-bit key is always opaque (alpha 0xFF). The 16-bit one is derived from it in the back
  // buffer's own format.
  lpDTCon->dwBackKey =
      0xFF000000u | static_cast<DWORD>(red) << 16 | static_cast<DWORD>(green) << 8 | static_cast<DWORD>(blue);
  lpDTCon->wBackKey16 = static_cast<WORD>(platform::PackArgbNearest(lpDTCon->dwBackKey, lpDTCon->BackBufferFormat));
}

// An entry as a 16-bit DirectDraw pixel. Its bytes already hold each channel at the screen's
// own precision (the hi-colour palette loader writes them so), so each is masked and shifted
// into place, not scaled as a 0..255 component would be.
DWORD MaskedEntry16(const DDPixelLayout& f, const PALETTEENTRY& e) {
  // For example, with the 565 layout an entry (31, 63, 31) gives 0xF800 | 0x07E0 | 0x001F =
  // 0xFFFF.
  return (e.peRed & static_cast<DWORD>(f.nRedMax)) << f.nRedShift |
         (e.peGreen & static_cast<DWORD>(f.nGreenMax)) << f.nGreenShift |
         (e.peBlue & static_cast<DWORD>(f.nBlueMax)) << f.nBlueShift;
}

}  // namespace

// Returns false only for a null table or an unreadable file. A hi-colour read that fails after
// that still returns true and leaves the table as the colour table set it.
bool DDLoadPaletteFromFile(PALETTEENTRY* lpPalette, const char* szFileName) {
  platform::BmpImage bitmap;
  if (lpPalette == nullptr || !DDLoadBitmapFile(szFileName, bitmap)) return false;
  if (bitmap.bitsPerPixel == 8 && lpDTCon != nullptr) {
    for (int i = 0; i < 256; ++i) {
      const RGBTRIPLE c = AsTriple(bitmap.colors[static_cast<std::size_t>(i)]);
      // Under Direct3D each entry's flags byte is 255; DDSetPalette_UnPal fills that byte with the
      // pixel's alpha at 32 bits.
      lpPalette[i] = {c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255};
    }
  } else if (bitmap.bitsPerPixel == 8 && DDBpp == 8) {
    for (int i = 0; i < 256; ++i) {
      const RGBTRIPLE c = AsTriple(bitmap.colors[static_cast<std::size_t>(i)]);
      // The same twenty system entries as the start-up's placeholder are marked explicit.
      const BYTE flags = i <= 9 || i >= 246 ? PC_EXPLICIT : PC_RESERVED;
      lpPalette[i] = {c.rgbtRed, c.rgbtGreen, c.rgbtBlue, flags};
    }
  }
  if (DDBpp == 8) {
    // At 8 bits the table goes straight to the hardware palette, and no pixels are read.
    SetScreenPalette(lpPalette);
    return true;
  }
  if (DDBpp == 16 || DDBpp == 24 || DDBpp == 32) {
    DDSURFACEDATA record;
    // At hi-colour depths the bitmap's pixel block overrides the entries it covers, even when an
    // 8-bit colour table filled them first. The temporary record is released whether or not it
    // loaded.
    if (LoadTemporaryRecord(record, szFileName) == 0) DDSetPalette_UnPal(lpPalette, &record);
    DDReleaseSurface(&record);
  }
  return true;
}

// Takes the transparent colour from pixel (0, 0) of a bitmap. Returns 1 on success and 0 when the
// bitmap cannot be made or locked.
int DDSetTransmit(const char* szFileName) {
  DDSURFACEDATA record;
  if (!DDSurfaceErrorText(LoadTemporaryRecord(record, szFileName))) {
    ErrLogf("%s 作成失敗！", szFileName);
    return 0;
  }
  {
    cSurfaceLock lock(&record);
    if (lock.m_lpBits == nullptr) {
      ErrLog("Lock 失敗！");
      return 0;
    }
    if (lpDTCon != nullptr) {
      TakeTransmitD3D(lock, szFileName);
    } else {
      TakeTransmitDD(lock, szFileName);
    }
  }
  DDReleaseSurface(&record);
  return 1;
}

void DDSetKeyColor16(BYTE cbRed, BYTE cbGreen, BYTE cbBlue) {
  if (DDBpp != 16) return;
  // Channels are given in red, green, blue order but stored blue first. Both contexts that exist
  // receive the colour.
  const RGBTRIPLE key{cbBlue, cbGreen, cbRed};
  if (lpDTCon != nullptr) lpDTCon->rgbKey16 = key;
  if (DDCtx != nullptr) DDCtx->rgbKey16 = key;
}

void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue) {
  if (lpDTCon != nullptr) {
    lpDTCon->rgbTransmit = RGBTRIPLE{cbBlue, cbGreen, cbRed};
    ErrLogf(
        "SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,lpDTCon->rgbTransmit.rgbtBlue "
        "= %d",
        cbRed, cbGreen, cbBlue);
    // At 32 bits the texture clear value and DDTransmitKey become 0, and the back-buffer key is
    // the opaque colour. For example, (255, 0, 255) gives 0xFFFF00FF. The 16-bit keys are zeroed.
    if (DDBpp == 32) {
      lpDTCon->dwTexClear = 0;
      lpDTCon->dwBackKey = 0xFF000000u | static_cast<DWORD>(cbRed) << 16 | static_cast<DWORD>(cbGreen) << 8 | cbBlue;
      lpDTCon->wTransmit_16 = 0;
      lpDTCon->wBackKey16 = 0;
      DDTransmitKey = lpDTCon->dwTexClear;
    } else if (DDBpp == 16) {
      lpDTCon->dwTexClear = 0;
      lpDTCon->wTransmit_16 = 0;
      SetBackBufferKeys16(cbRed, cbGreen, cbBlue);
    }
    return;
  }
  // Under DirectDraw only 16 and 32 bits pack the colour; other depths leave DDTransmitKey
  // unchanged.
  if (DDBpp != 16 && DDBpp != 32) return;
  const DDPixelLayout& f = DDPixelFormat;
  DDTransmitKey = f.Pack(cbRed, cbGreen, cbBlue);
  if (DDBpp != 16) return;
  DDTransmitKey &= 0xFFFF;
  ErrLog("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
  // Widens each field of the packed key back to a 0..255 component, so the debug box shows the
  // colour the 16-bit key actually holds.
  const auto widen = [](DWORD key, int shift, int maximum) {
    return platform::FieldToComponent(Field(key, shift, maximum), maximum);
  };
  DebugBoxF("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(DDTransmitKey), cbRed, cbGreen, cbBlue,
            widen(DDTransmitKey, f.nRedShift, f.nRedMax), widen(DDTransmitKey, f.nGreenShift, f.nGreenMax),
            widen(DDTransmitKey, f.nBlueShift, f.nBlueMax));
}

DWORD PalNumToRGB(DWORD dwPalNum) {
  // Indices above 255 log and give 0.
  if (dwPalNum > 255) {
    ErrLogf("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(dwPalNum));
    return 0;
  }
  const PALETTEENTRY& e = DDPalette[dwPalNum];
  const DWORD r = e.peRed, g = e.peGreen, b = e.peBlue;
  if (lpDTCon != nullptr) {
    switch (DDBpp) {
      case 8: return dwPalNum;
      case 16:
      // Under Direct3D at 16 or 32 bits, index 0 gives the texture clear value; any other index is
      // opaque ARGB. For example, entry (255, 128, 0) gives 0xFFFF8000.
      case 32: return dwPalNum == 0 ? lpDTCon->dwTexClear : 0xFF000000u | r << 16 | g << 8 | b;
      // The 24-bit case places red in the low byte, the reverse of the other depths.
      case 24: return r | g << 8 | b << 16;
      default: return 0;
    }
  }
  const DDPixelLayout& f = DDPixelFormat;
  switch (DDBpp) {
    case 8: return dwPalNum;
    // The entry's bytes are already field values at the screen's precision, so they are masked in
    // rather than scaled.
    case 16: return MaskedEntry16(f, e);
    case 24:
    case 32: return r << 16 | g << 8 | b;
    default: return 0;
  }
}

WORD DDPalToRGB16(const PALETTEENTRY* lpEntry) {
  if (lpDTCon != nullptr) {
    // Direct3D is refused and returns 0, because DDPixelFormat there describes textures, not the
    // screen.
    ErrLog("DDPalToRGB16はDirect3Dでは未対応");
    return 0;
  }
  return static_cast<WORD>(MaskedEntry16(DDPixelFormat, *lpEntry));
}

int DDSetPalette_UnPal(PALETTEENTRY* lpPalette, DDSURFACEDATA* lpSD) {
  if (lpDTCon != nullptr) {
    // Under Direct3D the record is swapped for the one it aliases and for the back buffer's
    // redirection before locking, so the lock reads the surface that actually holds the pixels.
    DDResolveAlias(&lpSD);
    DDRedirectBackBuffer(&lpSD);
  }
  cSurfaceLock lock(lpSD);
  if (lock.m_lpBits == nullptr) {
    if (lpDTCon != nullptr) ErrLogf("DDSetPalette_UnPal Lock Err");
    // A failed lock returns 1, like success, and leaves the table unchanged.
    return 1;
  }
  const DDPixelLayout& f = DDPixelFormat;
  const auto widen = [](DWORD p, int shift, int maximum) {
    return static_cast<BYTE>(platform::FieldToComponent(Field(p, shift, maximum), maximum));
  };
  for (int n = 0; n < 256; ++n) {
    // Entry n comes from column n % 16 of rows 8 to 23. For example, n = 37 reads pixel (5, 10).
    const int x = n % 16, y = 8 + n / 16;
    // A bitmap too small for the 16 x 16 block leaves the entries it does not hold unchanged.
    if (x >= lock.m_lpSD->nWidth || y >= lock.m_lpSD->nHeight) continue;
    const DWORD p = ReadPixel(lock, x, y);
    PALETTEENTRY& e = lpPalette[n];
    if (lpDTCon != nullptr && DDBpp == 16) {
      // A pixel with zero alpha is treated as transparent and keeps the entry as it was. The other
      // pixels are widened to 8-bit components.
      if (Field(p, f.nAlphaShift, f.nAlphaMax) == 0) continue;
      e.peRed = widen(p, f.nRedShift, f.nRedMax);
      e.peGreen = widen(p, f.nGreenShift, f.nGreenMax);
      e.peBlue = widen(p, f.nBlueShift, f.nBlueMax);
    } else if (lpDTCon != nullptr && DDBpp == 32) {
      if ((p >> 24) == 0) continue;
      e = {static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p), static_cast<BYTE>(p >> 24)};
    } else if (lpDTCon == nullptr && DDBpp == 16) {
      // DirectDraw keeps the raw field values unscaled, which is the form MaskedEntry16 expects to
      // read back.
      e.peRed = static_cast<BYTE>(Field(p, f.nRedShift, f.nRedMax));
      e.peGreen = static_cast<BYTE>(Field(p, f.nGreenShift, f.nGreenMax));
      e.peBlue = static_cast<BYTE>(Field(p, f.nBlueShift, f.nBlueMax));
    } else if (lpDTCon == nullptr && DDBpp == 32) {
      // The alpha byte lands in peFlags.
      e = {static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p), static_cast<BYTE>(p >> 24)};
    }
  }
  return 1;
}
