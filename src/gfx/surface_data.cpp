/*
 * Implements the record's copy and lifetime rules, the lazy allocation of its backend part,
 * checked indexing of the record vector and the fixed-size name fields.
 */
#include "gfx/surface_data.h"

#include <cstring>

#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"

cList<DDSURFACEDATA*>& SurfaceList = *new cList<DDSURFACEDATA*>();
cList<DDSURFACEDATA*>& DirectDrawRecords = *new cList<DDSURFACEDATA*>();

namespace {

// lpDT and lpDDraw are left out, so a copy never shares a surface; the alias source and lost flag
// are carried over.
void CopyDescription(DDSURFACEDATA& to, const DDSURFACEDATA& from) {
  std::memcpy(to.szSurfaceType, from.szSurfaceType, sizeof to.szSurfaceType);
  std::memcpy(to.szFileName, from.szFileName, sizeof to.szFileName);
  to.nWidth = from.nWidth;
  to.nHeight = from.nHeight;
  to.nTexWidth = from.nTexWidth;
  to.nTexHeight = from.nTexHeight;
  to.nDDMemory = from.nDDMemory;
  to.nMirrorWidth = from.nMirrorWidth;
  to.nMirrorHeight = from.nMirrorHeight;
  to.lpAliasSrc = from.lpAliasSrc;
  to.bLost = from.bLost;
}

}  // namespace

DDSURFACEDATA::DDSURFACEDATA(const DDSURFACEDATA& other) { CopyDescription(*this, other); }

DDSURFACEDATA& DDSURFACEDATA::operator=(const DDSURFACEDATA& other) {
  if (this != &other) {
    // The target's own surface is released before its description is replaced; the self-check
    // keeps a record from releasing what it is copied from.
    DDReleaseSurface(this);
    CopyDescription(*this, other);
  }
  return *this;
}

DDSURFACEDATA::~DDSURFACEDATA() {
  if (lpDT != nullptr || lpDDraw != nullptr) DDReleaseSurface(this);
}

void DDSURFACEDATA::AllocBackendPart() {
  // Any backend value other than 1 gets the DirectDraw part, which also joins DirectDrawRecords; a
  // part that already exists is kept.
  if (DDBackend == 1) {
    if (lpDT == nullptr) lpDT = new DTTEXTUREDATA();
  } else if (lpDDraw == nullptr) {
    lpDDraw = new DDRAWDATA();
    DirectDrawRecords.push_back(this);
  }
}

DDSURFACEDATA& DDSurfaceVector::operator[](int index) {
  if (index >= 0 && index < size()) [[likely]]
    return records_[static_cast<std::size_t>(index)];
  // An out-of-range index is reported and then answered with the first record, or a default
  // element when empty, so a reference is always returned.
  ReportBadSequenceIndex(SequenceKind::Vector, index, records_.size(), sizeof(DDSURFACEDATA));
  return records_.empty() ? SequenceDefaultElement<DDSURFACEDATA>() : records_.front();
}

const DDSURFACEDATA& DDSurfaceVector::operator[](int index) const { return const_cast<DDSurfaceVector&>(*this)[index]; }

void DDCopyName(char (&field)[kDDNameSize], const char* text) {
  if (text == nullptr) text = "";
  std::size_t length = std::strlen(text);
  // A 300-character text keeps its first 259 characters, leaving room for the terminator; a null
  // text is stored as empty.
  if (length >= kDDNameSize) length = kDDNameSize - 1;
  std::memcpy(field, text, length);
  field[length] = '\0';
}

bool DDNameIs(const char (&field)[kDDNameSize], const char* text) { return std::strcmp(field, text) == 0; }
