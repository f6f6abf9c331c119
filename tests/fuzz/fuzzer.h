// What each fuzz target defines, and how it reports a finding that no sanitizer would.
//
// `scripts/test fuzz` builds the targets and runs each briefly. For a long run, give one a folder
// in which to keep its corpus; to repeat a finding, give it the file that it wrote:
//
//     build/fuzz/fuzz_operations -max_total_time=600 FOLDER
//     build/fuzz/fuzz_operations crash-1f3a...
#pragma once

#include "fuzz/input.h"
#include "support/program_folder.h"

#include <vector>

// The inputs from which fuzzing starts.
std::vector<Seed> make_seeds();

void try_input(Input &input);

// Ends the process, as a finding, unless the promise is kept.
void require(bool kept, const char *promise);

// There for as long as the process.
const ProgramFolder &program_folder();
