#pragma once
#include "gamedata/Format.h"
