// Which parameters the arrange command can change, by command kind: labels, limits, where each
// is stored, and which take their limits from the shot's formation or movement type.
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/ed_command.h"
#include "data/ed_move.h"
#include "data/ed_shot.h"
#include "data/shot_param_tables.h"
#include "flow/arrange.h"
#include "flow/arrange_rows.h"
#include "flow/field_access.h"

namespace {

// Locates a member of the command's movement record, its bit width taken from the member's type;
// with no movement record the reference is empty and the getter skips it.
template <auto Member>
FieldRef Move(cEdCommand& c) {
  if (!c.pMove) return {};
  auto& field = (*c.pMove).*Member;
  return {&field, static_cast<int>(sizeof(field) * 8)};
}

// As Move, for a member of the shot record.
template <auto Member>
FieldRef Shot(cEdCommand& c) {
  if (!c.pShot) return {};
  auto& field = (*c.pShot).*Member;
  return {&field, static_cast<int>(sizeof(field) * 8)};
}

// Locates element kIndex of an array member of the shot record, with the width fixed at 16 bits
// rather than taken from the type.
template <auto Member, int kIndex>
FieldRef ShotAt(cEdCommand& c) {
  if (!c.pShot) return {};
  return {&((*c.pShot).*Member)[kIndex], 16};
}

// Through the checked list, so a parameter list shorter than the row's place is reported. The
// getter and the setter then find no field: the arranged value is not written into parameter 0,
// which the character's copy of the command would keep for every later run.
template <int kIndex>
FieldRef Param(cEdCommand& c) {
  std::int32_t* param = c.params.AtOrReport(kIndex);
  // Parameters are 32-bit integers, so the width is fixed at 32.
  return param != nullptr ? FieldRef{param, 32} : FieldRef{};
}

// A row is a label, its lowest and highest value, and the finder of its field; an entry's
// parameter number is the row's position in its array, so reordering rows changes which field a
// stored entry changes.
constexpr ArrangeRow kTargets[] = {
    {"目標X(bl)", -640, 640, Move<&cEdMove::nTargetX>},
    {"目標X(dot)", -640, 640, Move<&cEdMove::nTargetXDots>},
    {"目標Y(bl)", -640, 640, Move<&cEdMove::nTargetY>},
    {"目標Y(dot)", -640, 640, Move<&cEdMove::nTargetYDots>},
};

// Straight movement: the four target rows, then the angle and its step as parameters 4 and 5.
constexpr ArrangeRow kStraight[] = {
    kTargets[0], kTargets[1], kTargets[2], kTargets[3],
    {"角度", -7200, 7200, Move<&cEdMove::nAngle>},
    {"分身値による増加角度", -7200, 7200, Move<&cEdMove::nAngleStep>},
};

// Homing puts its radius rows first, so here the targets are parameters 2 to 5, not 0 to 3.
constexpr ArrangeRow kHoming[] = {
    {"誘導性能の悪さ", 0, 10, Move<&cEdMove::nRadius>},
    {"分身値による増加誘導性能の悪さ", 0, 10, Move<&cEdMove::nRadiusStep>},
    kTargets[0], kTargets[1], kTargets[2], kTargets[3],
};

// LimitsOf takes these limits from the formation's parameter row at place 0, 1 or 2; the 0 to 0
// here stays only without a shot record, when no field is found anyway.
constexpr ArrangeRow kFormation[] = {
    {"フォーメーション固有1", 0, 0, ShotAt<&cEdShot::nFormParam, 0>, ArrangeLimitSource::kFormation, 0},
    {"フォーメーション固有2", 0, 0, ShotAt<&cEdShot::nFormParam, 1>, ArrangeLimitSource::kFormation, 1},
    {"フォーメーション固有3", 0, 0, ShotAt<&cEdShot::nFormParam, 2>, ArrangeLimitSource::kFormation, 2},
};

// Rows used in more than one list below.
constexpr ArrangeRow kGroup = {"勢力", 0, 7, Shot<&cEdShot::nGroup>};
constexpr ArrangeRow kLayer = {"Z座標", 0, 7, Shot<&cEdShot::nLayer>};
constexpr ArrangeRow kPower = {"威力", -999999, 999999, Shot<&cEdShot::nPower>};
constexpr ArrangeRow kImpact = {"衝撃", -20, 20, Shot<&cEdShot::nImpact>};

// Formation rows sit at parameters 2 to 4 and movement-type rows at 15 to 17.
constexpr ArrangeRow kShot[] = {
    {"グラフィック", 1, 120, Shot<&cEdShot::nPicture>},
    kLayer,
    kFormation[0], kFormation[1], kFormation[2],
    {"発射数", 1, kKitMostShotsARow, Shot<&cEdShot::nCount>},
    {"発射数に対する分身数", 0, kKitMostVolleys, Shot<&cEdShot::nVolleys>},
    {"角度のズレ", -7200, 7200, Shot<&cEdShot::nAngle>},
    {"分身値による角度のズレ", -7200, 7200, Shot<&cEdShot::nAngleStep>},
    {"分散角度", 0, 180, Shot<&cEdShot::nSpread>},
    {"発射位置のズレX(dot)", -640, 640, Shot<&cEdShot::nVolleyX>},
    {"分身値による発射位置のズレX(dot)", -640, 640, Shot<&cEdShot::nVolleyXStep>},
    {"発射位置のズレY(dot)", -640, 640, Shot<&cEdShot::nVolleyY>},
    {"分身値による発射位置のズレY(dot)", -640, 640, Shot<&cEdShot::nVolleyYStep>},
    kGroup,
    {"移動タイプ固有1", 0, 0, ShotAt<&cEdShot::nTrajParam, 0>, ArrangeLimitSource::kTrajectory, 0},
    {"移動タイプ固有2", 0, 0, ShotAt<&cEdShot::nTrajParam, 1>, ArrangeLimitSource::kTrajectory, 1},
    {"移動タイプ固有3", 0, 0, ShotAt<&cEdShot::nTrajParam, 2>, ArrangeLimitSource::kTrajectory, 2},
    {"速度", -200, 200, Shot<&cEdShot::nSpeed>},
    {"分身値による増加速度", -200, 200, Shot<&cEdShot::nSpeedStep>},
    {"加速度", -200, 200, Shot<&cEdShot::nAccel>},
    {"分身値による増加加速度", -200, 200, Shot<&cEdShot::nAccelStep>},
    {"飛距離(hbl)", 0, 64, Shot<&cEdShot::nRange>},
    {"分身値による増加飛距離", -40, 40, Shot<&cEdShot::nRangeStep>},
    {"存在時間(1/10s)", 1, 999, Shot<&cEdShot::nLife>},
    {"分身値よる増加存在時間", -99, 99, Shot<&cEdShot::nLifeStep>},
    {"消滅値", 1, 9, Shot<&cEdShot::nEraseLevel>},
    kPower,
    kImpact,
};

// A sword's parameters 0 to 3 are group, layer, power and impact.
constexpr ArrangeRow kSword[] = {kGroup, kLayer, kPower, kImpact};

// The summons keep their lifetime where a shot keeps its range.
constexpr ArrangeRow kLifetime = {"存在時間(1/10s)", 1, 9999, Shot<&cEdShot::nRange>};
// The summon count and offsets change the shot's count and volley offset fields under their own
// labels.
constexpr ArrangeRow kSummonCount = {"数", 1, kKitMostShotsARow, Shot<&cEdShot::nCount>};
constexpr ArrangeRow kSummonX = {"召喚位置のズレX(dot)", -640, 640, Shot<&cEdShot::nVolleyX>};
constexpr ArrangeRow kSummonY = {"召喚位置のズレY(dot)", -640, 640, Shot<&cEdShot::nVolleyY>};

// Block summons have no lifetime or group, so their formation rows are parameters 0 to 2; for
// characters they are 2 to 4, for items 1 to 3.
constexpr ArrangeRow kSummonBlock[] = {kFormation[0], kFormation[1], kFormation[2], kSummonCount, kSummonX, kSummonY};
constexpr ArrangeRow kSummonChara[] = {kLifetime,     kGroup,       kFormation[0], kFormation[1],
                                       kFormation[2], kSummonCount, kSummonX,      kSummonY};
constexpr ArrangeRow kSummonItem[] = {kLifetime, kFormation[0], kFormation[1], kFormation[2],
                                      kSummonCount, kSummonX, kSummonY};

// Both block targets come before both dot offsets, unlike kTargets, which alternates them.
constexpr ArrangeRow kWarp[] = {
    {"距離(hbl)", 0, 64, Move<&cEdMove::nDistance>},
    {"分身値による増加距離(hbl)", -40, 40, Move<&cEdMove::nDistanceStep>},
    {"目標X(bl)", -640, 640, Move<&cEdMove::nTargetX>},
    {"目標Y(bl)", -640, 640, Move<&cEdMove::nTargetY>},
    {"目標Xのズレ(dot)", -640, 640, Move<&cEdMove::nTargetXDots>},
    {"目標Yのズレ(dot)", -640, 640, Move<&cEdMove::nTargetYDots>},
};

// Rows need not follow parameter order: row 1 changes params[6], row 3 params[3].
constexpr ArrangeRow kStageClear[] = {
    {"次のステージの番号", 1, 99, Param<1>},
    {"次のステージの初期位置X(bl)", 0, 999, Param<6>},
    {"次のステージの初期位置Y(bl)", 0, 999, Param<7>},
    {"クリア後のワールドマップの位置X", 0, 999, Param<3>},
    {"クリア後のワールドマップの位置Y", 0, 999, Param<4>},
};

// The message ID is row 0 but lives in params[13].
constexpr ArrangeRow kMessage[] = {
    {"メッセージID", 0, 999, Param<13>},
    {"座標X(bl)", 0, 20, Param<1>},
    {"座標Y(bl)", 0, 15, Param<2>},
    {"表示位置のズレX(dot)", -999, 999, Param<3>},
    {"表示位置のズレY(dot)", -999, 999, Param<4>},
};

constexpr ArrangeRow kSetTarget[] = {
    {"対象勢力", 0, 7, Param<1>},
    {"対象キャラID", 0, 99, Param<9>},
    {"キャラ変数と比較する数値", -999999, 999999, Param<12>},
};

constexpr ArrangeRow kStatusOp[] = {
    {"乱数の最小値", -999999, 999999, Param<8>},
    {"乱数の最大値", -999999, 999999, Param<9>},
};

constexpr ArrangeRow kVanish[] = {{"対象勢力", 0, 7, Param<1>}};

constexpr ArrangeRow kChangeGraphic[] = {
    {"グラフィック", 1, 119, Param<1>},
    {"ズレ", -999, 999, Param<2>},
};

// The scale is params[6] here but params[7] in kPicture.
constexpr ArrangeRow kEffect[] = {
    {"座標X(bl)", 0, 511, Param<2>},
    {"座標Y(bl)", 0, 511, Param<3>},
    {"表示位置のズレX(dot)", -999, 999, Param<4>},
    {"表示位置のズレY(dot)", -999, 999, Param<5>},
    {"表示倍率(%)", 1, 1000, Param<6>},
};

constexpr ArrangeRow kPicture[] = {
    {"ピクチャーID", 0, 999, Param<13>},
    {"座標X(bl)", 0, 511, Param<2>},
    {"座標Y(bl)", 0, 511, Param<3>},
    {"表示位置のズレX(dot)", -999, 999, Param<4>},
    {"表示位置のズレY(dot)", -999, 999, Param<5>},
    {"表示倍率(%)", 1, 1000, Param<7>},
};

// Rows map one to one onto params[0] to params[3].
constexpr ArrangeRow kScreenColour[] = {
    {"R", 0, 255, Param<0>},
    {"G", 0, 255, Param<1>},
    {"B", 0, 255, Param<2>},
    {"%", 0, 100, Param<3>},
};

constexpr ArrangeRow kBackground[] = {{"背景番号", 1, 8, Param<0>}};

// The arrays are namespace-scope constants, so the pointer stays valid for the table's life.
template <std::size_t N>
constexpr ArrangeRows Rows(const ArrangeRow (&rows)[N]) {
  return {rows, static_cast<int>(N)};
}

// Kinds 3, 4 and 7 have accessors that change nothing: present, with no rows.
constexpr ArrangeRows kNothing = {nullptr, 0};

}  // namespace

