// The mega ball special.
//
// Not built yet: its start logs that it is not there, and nothing runs or
// is drawn (its active flag stays 0).
#pragma once

struct GoodyPropertiesResource;

void StartSpecialMegaBall(const GoodyPropertiesResource* goody);
void UpdateSpecialMegaBall();
void DrawSpecialMegaBall();
