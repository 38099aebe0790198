// The drawing of exitcfg's form: the whole 80x25 screen and the label
// column (columns 3-20 of rows 7-18) that is drawn again whenever the
// highlight moves. The build crunches both into form_image.cpp; the
// program only ever sees the crunched bytes.
#pragma once

#include <string>

#include "tools/exitcfg/crunched_image.h"

namespace exitcfg {

constexpr int kFieldCount = 12;
constexpr int kFirstFieldRow = 7;
constexpr int kLabelColumn = 3;
constexpr int kLabelWidth = 18;
constexpr int kValueColumn = 24;

// The label of field 1-12 ("Veldrix Dir" ... "Template File #9").
std::string FieldLabel(int field);

CellImage FormLayout();
CellImage LabelColumnLayout();

}  // namespace exitcfg
