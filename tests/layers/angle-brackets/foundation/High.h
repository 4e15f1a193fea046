// Foundation including platform by angle brackets follows the order.
#pragma once
#include <Low.h>
