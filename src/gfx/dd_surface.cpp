/*
 * Creates, loads and destroys surface records for whichever backend is active: Direct3D when
 * lpDTCon is set, otherwise DirectDraw through lpDD. The public entry points check the backend
 * objects, allocate the record's backend part and hand the work to a per-backend helper. A
 * Direct3D record that has a texture gets a size rounded and checked against the device caps, a
 * four-vertex buffer, a texture id and an entry in SurfaceList. The same helpers run again with
 * bRestore set to rebuild textures after device loss, without renumbering or re-registering the
 * record.
 */
#include "gfx/dd_surface.h"

#include <algorithm>

#include "core/close_request.h"
#include "core/message_boxes.h"
#include "core/report_log.h"
#include "gfx/bitmap_copy.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/render_target.h"
#include "platform/video/texture_loader.h"

namespace {

using platform::MemoryPool;
using platform::PixelFormat;
using platform::Succeeded;
using platform::TextureUsage;
using platform::VideoResult;

// Turns a failing VideoResult into the int code that the file-loading functions return. Their
// success value is 0, so only failures pass through here.
int HResult(VideoResult result) { return static_cast<int>(platform::ResultCode(result)); }

// The fatal path of a texture in system memory: the fatal text (when set) and a close request.
void FatalTextureFailure() {
  // The box appears only with a Direct3D context and a set text. The close request is posted in
  // every case.
  if (lpDTCon != nullptr && !lpDTCon->strFatalTexture.empty()) ErrorBox(lpDTCon->strFatalTexture);
  PostCloseRequest();
}

// Drops all four interfaces, so a record created from scratch has no texture. The system-memory
// branches below test for a null lpTexture.
void ResetInterfaces(DTTEXTUREDATA& dt) {
  dt.lpSurface.reset();
  dt.lpSystemSurface.reset();
  dt.lpVB.reset();
  dt.lpTexture.reset();
}

bool CreateRecordVertexBuffer(DTTEXTUREDATA& dt, VideoResult& result) {
  // Four vertices: one quad per record.
  result = lpDevice->CreateVertexBuffer(4, MemoryPool::Managed, dt.lpVB);
  return Succeeded(result);
}

// The texture's size on this device, with the warning lines when it is beyond the maximum.
void SizeTexture(int& nTexWidth, int& nTexHeight, const char* szName) {
  // Rounding comes first, so the check sees the size the device will allocate. With bPow2, a
  // 300x200 image is checked as 512x256. The check logs the limit it broke, and this line adds the
  // name.
  DDRoundTextureSize(&nTexWidth, &nTexHeight);
  if (DDCheckTextureSize(nTexWidth, nTexHeight)) return;
  if (szName == nullptr) {
    LogMirror("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
  } else {
    LogMirror("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", szName);
  }
}

// Takes the texture's top level and copies its format, pool and real size into Desc, which callers
// read for nTexWidth and nTexHeight. A missing texture is logged as an invalid call and fails.
bool TakeLevel(DTTEXTUREDATA& dt) {
  if (dt.lpTexture == nullptr) {
    LogMirror("GetSurfaceLevel Err hr = %x", platform::ResultCode(VideoResult::InvalidCall));
    return false;
  }
  dt.lpSurface = dt.lpTexture->Level();
  dt.Desc = {dt.lpSurface->Format(), dt.lpSurface->Pool(), dt.lpSurface->Width(), dt.lpSurface->Height()};
  return true;
}

void ClearRenderTarget(DDSURFACEDATA* lpSD, D3DCOLOR dwColor) {
  // When the target cannot be set, nothing is cleared and the render target is left as it was.
  if (!DDSetRenderTarget(0, lpSD)) return;
  lpDevice->Clear(nullptr, 0, dwColor);
  DDSetRenderTarget(0, lpDTCon->lpRestRT);
}

bool CreateSurfaceD3D(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int nColorKey, int nDDMemory, int nMemoryType,
                      int bNoTexture, int bRestore) {
  DTTEXTUREDATA& dt = *lpSD->lpDT;
  // A first creation names the record, resets its interfaces and takes a new texture id and vertex
  // buffer. A restore keeps all of these and only rebuilds the texture.
  if (!bRestore) {
    DDCopyName(lpSD->szSurfaceType, "OffScreen");
    DDCopyName(lpSD->szFileName, "E");
    dt.nMemoryType = static_cast<DTMEMORYTYPE>(nMemoryType);
    ResetInterfaces(dt);
    dt.bColorKey = nColorKey == 1;
    if (!bNoTexture) {
      dt.nTextureId = lpDTCon->nNextTextureId++;
      VideoResult made;
      if (!CreateRecordVertexBuffer(dt, made)) {
        LogMirror("CreateVertexBuffer Err");
        return false;
      }
    }
  }
  // A record without a texture stores only its sizes. Texture size equals the requested size, and
  // the record is never added to SurfaceList.
  if (bNoTexture) {
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nDDMemory = nDDMemory;
    return true;
  }
  int texWidth = nWidth, texHeight = nHeight;
  SizeTexture(texWidth, texHeight, nullptr);
  int type = nMemoryType == DTMEMORYTYPE_VIDEO_NORT ? DTMEMORYTYPE_VIDEO_RT : nMemoryType;
  if (type == DTMEMORYTYPE_VIDEO_RT) {
    dt.bRenderTarget = 1;
    const VideoResult made = lpDevice->CreateTexture(texWidth, texHeight, lpDTCon->TextureFormat,
                                                     TextureUsage::RenderTarget, MemoryPool::Default, dt.lpTexture);
    // Running out of video memory falls through to the system-memory branch with the type changed.
    // Any other failure returns false without the fatal path.
    if (made == VideoResult::OutOfVideoMemory) {
      LogMirror("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
      type = DTMEMORYTYPE_SYSTEM;
      dt.nMemoryType = DTMEMORYTYPE_SYSTEM;
    } else if (!Succeeded(made)) {
      return false;
    }
  }
  // Restoring keeps a system-memory texture; one that fell back while restoring has none yet.
  if (type == DTMEMORYTYPE_SYSTEM && (!bRestore || dt.lpTexture == nullptr)) {
    dt.bRenderTarget = 0;
    const VideoResult made = lpDevice->CreateTexture(texWidth, texHeight, lpDTCon->TextureFormat, TextureUsage::Dynamic,
                                                     MemoryPool::SystemMemory, dt.lpTexture);
    if (!Succeeded(made)) {
      LogMirror("D3DXCreateTexture Err hr = %x", platform::ResultCode(made));
      FatalTextureFailure();
      return false;
    }
  }
  if (!TakeLevel(dt)) return false;
  // Only a first-created render target gets a system-memory plain surface of the same format and
  // size. A restore keeps the one it has.
  if (type == DTMEMORYTYPE_VIDEO_RT && !bRestore) {
    const VideoResult made = lpDevice->CreateOffscreenPlainSurface(dt.Desc.Width, dt.Desc.Height, dt.Desc.Format,
                                                                   MemoryPool::SystemMemory, dt.lpSystemSurface);
    if (!Succeeded(made)) {
      LogMirror("CreateOffscreenPlainSurface Err hr = %x", platform::ResultCode(made));
      FatalTextureFailure();
      return false;
    }
  }
  lpSD->nWidth = nWidth;
  lpSD->nHeight = nHeight;
  lpSD->nTexWidth = dt.Desc.Width;
  lpSD->nTexHeight = dt.Desc.Height;
  // A render target starts filled with dwBackKey, the transparent colour in back-buffer form.
  if (dt.bRenderTarget) ClearRenderTarget(lpSD, lpDTCon->dwBackKey);
  // Registered only on first creation, so a restore does not add a second entry.
  if (!bRestore) SurfaceList.push_back(lpSD);
  return true;
}

bool CreateSurfaceDD(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int nColorKey, int nDDMemory) {
  DDRAWDATA& dd = *lpSD->lpDDraw;
  // nDDMemory 1 insists on system memory. Any other value tries the default pool first and falls
  // back to system memory; the record's nDDMemory then says which pool was used (1 system, 0
  // default).
  const bool system = nDDMemory == 1;
  VideoResult made =
      lpDD->CreateSurface(nWidth, nHeight, system ? MemoryPool::SystemMemory : MemoryPool::Default, dd.lpSurface);
  int used = system ? 1 : 0;
  if (!Succeeded(made)) {
    if (system) {
      LogMirror("CreateSurface System Err");
      return false;
    }
    made = lpDD->CreateSurface(nWidth, nHeight, MemoryPool::SystemMemory, dd.lpSurface);
    if (!Succeeded(made)) {
      LogMirror("CreateSurface Video -> System Err");
      return false;
    }
    used = 1;
  }
  // A failed colour key is only logged; the surface is still returned as created.
  if (nColorKey == 1 && !Succeeded(dd.lpSurface->SetColorKey(DDTransmitKey, DDTransmitKey))) {
    LogMirror("SetColorKey Err");
  }
  // The record has its size before the fill, so a new surface really starts as palette colour 0.
  lpSD->nWidth = lpSD->nTexWidth = nWidth;
  lpSD->nHeight = lpSD->nTexHeight = nHeight;
  lpSD->nDDMemory = used;
  DDFillRect(lpSD, 0, 0, nWidth, nHeight, 0);
  return true;
}

std::uint32_t FileTextureKey() {
  // The loader's key as opaque ARGB, taken from rgbKey16 at 16 bpp and from rgbTransmit otherwise.
  // For example, red 255, green 0, blue 255 gives 0xFFFF00FF.
  const RGBTRIPLE& key = DDBpp == 16 ? lpDTCon->rgbKey16 : lpDTCon->rgbTransmit;
  return 0xFF000000u | static_cast<std::uint32_t>(key.rgbtRed) << 16 | static_cast<std::uint32_t>(key.rgbtGreen) << 8 |
         key.rgbtBlue;
}

// Returns 0 on success or a result code. Video-memory file textures go to the managed pool and are
// never render targets, so bRenderTarget is 0 on both paths.
int CreateFileTexture(DDSURFACEDATA* lpSD, const platform::BmpImage& bitmap, const char* szFileName, int nMemoryType,
                      int bRestore) {
  DTTEXTUREDATA& dt = *lpSD->lpDT;
  int texWidth = bitmap.width, texHeight = bitmap.height;
  SizeTexture(texWidth, texHeight, szFileName);
  const std::uint32_t key = FileTextureKey();
  int type = nMemoryType;
  if (type == DTMEMORYTYPE_VIDEO_NORT) {
    ErrLog(
        "DDCreateSurfaceFromFile Err "
        "DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
    type = DTMEMORYTYPE_VIDEO_RT;
  }
  if (type == DTMEMORYTYPE_VIDEO_RT) {
    dt.bRenderTarget = 0;
    const VideoResult made =
        platform::CreateTextureFromBitmap(*lpDevice, bitmap, texWidth, texHeight, lpDTCon->TextureFormat,
                                          TextureUsage::None, MemoryPool::Managed, key, dt.lpTexture);
    // As with blank records, running out of video memory falls back to a system-memory texture. A
    // system texture that is kept across a restore is not rebuilt.
    if (made == VideoResult::OutOfVideoMemory) {
      LogMirror("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", szFileName);
      type = DTMEMORYTYPE_SYSTEM;
      dt.nMemoryType = DTMEMORYTYPE_SYSTEM;
    } else if (!Succeeded(made)) {
      LogMirror("テクスチャの作成に失敗。(%s)", szFileName);
      return HResult(made);
    }
  }
  if (type == DTMEMORYTYPE_SYSTEM && (!bRestore || dt.lpTexture == nullptr)) {
    dt.bRenderTarget = 0;
    const VideoResult made =
        platform::CreateTextureFromBitmap(*lpDevice, bitmap, texWidth, texHeight, lpDTCon->TextureFormat,
                                          TextureUsage::Dynamic, MemoryPool::SystemMemory, key, dt.lpTexture);
    if (!Succeeded(made)) {
      LogMirror("D3DXCreateTextureFromFileEx Err %x %s", platform::ResultCode(made), szFileName);
      FatalTextureFailure();
      return HResult(made);
    }
  }
  return TakeLevel(dt) ? 0 : HResult(VideoResult::InvalidCall);
}

int CreateSurfaceFromFileD3D(DDSURFACEDATA* lpSD, const char* szFileName, int nColorKey, int nBpp, int nDDMemory,
                             int nMemoryType, int bAlias, int bIndexMap, int nMirrorWidth, int nMirrorHeight,
                             int bRestore) {
  DTTEXTUREDATA& dt = *lpSD->lpDT;
  if (!bRestore) {
    DDCopyName(lpSD->szSurfaceType, "OffScreenFromFile");
    DDCopyName(lpSD->szFileName, szFileName);
    dt.nMemoryType = static_cast<DTMEMORYTYPE>(nMemoryType);
    ResetInterfaces(dt);
    dt.bColorKey = nColorKey == 1;
    // An alias gets no texture id, vertex buffer or texture of its own. Below, it takes only the
    // bitmap's size.
    if (!bAlias) {
      dt.nTextureId = lpDTCon->nNextTextureId++;
      VideoResult made;
      if (!CreateRecordVertexBuffer(dt, made)) {
        LogMirror("CreateVertexBuffer Err %x", platform::ResultCode(made));
        return HResult(made);
      }
    }
  }
  platform::BmpImage bitmap;
  // The bitmap is read on every call, restores included, because the texture is built from its
  // pixels. An empty name fails without a log line.
  if (!DDLoadBitmapFile(szFileName, bitmap)) {
    if (szFileName[0] != '\0') LogMirror("LoadImage Err %s", szFileName);
    return DDSURF_LOADIMAGE_ERR;
  }
  if (bAlias) {
    lpSD->nWidth = lpSD->nTexWidth = bitmap.width;
    lpSD->nHeight = lpSD->nTexHeight = bitmap.height;
  } else {
    if (const int result = CreateFileTexture(lpSD, bitmap, szFileName, nMemoryType, bRestore); result != 0) {
      return result;
    }
    lpSD->nWidth = bitmap.width;
    lpSD->nHeight = bitmap.height;
    lpSD->nTexWidth = dt.Desc.Width;
    lpSD->nTexHeight = dt.Desc.Height;
    // With a mirror size, an unmirrored copy of the same file is loaded into a temporary record
    // (no alias, no mirror, not a restore). CreateMirror builds this record from it, and the
    // temporary is destroyed whatever the outcome.
    if (nMirrorWidth != 0 || nMirrorHeight != 0) {
      DDSURFACEDATA unmirrored;
      DDCreateSurfaceFromFile(&unmirrored, szFileName, nColorKey, nBpp, nDDMemory, nMemoryType, 0, bIndexMap, 0, 0, 0);
      const bool mirrored = CreateMirror(lpSD, &unmirrored, nMirrorWidth, nMirrorHeight);
      DDDestroySurface(&unmirrored);
      if (!mirrored) {
        LogMirror("CreateMirror Err");
        return DDSURF_MIRROR_ERR;
      }
    }
    // Only non-alias records created for the first time enter SurfaceList.
    if (!bRestore) SurfaceList.push_back(lpSD);
  }
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  lpSD->nDDMemory = nDDMemory;
  // The index map is built only when asked for and nBpp is not 8. Otherwise it is emptied, so no
  // map from an earlier load stays.
  if (bIndexMap && nBpp != 8) {
    DDBuildIndexMap(&dt.IndexMap, lpSD);
  } else {
    dt.IndexMap.clear();
  }
  return 0;
}

// Reads the bitmap for its size and creates a blank surface of that size through the public entry
// point, which takes the DirectDraw path here. CopyBitmap then fills it from the named file.
int CreateSurfaceFromFileDD(DDSURFACEDATA* lpSD, const char* szFileName, int nColorKey, int nBpp, int nDDMemory,
                            int bIndexMap, int nMirrorWidth, int nMirrorHeight) {
  platform::BmpImage bitmap;
  if (!DDLoadBitmapFile(szFileName, bitmap)) {
    ErrLog(szFileName);
    return DDSURF_LOADIMAGE_ERR;
  }
  if (!DDCreateSurface(lpSD, bitmap.width, bitmap.height, nColorKey, nDDMemory, 0, 0, 0)) {
    return DDSURF_CREATESURFACE_ERR;
  }
  if (!CopyBitmap(lpSD, szFileName, nBpp, bIndexMap, nMirrorWidth, nMirrorHeight)) return DDSURF_LOADIMAGE_ERR;
  lpSD->nWidth = lpSD->nTexWidth = bitmap.width;
  lpSD->nHeight = lpSD->nTexHeight = bitmap.height;
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  DDCopyName(lpSD->szFileName, szFileName);
  lpSD->nDDMemory = nDDMemory;
  return 0;
}

// Removes the record and any entry sharing its nonzero texture id; id 0 matches only the record
// itself. The loop advances by erase's result, so adjacent matches are all removed.
void RemoveFromSurfaceList(DDSURFACEDATA* lpSD, int nTextureId) {
  for (auto it = SurfaceList.begin(); it != SurfaceList.end();) {
    DDSURFACEDATA* entry = *it;
    const bool sameTexture = entry->lpDT != nullptr && entry->lpDT->nTextureId == nTextureId && nTextureId != 0;
    it = entry == lpSD || sameTexture ? SurfaceList.erase(it) : std::next(it);
  }
}

}  // namespace

// nMemoryType, bNoTexture and bRestore matter only under Direct3D. Creation fails when the active
// backend's device is missing.
bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int nColorKey, int nDDMemory, int nMemoryType,
                     int bNoTexture, int bRestore) {
  if (lpSD == nullptr) return false;
  if (lpDTCon != nullptr && lpDevice == nullptr) return false;
  if (lpDTCon == nullptr && lpDD == nullptr) return false;
  lpSD->AllocBackendPart();
  if (lpDTCon != nullptr) {
    return CreateSurfaceD3D(lpSD, nWidth, nHeight, nColorKey, nDDMemory, nMemoryType, bNoTexture, bRestore);
  }
  return CreateSurfaceDD(lpSD, nWidth, nHeight, nColorKey, nDDMemory);
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* szFileName, int nColorKey, int nBpp, int nDDMemory,
                            int nMemoryType, int bAlias, int bIndexMap, int nMirrorWidth, int nMirrorHeight,
                            int bRestore) {
  if (lpSD == nullptr) return DDSURF_CREATESURFACE_ERR;
  // A null name is read as empty, so the code below can index and print it.
  if (szFileName == nullptr) szFileName = "";
  if (lpDTCon != nullptr) {
    if (lpDevice == nullptr) return DDSURF_CREATESURFACE_ERR;
    lpSD->AllocBackendPart();
    return CreateSurfaceFromFileD3D(lpSD, szFileName, nColorKey, nBpp, nDDMemory, nMemoryType, bAlias, bIndexMap,
                                    nMirrorWidth, nMirrorHeight, bRestore);
  }
  if (lpDD == nullptr) return DDSURF_CREATESURFACE_ERR;
  return CreateSurfaceFromFileDD(lpSD, szFileName, nColorKey, nBpp, nDDMemory, bIndexMap, nMirrorWidth, nMirrorHeight);
}

// Logs the name of the three listed error codes and returns false for them. Any other code, 0
// included, returns true with no log.
bool DDSurfaceErrorText(int nCode) {
  switch (nCode) {
    case DDSURF_CREATESURFACE_ERR: ErrLog("CREATESURFACE_ERR"); return false;
    case DDSURF_LOADIMAGE_ERR: ErrLog("LOADIMAGE_ERR"); return false;
    case DDSURF_SETCOLORKEY_ERR: ErrLog("SETCOLORKEY_ERR"); return false;
    default: return true;
  }
}

void DDDestroySurface(DDSURFACEDATA* lpSD) {
  if (lpSD == nullptr) return;
  if (DTTEXTUREDATA* dt = lpSD->lpDT; dt != nullptr) {
    // An alias (lpAliasSrc set) frees only its own Direct3D part. The interfaces and SurfaceList
    // entries belong to its source.
    if (lpSD->lpAliasSrc == nullptr) {
      ResetInterfaces(*dt);
      RemoveFromSurfaceList(lpSD, dt->nTextureId);
    }
    delete dt;
    lpSD->lpDT = nullptr;
  }
  // Each part is freed and cleared only when present, so destroying a record twice, or one that
  // was never created, does nothing more.
  if (DDRAWDATA* dd = lpSD->lpDDraw; dd != nullptr) {
    DirectDrawRecords.remove(lpSD);
    delete dd;
    lpSD->lpDDraw = nullptr;
  }
}

void DDReleaseSurface(DDSURFACEDATA* lpSD) { DDDestroySurface(lpSD); }

// Does nothing without a Direct3D context. With bPow2, a side that is not a power of two rises to
// the next one: for 300, highest grows to 256, the largest power of two not above 300, and the
// side becomes 512. Sides of 0 or an exact power of two stay as they are. With bSquareOnly, both
// sides then take the larger, so 512x256 becomes 512x512.
void DDRoundTextureSize(int* lpWidth, int* lpHeight) {
  if (lpDTCon == nullptr || lpWidth == nullptr || lpHeight == nullptr) return;
  if (lpDTCon->bPow2) {
    for (int* side : {lpWidth, lpHeight}) {
      const auto v = static_cast<unsigned>(*side);
      if (v != 0 && (v & (v - 1)) != 0) {
        unsigned highest = 1;
        while (highest <= v / 2) highest <<= 1;
        *side = static_cast<int>(highest * 2);
      }
    }
  }
  if (lpDTCon->bSquareOnly) *lpWidth = *lpHeight = std::max(*lpWidth, *lpHeight);
}

// The comparison is unsigned, so a negative side counts as too large, and each side that is too
// large logs its own line. Caps stay zero until the device reports them, and until then any
// positive size fails.
bool DDCheckTextureSize(int nWidth, int nHeight) {
  if (lpDTCon == nullptr) return true;
  bool fits = true;
  if (static_cast<unsigned>(nWidth) > static_cast<unsigned>(lpDTCon->Caps.maxTextureWidth)) {
    LogMirror("このビデオカードでは横幅%dを超える画像はサポートされていません！", lpDTCon->Caps.maxTextureWidth);
    fits = false;
  }
  if (static_cast<unsigned>(nHeight) > static_cast<unsigned>(lpDTCon->Caps.maxTextureHeight)) {
    LogMirror("このビデオカードでは縦幅%dを超える画像はサポートされていません！", lpDTCon->Caps.maxTextureHeight);
    fits = false;
  }
  return fits;
}
