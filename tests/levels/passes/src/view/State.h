#pragma once
#include "render/View.h"
#include "session/Session.h"
