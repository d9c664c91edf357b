#pragma once
#include "gamedata/Format.h"

#include <QImage>
