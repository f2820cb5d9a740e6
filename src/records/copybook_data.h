// The copybook test-data generator's names in one place: the generator and
// the record parser, their error and their options record.
#pragma once

#include "records/copybook.h"
#include "records/dataset.h"
#include "records/errors.h"
#include "records/options.h"
