#pragma once

#include "model/RuleTables.h"

namespace hexmerge {

// The kinds of pieces, as the rules name them.
using PieceType = model::PieceKind;

}  // namespace hexmerge
