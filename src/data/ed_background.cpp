/*
 * Reads background layers whose stored layout changed at versions 61 and 62, and holds their
 * numbers to a bound table. RegisterFields picks the layout for a version and parks the values of
 * older layouts in m_Dropped. Read then replaces any non-finite scroll double with its default
 * before the bounds run.
 */
#include "data/ed_background.h"

#include <cmath>
#include <cstdint>
#include <tuple>

namespace {

using Int = FieldBound<cEdBackground, std::int32_t>;
using Double = FieldBound<cEdBackground, double>;

constexpr const char* kWhyScroll = "a double factor or place; one that is not finite takes its default first";

// A background's numeric fields: switches, a colour and a pass key that are only handed on or
// compared, and scroll doubles kept finite.
const auto kBackgroundBounds = std::make_tuple(
    Int{"bVisible", &cEdBackground::bVisible, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bFill", &cEdBackground::bFill, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"nFillColor", &cEdBackground::nFillColor, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "a colour handed to the fill as it is"},
    Int{"nDrawKey", &cEdBackground::nDrawKey, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "only compared with a pass's key"},
    Double{"dScrollX", &cEdBackground::dScrollX, kLowest<double>, kHighest<double>, kWhyScroll},
    Double{"dScrollY", &cEdBackground::dScrollY, kLowest<double>, kHighest<double>, kWhyScroll},
    Int{"bSelfScrollX", &cEdBackground::bSelfScrollX, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bSelfScrollY", &cEdBackground::bSelfScrollY, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Double{"dSelfScrollPosX", &cEdBackground::dSelfScrollPosX, kLowest<double>, kHighest<double>, kWhyScroll},
    Double{"dSelfScrollPosY", &cEdBackground::dSelfScrollPosY, kLowest<double>, kHighest<double>, kWhyScroll});

}  // namespace

cEdBackground::cEdBackground() { Clear(); }

// Sets the non-zero defaults after the base Clear; bFill, nDrawKey, the self-scroll switches and
// the positions are left as the base Clear leaves them.
void cEdBackground::Clear() {
  cData::Clear();
  bVisible = 1;
  nFillColor = kDefaultFillColor;
  dScrollX = kDefaultScrollFactor;
  dScrollY = kDefaultScrollFactor;
}

void cEdBackground::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  // bVisible is stored only from version 62 on. Because a list reads each record over a new
  // default, an older layer comes out visible.
  if (version >= 62) AddInt(&bVisible);
  AddInt(&bFill);
  AddInt(&nFillColor);
  AddInt(&nDrawKey);
  // Before version 61, two ints lie where the scroll doubles and self-scroll switches now lie.
  // They go into m_Dropped, so the scroll factors keep their 0.1 default and self-scroll keeps its
  // default.
  if (version >= 61) {
    AddDouble(&dScrollX);
    AddDouble(&dScrollY);
    AddInt(&bSelfScrollX);
    AddInt(&bSelfScrollY);
  } else {
    AddInt(&m_Dropped[0]);
    AddInt(&m_Dropped[1]);
  }
  // Version 61 stored the self-scroll positions as two ints, which are dropped the same way; files
  // before 61 hold nothing here. A version-61 file therefore fills m_Dropped only here, and a
  // version-60 file only in the branch above.
  if (version >= 62) {
    AddDouble(&dSelfScrollPosX);
    AddDouble(&dSelfScrollPosY);
  } else if (version == 61) {
    AddInt(&m_Dropped[0]);
    AddInt(&m_Dropped[1]);
  }
  AddStrings(&strPicture);
}

bool cEdBackground::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  // Doubles a damaged file makes infinite or NaN would carry into every scroll position of the
  // layer (and its drawing offsets): they read as a new background's values instead.
  if (!std::isfinite(dScrollX)) dScrollX = kDefaultScrollFactor;
  if (!std::isfinite(dScrollY)) dScrollY = kDefaultScrollFactor;
  if (!std::isfinite(dSelfScrollPosX)) dSelfScrollPosX = 0.0;
  if (!std::isfinite(dSelfScrollPosY)) dSelfScrollPosY = 0.0;
  // The bounds run after the finiteness checks, so the rows using kWhyScroll only ever see finite
  // doubles.
  HoldToBounds(*this, kBackgroundBounds);
  return true;
}

std::vector<BoundView<cEdBackground>> cEdBackground::BoundRows() { return ViewsOf<cEdBackground>(kBackgroundBounds); }

bool ReadBackgroundList(cVector<cEdBackground>& list, RecordReader& in) { return ReadRecordList(list, in); }
