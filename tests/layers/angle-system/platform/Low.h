// The platform header the foundation includes downward.
#pragma once
