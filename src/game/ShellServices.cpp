/*
 * Defines the one shared service table; its entries start out null.
 */
#include "ShellServices.h"

ShellServices shellServices;
