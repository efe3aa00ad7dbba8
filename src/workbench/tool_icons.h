#pragma once

#include <QIcon>

// The desktop theme's pictures where it has them, else small ones drawn here.
QIcon OpenIcon();
QIcon SaveIcon();
