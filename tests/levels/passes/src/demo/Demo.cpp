#include "gamedata/Format.h"
#include "rom/Image.h"
