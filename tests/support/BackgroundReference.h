// The menu background drawn as it was before its lines were batched: a black
// clear, the backdrop as a full-screen quad, then every active line through
// its own matrix and draw. The picture test and the frame benchmark hold the
// screen's own drawing against it.
#pragma once

class BackgroundDisplay;

void DrawBackgroundLayerByLayer(const BackgroundDisplay& display);
