#pragma once
#include "session/Session.h"

#include <QImage>
