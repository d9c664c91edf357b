#pragma once
#include "gamedata/Tables.h"
#include "rom/Image.h"
#include <rom/Image.h>
#include <sys/stat.h>
