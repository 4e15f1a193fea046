// The lowest family reaching up to a higher one.
#include <Boss.h>
