#ifndef TARNHAL_GUI_WIDGETDRAWING_H
#define TARNHAL_GUI_WIDGETDRAWING_H

// Drawing steps every widget shares, in the layer's 2D projection (virtual
// units, y down). They draw with the current colour and texture.

#include "math/kvector2.h"

// Fog, lighting and face culling off; pushes the model-view matrix and moves
// the origin to the element's centre. EndWidget pops it again.
void BeginWidget(const KVector2& screenPos);
void EndWidget();

// The element's rectangle around the current origin, its picture's first row
// at the top.
void DrawElementQuad(const KVector2& size);

// With r_debug on, the rectangle as a yellow outline; else nothing. Leaves
// the polygon mode filled.
void DrawDebugOutline(const KVector2& size);

#endif
