// Foundation including platform follows the order.
#pragma once
#include "Low.h"
