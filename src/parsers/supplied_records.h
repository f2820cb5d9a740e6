// The records that IBM's DB2 precompiler and CICS translator put into a
// program before it is compiled, so that the tree holds what the compiler
// sees:
// - SQLCA, when an EXEC SQL INCLUDE SQLCA block stands in the DATA DIVISION
//   as written (no member SQLCA was found for it): IBM's 136-byte layout,
//   where the block stands, with one note naming the member;
// - DFHEIBLK, the EXEC interface block, first in the LINKAGE SECTION of a
//   program with EXEC CICS blocks (the section is made when missing), and
//   after it `01 DFHCOMMAREA PIC X` when the program names DFHCOMMAREA.
// An item of the same name that the program declares itself wins. Every
// supplied item is marked `supplied` and has no location.
#pragma once

#include <string>
#include <vector>

#include "models/program.h"

namespace trellan::parsers {

// Adds what is missing to `program` (its contained programs are left as they
// are). `names_commarea`: the program's text names DFHCOMMAREA. The note of
// a supplied SQLCA is appended to `notes`.
void supply_translator_records(models::CobolProgram& program, bool names_commarea, std::vector<std::string>& notes);

}  // namespace trellan::parsers