// Built once, on the first call; later calls return the same array.
const std::array<ArrangeRows, kArrangeKinds>& ArrangeTable() {
  static const std::array<ArrangeRows, kArrangeKinds> table = [] {
    // Kinds not assigned below keep a value-initialized entry with a count of 0, so ApplyArrange
    // drops their entries.
    std::array<ArrangeRows, kArrangeKinds> t{};
    // Kinds 2 and 5 share the straight-movement rows.
    t[2] = Rows(kStraight);
    t[3] = kNothing;
    t[4] = kNothing;
    t[5] = Rows(kStraight);
    t[6] = Rows(kHoming);
    t[7] = kNothing;
    t[11] = Rows(kShot);
    t[12] = Rows(kSword);
    t[13] = Rows(kSummonBlock);
    t[14] = Rows(kSummonChara);
    t[15] = Rows(kSummonItem);
    t[17] = Rows(kStageClear);
    t[19] = Rows(kMessage);
    t[20] = Rows(kWarp);
    t[21] = Rows(kSetTarget);
    t[22] = Rows(kStatusOp);
    t[24] = Rows(kVanish);
    t[26] = Rows(kChangeGraphic);
    t[29] = Rows(kEffect);
    t[32] = Rows(kPicture);
    t[33] = Rows(kScreenColour);
    t[34] = Rows(kBackground);
    // Marks kinds 3, 4 and 7 apart from the other row-less kinds; their zero count still makes
    // ApplyArrange drop their entries.
    t[3].accessors = t[4].accessors = t[7].accessors = true;
    return t;
  }();
  return table;
}
