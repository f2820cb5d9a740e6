// The copybook test-data generator's names in one place: the generator and
// the record parser, their error and their options record.
#pragma once

#include "generators/data/copybook.h"
#include "generators/data/dataset.h"
#include "generators/data/errors.h"
#include "generators/data/options.h"
