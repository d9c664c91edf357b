#include "demo/Demo.h"
#include "render/View.h"

#include <QWidget>
