/*
 * Reads and writes one range rule of a stage through cData's record machinery. RegisterFields
 * lists the fields that a file of a given version holds, in file order. Read loads those fields
 * and then holds each numeric field to its row of the bound table, which BoundRows exposes row by
 * row. Set fills all eight fields at once and does not pass the values through that table.
 */
#include "data/stage_param.h"

#include <cstdint>
#include <tuple>

namespace {

using Int = FieldBound<cStageParam, std::int32_t>;

constexpr const char* kWhyMargin = "cells reckoned as a double from the view's edge and truncated held to the range";

// The range rule's numeric fields: four switches and four margins, each safe at any value.
const auto kStageParamBounds = std::make_tuple(
    Int{"bLeft", &cStageParam::bLeft, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bRight", &cStageParam::bRight, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bTop", &cStageParam::bTop, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bBottom", &cStageParam::bBottom, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"nMarginLeft", &cStageParam::nMarginLeft, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyMargin},
    Int{"nMarginRight", &cStageParam::nMarginRight, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyMargin},
    Int{"nMarginTop", &cStageParam::nMarginTop, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyMargin},
    Int{"nMarginBottom", &cStageParam::nMarginBottom, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyMargin});

}  // namespace

cStageParam::cStageParam() {
  RegisterFields(CurrentVersion);
  Clear();
}

void cStageParam::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddInt(&bLeft);
  // The right, top and bottom switches came with version 125.
  if (version >= 125) {
    AddInt(&bRight);
    AddInt(&bTop);
    AddInt(&bBottom);
  }
  // The margins follow the switches in every version, so a record from before 125 holds bLeft and
  // then the four margins, five ints in all.
  AddInt(&nMarginLeft);
  AddInt(&nMarginRight);
  AddInt(&nMarginTop);
  AddInt(&nMarginBottom);
}

bool cStageParam::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  // Fields are held only after a successful read; a failed read returns before any field is
  // touched here.
  HoldToBounds(*this, kStageParamBounds);
  return true;
}

std::vector<BoundView<cStageParam>> cStageParam::BoundRows() { return ViewsOf<cStageParam>(kStageParamBounds); }

void cStageParam::Set(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                      std::int32_t marginLeft, std::int32_t marginRight, std::int32_t marginTop,
                      std::int32_t marginBottom) {
  bLeft = left;
  bRight = right;
  bTop = top;
  bBottom = bottom;
  nMarginLeft = marginLeft;
  nMarginRight = marginRight;
  nMarginTop = marginTop;
  nMarginBottom = marginBottom;
}
