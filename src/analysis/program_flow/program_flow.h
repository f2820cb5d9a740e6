// The program-flow analysis: ProgramFlowAnalyzer turns a program tree into
// its ProgramFlowReport.
#pragma once

#include "analysis/program_flow/analyzer.h"
#include "analysis/program_flow/control_model.h"
#include "analysis/program_flow/models.h"
