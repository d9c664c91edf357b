#include "demo/Demo.h"
#include "render/View.h"
#include "view/State.h"

#include <QWidget>
