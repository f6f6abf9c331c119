// Every family of instructions, for the generated handlers.
#pragma once

#include "cpu/ops/arithmetic.h"
#include "cpu/ops/bit_fields.h"
#include "cpu/ops/bits.h"
#include "cpu/ops/compare_and_swap.h"
#include "cpu/ops/coprocessor.h"
#include "cpu/ops/decimal.h"
#include "cpu/ops/flow.h"
#include "cpu/ops/forms.h"
#include "cpu/ops/frames.h"
#include "cpu/ops/logic.h"
#include "cpu/ops/moves.h"
#include "cpu/ops/multiply.h"
#include "cpu/ops/shifts.h"
#include "cpu/ops/status.h"
#include "cpu/ops/traps.h"
#include "cpu/run.h"
