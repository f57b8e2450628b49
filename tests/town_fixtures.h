// The former name of the town-play test rig; everything lives in town_fixture.h.
#pragma once

#include "town_fixture.h"

namespace town_fixtures = town_fixture;
