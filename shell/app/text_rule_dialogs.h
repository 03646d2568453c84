// "Font Size Style", the rule a comment style command changes characters by, and "Insert Index",
// which index expression the equation editor's Insert Index command puts into matrix cells.
#pragma once

#include "richtext/font_size_style.h"
#include "view/edit/computed_insertions.h"

namespace zv {

constexpr int kFontSizeStyleDialog = 4103;
constexpr int kRuleText = 1639;
constexpr int kFamilyList = 1641;
constexpr int kKeepFamilyCheck = 1642;
constexpr int kPointsRadio = 1643;
constexpr int kStepsLargerRadio = 1645;
constexpr int kSizeEdit = 1646;
constexpr int kFaceCombos[4] = {1650, 1652, 1654, 1656};  // bold, italic, underline, squeeze

constexpr int kInsertIndexDialog = 4104;
constexpr int kRowIndexRadio = 1895;
constexpr int kColumnMinusRowRadio = 1899;
constexpr int kDepthCombo = 1901;
constexpr int kTopLeftEdit = 1903;

// 1 for OK (or a double-clicked family) with the request filled, 0 for Cancel (the request as it
// came).
int RunFontSizeStyleDialog(FontSizeStyleRequest& request);
// True for OK with the request filled; Cancel leaves it as it came.
bool RunInsertIndexDialog(InsertIndexRequest& request);
// Makes these the dialogs the comment editor and the Insert Index command run.
void InstallTextRuleDialogs();

}  // namespace zv
