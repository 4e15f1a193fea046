// A folder the layer table does not name.
#pragma once
