// A platform header reaching up into foundation: the check must refuse it.
#pragma once
#include "High.h"
